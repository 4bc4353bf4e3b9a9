// The main menu, its three second-level menus and their screens.
#pragma once

// The second-level menus, opened by the main menu's keys '2', '3' and '4'. The operation menu and the
// word-problem menu share one screen, each in its own pattern and colour.
enum class SubMenu { Operation, MoreTimeFractions, WordProblem };

// Runs the menus until Esc in the main menu; the items run what program/menu_dispatch.h puts behind
// them.
void runMainMenu();
// The four framed areas with their tones, the small clock and pie, and the key line. Reseeds the
// random generator. Leaves unitY = maxY - maxY / 10, text scale 3, justification centred
// horizontally with the baseline at y, a thick solid line and the colour foregroundColour.
void drawMainMenu();
// The screen of a second-level menu. The operation and word-problem menus: Add, Subtract, Multiply in
// the menu's pattern and colour, and the key line; they leave unitY = maxY - maxY / 10, text scale 3,
// justification centred both ways and the colour foregroundColour. The more-time-fractions menu: More
// or Less, Tell Time with its clock, Fractions with its pie, and the key line; it leaves the same, with
// a thick solid line.
void drawSubMenu(SubMenu menu);
