// One tutor per records file: the lock a run holds on its records file from the load to its end, so
// that a second tutor on the same file (a second window, or a second machine on a shared folder) does
// not start a session whose save would overwrite the first one's.
#pragma once

#include "platform/files.h"

enum class RecordsLock : int {
    Locked,    // this run holds the records file's lock
    InUse,     // another run holds it (recordsLockHolder says who, where the system tells)
    Unlocked,  // no lock could be had (a read-only folder and file, a share without locks): run as before
};

// Takes the lock of recordsPath() without waiting: on a lock file beside the file it names (a
// symbolic link's target), or, where that folder takes no new files, on the records file itself. A
// lock taken before by this process is let go first. The lock ends with unlockRecords or the process.
RecordsLock lockRecords();
// Lets go of the lock (and removes the lock file); nothing when none is held by this process.
void unlockRecords();
// Who holds the lock after lockRecords found it in use.
const pc::files::LockHolder& recordsLockHolder();
