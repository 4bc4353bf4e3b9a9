// What a parent or teacher reads on standard error about the records file. Every line starts with
// "tallywhirl: ", names the file by its full path and says what the system reported; the screen keeps
// its own short messages.
#pragma once

#include <cstddef>
#include <string>

#include "model/program_state.h"
#include "platform/files.h"

// After a failed loadRecords: the path, the system's reason and how to get a records file.
void reportLoadFailure();
// After a failed saveRecords: the words the screen shows, then the path and the system's reason.
void reportSaveFailure(const char* screenMessage);
// A backup (at backupPath) that could not be kept before a save; saved: whether the save then went on
// to succeed (a failed save says so itself).
void reportBackupFailure(const char* backupPath, int error, bool saved);
// Another run holds the records file's lock: the path, who holds it where the system tells, and what
// to do.
void reportRecordsInUse(const pc::files::LockHolder& holder);
// No lock could be taken on a records file this run can save (reason: errno).
void warnAboutNoLock(int reason);
// A save that wrote into the file in place because its directory refused new files (reason: errno).
void reportInPlaceSave(int reason);
// A loaded file that is not the size of a records image: fileBytes were read, the first usedBytes of
// them gave imageBytes of the image; readLimitReached when the file may go on past what was read.
void warnAboutRecordsSize(size_t fileBytes, size_t usedBytes, int imageBytes, bool readLimitReached);
// Names (first, last and word-problem names) that hold control bytes.
void warnAboutControlBytes(const StudentRecord (&records)[StudentSlotCount]);

// The same warnings as sentences about any records file (named by its full path), without the
// "tallywhirl: warning: " the tutor puts before them; empty when there is nothing to say.
std::string recordsSizeWarning(const char* path, size_t fileBytes, size_t usedBytes, int imageBytes,
                               bool readLimitReached);
std::string controlBytesWarning(const char* path, const StudentRecord (&records)[StudentSlotCount]);
// "cannot open the records file FULL PATH: it is missing (No such file or directory)": the first line
// of reportLoadFailure for any path and error code.
std::string recordsOpenFailure(const char* path, int error);
// The path as a person finds it (absolute, normalised), and as given but quoted for a shell.
std::string fullPathOf(const char* path);
std::string shellQuoted(const char* path);
