// The exit question, the critical-error handler and the goodbye banner.
#pragma once

// Returns only after a failed save (the run then ends with status 2).
void exitQuestion();
int criticalErrorHandler(unsigned deviceWord);
void goodbyeBanner();
// Saves the records and ends the program: closing the window or a signal (status 0, or 2 when the save fails).
void saveAndQuit();
