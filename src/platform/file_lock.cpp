// Exclusive advisory locks that tell one run of the program from another (files.h).
//
// A lock file that is removed when its run lets go can be opened by a second run just before the
// removal; that run's lock then lands on a file that no longer has the name, while a third run makes
// a new one. So a lock counts only when the file locked is still the one under the name, and the
// holder removes the name before it lets go.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace pc::files {
namespace {

// A lock file that keeps vanishing under the name (other runs ending one after another) is tried this
// many times before the attempt gives up.
constexpr int MaximumLockAttempts = 20;
// Room for "PID HOST\n".
constexpr size_t HolderTextBytes = 300;

#ifndef __EMSCRIPTEN__

bool heldElsewhere(int code) {
    return code == EAGAIN || code == EACCES;
}

// F_OFD_SETLK where the kernel has it, F_SETLK otherwise; 0 or -1 with errno.
int setWriteLock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
#endif
    return ::fcntl(fd, F_SETLK, &lock);
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "";
    return name;
}

// Who holds the lock on fd: the id and host a lock file of ours names, else what the kernel says (a
// process's own lock has its id; an open file description's has none).
LockHolder holderOf(int fd, bool lockFile) {
    LockHolder holder;
    if (lockFile) {
        char text[HolderTextBytes] = {};
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        if (got > 0) {
            char host[HolderTextBytes] = {};
            long pid = 0;
            const int fields = std::sscanf(text, "%ld %299s", &pid, host);
            if (fields >= 1 && pid > 0) {
                holder.pid = pid;
                if (fields == 2 && hostName() != host)
                    holder.host = host;
                return holder;
            }
        }
    }
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK && query.l_pid > 0)
        holder.pid = query.l_pid;
    return holder;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void closeKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Opens the lock file, making it with exactly modeBits when it is missing; created tells which, and
// vanished that it went between the attempt to make it and the attempt to open it.
int openLockFile(const char* path, unsigned modeBits, bool& created, bool& vanished) {
    created = false;
    vanished = false;
    constexpr int Flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path, Flags | O_CREAT | O_EXCL, static_cast<mode_t>(modeBits));
    if (fd >= 0) {
        created = true;
        // The umask would keep a group that shares the records file out of its lock file.
        ::fchmod(fd, static_cast<mode_t>(modeBits));
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    fd = ::open(path, Flags);
    vanished = fd < 0 && errno == ENOENT;
    return fd;
}

#endif

}  // namespace

#ifdef __EMSCRIPTEN__

// The browser keeps one tab per records file with its own lock (the page's Web Locks).
LockResult lockLockFile(const char*, unsigned, FileLock& lock, LockHolder&) {
    lock = FileLock{};
    return LockResult::Locked;
}
LockResult lockExistingFile(const char*, FileLock& lock, LockHolder&) {
    lock = FileLock{};
    return LockResult::Locked;
}
void unlockFile(FileLock& lock) {
    lock = FileLock{};
}

#else

LockResult lockLockFile(const char* path, unsigned modeBits, FileLock& lock, LockHolder& holder) {
    unlockFile(lock);
    holder = LockHolder{};
    for (int attempt = 0; attempt < MaximumLockAttempts; ++attempt) {
        bool created = false;
        bool vanished = false;
        const int fd = openLockFile(path, modeBits, created, vanished);
        if (fd < 0) {
            if (vanished)
                continue;
            return LockResult::Unavailable;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            errno = EINVAL;  // something else under the lock file's name
            return LockResult::Unavailable;
        }
        if (setWriteLock(fd) != 0) {
            const int code = errno;
            if (heldElsewhere(code)) {
                holder = holderOf(fd, true);
                ::close(fd);
                return LockResult::Held;
            }
            // No lock service (an NFS mount without its lock manager): nothing can be told apart.
            if (created)
                ::unlink(path);
            ::close(fd);
            errno = code;
            return LockResult::Unavailable;
        }
        struct stat named {};
        if (::stat(path, &named) != 0 || !sameFile(opened, named)) {
            ::close(fd);  // a file its holder has just removed: try the one under the name now
            continue;
        }
        char text[HolderTextBytes];
        const int length =
            std::snprintf(text, sizeof text, "%ld %s\n", static_cast<long>(::getpid()), hostName().c_str());
        // Who holds it is only a courtesy to whoever finds it held: a full disk changes nothing.
        if (::ftruncate(fd, 0) == 0 && length > 0)
            (void)!::pwrite(fd, text, static_cast<size_t>(length), 0);
        lock.fd = fd;
        lock.path = path;
        lock.removeOnUnlock = true;
        return LockResult::Locked;
    }
    errno = EAGAIN;
    return LockResult::Unavailable;
}

LockResult lockExistingFile(const char* path, FileLock& lock, LockHolder& holder) {
    unlockFile(lock);
    holder = LockHolder{};
    const int fd = ::open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return LockResult::Unavailable;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return LockResult::Unavailable;
    }
    if (setWriteLock(fd) != 0) {
        const int code = errno;
        if (heldElsewhere(code)) {
            holder = holderOf(fd, false);
            ::close(fd);
            return LockResult::Held;
        }
        closeKeepingErrno(fd);
        return LockResult::Unavailable;
    }
    lock.fd = fd;
    lock.path = path;
    lock.removeOnUnlock = false;
    return LockResult::Locked;
}

void unlockFile(FileLock& lock) {
    if (lock.fd >= 0) {
        // The name goes while the lock is still held: see the top of this file.
        if (lock.removeOnUnlock)
            ::unlink(lock.path.c_str());
        ::close(lock.fd);
    }
    lock = FileLock{};
}

#endif

}  // namespace pc::files
