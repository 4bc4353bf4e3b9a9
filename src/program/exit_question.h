// The exit question, the critical-error handler and the goodbye banner.
#pragma once

// "Do you want to leave?" after the main menu: saves the records on either answer; "n" hands over
// to the next sign-in and returns; any other answer shows the goodbye banner and ends the run.
// Returns only after a failed save (the run then ends with status 2).
void exitQuestion();
// The disk-error handler: a message on the screen, then Esc aborts and any other key retries.
int criticalErrorHandler(unsigned deviceWord);
// Leaves graphics for the text screen and writes the goodbye banner there.
void goodbyeBanner();
// Saves the records and ends the program: closing the window or a signal (status 0, or 2 when the save
// fails).
void saveAndQuit();
