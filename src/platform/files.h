// The platform's file layer: bounded reads and crash-safe whole-file writes.
//
// Every system call goes through one table of function pointers (FileOps), so tests can replace any
// step with one that fails, writes short or is interrupted. The calls follow the POSIX convention:
// -1 (or a negative count) with errno set on failure.
//
// A whole-file write never touches the old file until the new content is complete and on disk: the
// data goes to a fresh temporary file in the same directory, which is flushed, closed and then renamed
// over the old name (or linked to the new name when an existing file must not be replaced), and the
// directory is flushed last. Two exceptions keep a parent's choices: an existing file without write
// permission is never replaced (ReadOnly), and where the directory refuses new files (EACCES, EPERM)
// but the file itself is writable, the content is written into the file in place, flushed and read
// back to check it (lastInPlaceReason() then says why). Device errors (EIO, ENOSPC, EROFS, EDQUOT)
// are offered to the critical-error handler (pc::raiseHardError); only its HardRetry answer repeats
// the write, and only a few times.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pc::files {

struct FileOps {
    // Creates and opens a new file from a mkstemp template ("...XXXXXX", rewritten in place), mode 0600.
    int (*openTemp)(char* pathTemplate) = nullptr;
    // Opens an existing file for reading.
    int (*openRead)(const char* path) = nullptr;
    // Opens an existing file for writing in place (never creates it, never truncates it).
    int (*openWrite)(const char* path) = nullptr;
    int (*truncate)(int fd, off_t length) = nullptr;
    ssize_t (*read)(int fd, void* data, size_t bytes) = nullptr;
    ssize_t (*write)(int fd, const void* data, size_t bytes) = nullptr;
    int (*setMode)(int fd, mode_t mode) = nullptr;
    int (*fsync)(int fd) = nullptr;
    int (*close)(int fd) = nullptr;
    int (*rename)(const char* from, const char* to) = nullptr;
    int (*link)(const char* from, const char* to) = nullptr;
    int (*unlink)(const char* path) = nullptr;
    // Flushes a directory's entries to disk.
    int (*fsyncDirectory)(const char* directory) = nullptr;
};

// The real system calls.
const FileOps& systemFileOps();
// The table in use; tests assign to it and put systemFileOps() back afterwards.
FileOps& fileOps();

enum class FileResult : int {
    Ok = 0,
    Missing,   // the file could not be opened (absent, no permission, ...)
    Exists,    // CreateNew: a file of that name is already there
    Failed,    // a step failed; errno-style code in lastError()
    ReadOnly,  // Replace: the file has no write permission and was left as it is (lastError() EACCES)
};

// The device word passed to the critical-error handler for a file-system device error: bit 15 set,
// "not a disk error" (there are no drive letters here).
constexpr unsigned DeviceErrorWord = 0x8000;
// How many times a HardRetry answer repeats an operation before it fails for good.
constexpr int MaximumHardRetries = 3;

// Reads at most maximumBytes from the start of the file into data (replacing its content).
FileResult readFile(const char* path, size_t maximumBytes, std::vector<uint8_t>& data);

enum class WriteMode : int {
    Replace,    // an existing file is replaced atomically (its permission bits are kept)
    CreateNew,  // fails with Exists, changing nothing, when the name is taken
};

// Writes the whole content crash-safely (see above). On any failure the temporary file is removed
// and an existing file keeps its old content. A failure to flush the directory after the rename is
// still reported, though the new content is then already in place.
FileResult writeFileSafely(const char* path, const uint8_t* data, size_t bytes, WriteMode mode);

// Several files replaced together or not at all. Each content goes to a flushed temporary file beside
// its name; only when every one is whole are they renamed into place, in order. Should a rename fail,
// the files renamed before it are put back: an old file from a second name linked to it before the
// renames (where the file system has no hard links it stays replaced), a new one removed. Read-only
// files are refused before anything is written; there is no writing in place and no critical-error
// handler. failedIndex names the file that failed, or is count when every file is in place and only
// flushing a directory afterwards failed.
struct FileContent {
    const char* path;
    const uint8_t* data;
    size_t bytes;
};
FileResult writeFilesTogether(const FileContent* files, size_t count, size_t& failedIndex);

// The errno of the last failed readFile, writeFileSafely or writeFilesTogether (0 after success).
int lastError();
// After a failed writeFileSafely: true when the new content had already reached its name and only the
// flush of the directory after it failed (the file then holds the new content, which a power cut
// before the system writes the directory back could still undo).
bool lastWriteLanded();
// 0 when the last successful writeFileSafely went the crash-safe way; otherwise it wrote in place and
// this is the errno with which the directory refused the temporary file.
int lastInPlaceReason();

// Where writeFileSafely(path, Replace) makes its temporary files: the directory of the file it
// replaces (a symbolic link's target) and the start of their names, which end in six letters or digits
// (".TW12RECS.DAT." for TW12RECS.DAT).
struct TemporaryNames {
    std::string file;  // the file replaced: path, or the target of the symbolic link path is
    std::string directory;
    std::string prefix;
};
TemporaryNames temporaryNamesFor(const char* path);
// Removes the regular files of directory whose names are prefix and six letters or digits, or one of
// exactNames; nothing else is touched. Returns how many were removed.
int removeTemporaryFiles(const std::string& directory, const std::string& prefix,
                         const std::vector<std::string>& exactNames);

// ---- One run per file ------------------------------------------------------------------------------
//
// An exclusive advisory lock, taken without waiting and held until unlockFile or the end of the
// process (the kernel lets go of it with the process, so a killed run never leaves it held). It is a
// byte-range lock of fcntl, on the open file description where the kernel has those (Linux 3.15 on),
// else of the process: byte-range locks are the ones NFS (its lock manager, or NFSv4 itself) and SMB
// (its byte-range locks) pass on to the server, so two machines on one shared folder see each other's.
// An open-file-description lock also survives the closing of other descriptors of the same file.

struct FileLock {
    int fd = -1;
    std::string path;
    bool removeOnUnlock = false;  // a lock file of our own: removed before the lock is let go
};

enum class LockResult : int {
    Locked,       // this process holds it
    Held,         // another process holds it
    Unavailable,  // it could not be taken (lastError() says why): no lock is held
};

// Who holds a lock, as far as the system tells: process id (0: not told) and host name (empty: not
// told, or this host).
struct LockHolder {
    long pid = 0;
    std::string host;
};

// A lock file: created (with the permission bits given) when missing, locked, and filled with this
// process's id and host name for whoever finds it held. Removed again by unlockFile.
LockResult lockLockFile(const char* path, unsigned modeBits, FileLock& lock, LockHolder& holder);
// The lock on an existing file itself, opened for writing (never created, never changed).
LockResult lockExistingFile(const char* path, FileLock& lock, LockHolder& holder);
void unlockFile(FileLock& lock);

}  // namespace pc::files
