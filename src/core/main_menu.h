// The main menu, its three second-level menus and their screens.
#pragma once

void runMainMenu();
void drawMainMenu();
void drawOperationMenu();
void drawMoreTimeFractionsMenu();
