#include "model/records_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/records_messages.h"
#include "model/records_path.h"

namespace {

struct HeldLock {
    pc::files::FileLock lock;
    pc::files::LockHolder holder;
    long ownerPid = 0;  // a child made by fork must not remove its parent's lock file at its exit
    bool atExitRegistered = false;
};

HeldLock held;

// ".TW12RECS.DAT.lock" beside the file: never one of the save's temporary names, which end in six
// letters or digits.
std::string lockFilePath() {
    const pc::files::TemporaryNames names = pc::files::temporaryNamesFor(recordsPath());
    return (names.directory == "/" ? std::string() : names.directory) + "/" + names.prefix + "lock";
}

bool folderRefuses(int code) {
    return code == EACCES || code == EPERM || code == EROFS;
}

void unlockAtExit() {
    unlockRecords();
}

}  // namespace

RecordsLock lockRecords() {
    unlockRecords();
    held.holder = pc::files::LockHolder{};
    if (!held.atExitRegistered) {
        // The end of the process lets go of the lock anyway; this removes the lock file's name too.
        std::atexit(unlockAtExit);
        held.atExitRegistered = true;
    }
    struct stat info {};
    // The lock file may be read and written by whoever may write the records file.
    const unsigned modeBits = ::stat(recordsPath(), &info) == 0 ? (info.st_mode & 0666) | 0600 : 0644;
    const std::string lockFile = lockFilePath();
    pc::files::LockResult result =
        pc::files::lockLockFile(lockFile.c_str(), modeBits, held.lock, held.holder);
    int reason = result == pc::files::LockResult::Unavailable ? errno : 0;
    if (result == pc::files::LockResult::Unavailable && folderRefuses(reason)) {
        // Such a folder also makes every save write the file in place, so the file keeps its identity
        // and its lock for the whole run.
        const std::string file = pc::files::temporaryNamesFor(recordsPath()).file;
        result = pc::files::lockExistingFile(file.c_str(), held.lock, held.holder);
        if (result == pc::files::LockResult::Unavailable)
            reason = errno;
    }
    switch (result) {
        case pc::files::LockResult::Locked:
            held.ownerPid = static_cast<long>(::getpid());
            return RecordsLock::Locked;
        case pc::files::LockResult::Held:
            return RecordsLock::InUse;
        case pc::files::LockResult::Unavailable:
            break;
    }
    // Only a file this run could save is worth a word: a missing one fails at the load, a read-only
    // one at every save.
    if (::access(recordsPath(), W_OK) == 0)
        warnAboutNoLock(reason);
    return RecordsLock::Unlocked;
}

void unlockRecords() {
    if (held.lock.fd >= 0 && held.ownerPid != static_cast<long>(::getpid())) {
        // The parent's lock: closing this copy of the descriptor leaves it held, and its name stays.
        ::close(held.lock.fd);
        held.lock = pc::files::FileLock{};
        return;
    }
    pc::files::unlockFile(held.lock);
}

const pc::files::LockHolder& recordsLockHolder() {
    return held.holder;
}
