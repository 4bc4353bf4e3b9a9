// The records file: the 1524-byte records image stored with a CR inserted before every LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/program_state.h"
#include "model/records_path.h"

// Image <-> records (16-bit little-endian words at the record's fixed offsets, records.cpp).
void encodeRecords(const StudentRecord (&records)[StudentSlotCount], uint8_t (&image)[RecordsImageBytes]);
void decodeRecords(const uint8_t (&image)[RecordsImageBytes], StudentRecord (&records)[StudentSlotCount]);

// Reads the records file into state.records; false (records untouched) when it cannot be opened.
// Image bytes a short file does not supply keep their previous content. A file that loads but is not
// the size of a records image, or whose names hold control bytes, gets a warning on standard error.
bool loadRecords();
// What reading a records file gave: the file's bytes read (at most twice an image and one), the first
// usedBytes of them giving imageBytes of the image; readLimitReached when the file may go on further.
struct RecordsRead {
    size_t fileBytes = 0;
    size_t usedBytes = 0;
    int imageBytes = 0;
    bool readLimitReached = false;
};
// Reads a records file into image the way loadRecords does, touching nothing else and saying nothing;
// false (image untouched) when it cannot be opened or read. The progress report reads the file
// through it, and gives the loader's warnings itself from what it read.
bool readRecordsImage(const char* path, uint8_t (&image)[RecordsImageBytes], RecordsRead* read = nullptr);
// Removes what saves of recordsPath() cut off by a crash or a kill left beside it: the temporary
// files of the save and of its backup, named by their patterns, and nothing else. Only a run that holds
// the records file's lock may do this (no other save is then under way). Returns how many went.
int removeLeftoverSaveFiles();
// Writes state.records crash-safely; false, with the old file intact, when any step fails. A file
// without write permission is never replaced (a failure); where the directory refuses new files the
// file is written in place, and standard error says so. Before the new file replaces the old one, the
// old one is kept whole as the backup (backupPathFor); a backup that cannot be made is reported on
// standard error and does not stop the save.
bool saveRecords();
// The backup beside a records file: its name with the extension replaced by .BAK ("TW12RECS.BAK"),
// or .BAK added to a name without one.
std::string backupPathFor(const char* path);

// Puts the record in the slot back to its reset values.
void resetStudentRecord(int slot);

// Writes a records file of three reset records to path, refusing to overwrite an existing file.
// Returns 0 on success, or a message for the user.
const char* writeNewRecordsFile(const char* path);
// The same, except that an existing file (or anything else under the name) is no error: 0 then too.
const char* writeNewRecordsFileIfMissing(const char* path);
