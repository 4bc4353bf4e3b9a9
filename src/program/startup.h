// The program's entry and graphics set-up.
#pragma once

// Sets up the graphics for the adapter present and the adapter-table fields; ends the program on failure.
void setupGraphics();
// The whole run: start-up, title, sign-in, main menu and exit question. Returns the exit status.
int runProgram();
