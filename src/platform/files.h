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
// 0 when the last successful writeFileSafely went the crash-safe way; otherwise it wrote in place and
// this is the errno with which the directory refused the temporary file.
int lastInPlaceReason();

}  // namespace pc::files
