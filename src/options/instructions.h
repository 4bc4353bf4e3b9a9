// The instructions for parents and teachers: a menu page of seven topics and a page for each, on the
// 80 x 25 text screen. The caller leaves graphics mode before and sets it again after.
#pragma once

// The menu page; "1" to "7" show that topic's page until any key brings the menu page back, Esc
// returns, every other key is ignored. Writes through the console at the cursor in the text colours in
// force (the pages are the screen's, not the program's standard output) and changes no graphics state.
void showInstructions();

// The pages as they are written, for tests and the screenshots: the menu page is number 0, the topics
// 1 to 7. Each line ends in a line break; nullptr for any other number.
const char* instructionPage(int page);
