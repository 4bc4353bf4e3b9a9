// The main menu, its three second-level menus and their screens.
#pragma once

// Runs the menus until Esc in the main menu; the items run what core/menu_dispatch.h puts behind them.
void runMainMenu();
// The four framed areas with their tones, the small clock and pie, and the key line. Reseeds the
// random generator. Leaves unitY = maxY - maxY / 10, text scale 3, justification centred
// horizontally with the baseline at y, a thick solid line and the colour foregroundColour.
void drawMainMenu();
// Add, Subtract, Multiply in the pattern and colour of the menu wordProblemMenu names, and the key
// line. Leaves unitY = maxY - maxY / 10, text scale 3, justification centred both ways and the
// colour foregroundColour.
void drawOperationMenu();
// More or Less, Tell Time with its clock, Fractions with its pie, and the key line. Leaves the same
// as drawOperationMenu, with a thick solid line.
void drawMoreTimeFractionsMenu();
