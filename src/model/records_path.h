// Which records file the run uses, and why its last load or save failed: what the loader and the
// messages about it share.
#pragma once

// The file the records are read from and saved to ("TW12RECS.DAT" unless --records names another).
const char* recordsPath();
void setRecordsPath(const char* path);

// Why the last loadRecords or saveRecords failed: the system's error code, whether the file was
// refused because it is read-only, whether the save's content had reached the file all the same
// (only the flush of its folder failed), and the file type bits (S_IFMT) of a name that is no regular
// file (a FIFO, a device, a socket), which is refused at the load.
struct RecordsFailure {
    int error = 0;
    bool readOnly = false;
    bool written = false;
    unsigned fileType = 0;
};
RecordsFailure lastRecordsFailure();
void setLastRecordsFailure(RecordsFailure failure);
