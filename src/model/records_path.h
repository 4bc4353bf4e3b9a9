// Which records file the run uses, and why its last load or save failed: what the loader and the
// messages about it share.
#pragma once

// The file the records are read from and saved to ("TW12RECS.DAT" unless --records names another).
const char* recordsPath();
void setRecordsPath(const char* path);

// Why the last loadRecords or saveRecords failed: the system's error code, and whether the file was
// refused because it is read-only.
struct RecordsFailure {
    int error = 0;
    bool readOnly = false;
};
RecordsFailure lastRecordsFailure();
void setLastRecordsFailure(RecordsFailure failure);
