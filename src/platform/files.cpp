#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/pc.h"

namespace pc::files {
namespace {

// An interrupted call is repeated, but a call interrupted without end must not hang the program.
constexpr int MaximumInterrupts = 1000;
// Room left in a file name for the temporary suffix (NAME_MAX is 255 on the usual file systems).
constexpr size_t MaximumTempBaseLength = 200;

int systemOpenTemp(char* pathTemplate) {
    return ::mkostemp(pathTemplate, O_CLOEXEC);
}

int systemOpenRead(const char* path) {
    // Non-blocking, so a FIFO or device under the name cannot hang start-up; regular files ignore it.
    return ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

int systemOpenWrite(const char* path) {
    return ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}
int systemTruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
ssize_t systemRead(int fd, void* data, size_t bytes) {
    return ::read(fd, data, bytes);
}
ssize_t systemWrite(int fd, const void* data, size_t bytes) {
    return ::write(fd, data, bytes);
}
int systemSetMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int systemFsync(int fd) {
    return ::fsync(fd);
}
int systemClose(int fd) {
    return ::close(fd);
}
int systemRename(const char* from, const char* to) {
    return ::rename(from, to);
}
int systemLink(const char* from, const char* to) {
    return ::link(from, to);
}
int systemUnlink(const char* path) {
    return ::unlink(path);
}

int systemFsyncDirectory(const char* directory) {
    int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int result = 0;
    int interrupts = 0;
    while ((result = ::fsync(fd)) < 0 && errno == EINTR && ++interrupts < MaximumInterrupts) {
    }
    // File systems that cannot flush a directory say so with EINVAL; their entries are then as safe
    // as they will get.
    if (result < 0 && (errno == EINVAL || errno == ENOTSUP))
        result = 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}

const FileOps SystemOps{
    systemOpenTemp, systemOpenRead, systemOpenWrite,      systemTruncate, systemRead,
    systemWrite,    systemSetMode,  systemFsync,          systemClose,    systemRename,
    systemLink,     systemUnlink,   systemFsyncDirectory,
};

FileOps currentOps = SystemOps;
int lastErrorCode = 0;
int lastInPlaceCode = 0;
bool lastLanded = false;

bool isDeviceError(int code) {
    return code == EIO || code == ENOSPC || code == EROFS || code == EDQUOT;
}

// Reports a device error to the critical-error handler; true when the operation should be repeated.
bool retryAfter(int code, int retriesSoFar) {
    if (!isDeviceError(code))
        return false;
    int answer = pc::raiseHardError(DeviceErrorWord);
    return answer == pc::HardRetry && retriesSoFar < MaximumHardRetries;
}

// Outcome of one step: 0, or the errno that made it fail.
using Error = int;

Error writeAll(int fd, const uint8_t* data, size_t bytes) {
    size_t done = 0;
    int interrupts = 0;
    while (done < bytes) {
        ssize_t n = currentOps.write(fd, data + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR && ++interrupts < MaximumInterrupts)
                continue;
            return errno != 0 ? errno : EIO;
        }
        // A write that makes no progress would be repeated for ever; a regular file only does that
        // when the device has no room.
        if (n == 0)
            return ENOSPC;
        if (static_cast<size_t>(n) > bytes - done)
            return EIO;
        interrupts = 0;
        done += static_cast<size_t>(n);
    }
    return 0;
}

Error flush(int fd) {
    int interrupts = 0;
    while (currentOps.fsync(fd) < 0) {
        if (errno == EINTR && ++interrupts < MaximumInterrupts)
            continue;
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

Error closeChecked(int fd) {
    // Linux releases the descriptor even when close is interrupted, so it is never repeated; the data
    // was flushed before, so an interruption loses nothing.
    if (currentOps.close(fd) < 0 && errno != EINTR)
        return errno != 0 ? errno : EIO;
    return 0;
}

Error flushDirectory(const std::string& directory) {
    int interrupts = 0;
    while (currentOps.fsyncDirectory(directory.c_str()) < 0) {
        if (errno == EINTR && ++interrupts < MaximumInterrupts)
            continue;
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

struct Target {
    std::string path;         // the name the content ends up under
    std::string directory;    // where it and the temporary file live
    std::string tempPattern;  // mkstemp template in that directory
    mode_t mode = 0644;
    bool existingRegularFile = false;
    bool readOnly = false;  // an existing file without write permission
};

mode_t currentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The file a write replaces: a symbolic link's target, since saving through a link replaces the file
// it points to, as writing in place always did, not the link itself.
std::string replacedPath(const char* path, WriteMode mode) {
    struct stat linkInfo {};
    if (mode == WriteMode::Replace && ::lstat(path, &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        if (char* resolved = ::realpath(path, nullptr)) {
            std::string target = resolved;
            std::free(resolved);
            return target;
        }
    }
    return path;
}

// The directory and temporary-name prefix of a file (the path of the file itself, links resolved).
TemporaryNames namesBeside(const std::string& file) {
    // The pieces are made as new strings and moved in: assigning a literal to a member of the returned
    // struct, or "directory + "/"", trips a false -Wrestrict in GCC 12's inlined string copy.
    TemporaryNames names;
    const size_t slash = file.rfind('/');
    const size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    names.directory = slash == std::string::npos ? std::string(1, '.')
                      : slash == 0               ? std::string(1, '/')
                                                 : file.substr(0, slash);
    std::string prefix = names.directory;
    if (slash != 0)
        prefix.push_back('/');
    prefix.push_back('.');
    prefix.append(file.substr(baseStart, MaximumTempBaseLength));
    prefix.push_back('.');
    names.prefix = std::move(prefix);
    return names;
}

Target targetFor(const char* path, WriteMode mode) {
    Target target;
    target.path = replacedPath(path, mode);
    TemporaryNames names = namesBeside(target.path);
    target.directory = std::move(names.directory);
    target.tempPattern = std::move(names.prefix);
    target.tempPattern.append("XXXXXX");

    struct stat info {};
    if (mode == WriteMode::Replace && ::stat(target.path.c_str(), &info) == 0) {
        target.mode = info.st_mode & 07777;
        target.existingRegularFile = S_ISREG(info.st_mode);
        // Without any write bit the file was made read-only on purpose; the owner's superuser powers
        // (which ignore the bits) must not overrule that.
        const bool noWriteBits = (info.st_mode & 0222) == 0;
        const bool refused = ::access(target.path.c_str(), W_OK) != 0 && errno == EACCES;
        target.readOnly = target.existingRegularFile && (noWriteBits || refused);
    } else {
        target.mode = 0644 & ~currentUmask();
    }
    return target;
}

void removeTemp(int fd, const std::string& tempPath) {
    int saved = errno;
    if (fd >= 0)
        currentOps.close(fd);
    currentOps.unlink(tempPath.c_str());
    errno = saved;
}

// The content in a new, flushed and closed temporary file beside the target (its name in tempPath);
// on failure nothing is left on disk, and tempRefused says whether the file itself could not be made.
Error writeTemp(const Target& target, const uint8_t* data, size_t bytes, std::string& tempPath,
                bool& tempRefused) {
    tempRefused = false;
    tempPath = target.tempPattern;
    int fd = currentOps.openTemp(tempPath.data());
    if (fd < 0) {
        tempRefused = true;
        return errno != 0 ? errno : EIO;
    }

    Error error = 0;
    if (currentOps.setMode(fd, target.mode) < 0)
        error = errno != 0 ? errno : EIO;
    if (error == 0)
        error = writeAll(fd, data, bytes);
    if (error == 0)
        error = flush(fd);
    if (error != 0) {
        removeTemp(fd, tempPath);
        return error;
    }
    error = closeChecked(fd);
    if (error != 0) {
        removeTemp(-1, tempPath);
        return error;
    }
    return 0;
}

// One complete attempt: temporary file, content, flush, close, and the rename or link into place.
// Returns 0, EEXIST when CreateNew found the name taken, or the errno of the failed step; on failure
// nothing of the attempt is left on disk.
// tempRefused is set when the temporary file itself could not be made.
Error writeOnce(const Target& target, const uint8_t* data, size_t bytes, WriteMode mode, bool& tempRefused) {
    std::string tempPath;
    Error error = writeTemp(target, data, bytes, tempPath, tempRefused);
    if (error != 0)
        return error;

    if (mode == WriteMode::Replace) {
        if (currentOps.rename(tempPath.c_str(), target.path.c_str()) < 0) {
            error = errno != 0 ? errno : EIO;
            removeTemp(-1, tempPath);
            return error;
        }
        return 0;
    }
    // link() refuses an existing name, so the check and the creation are one step.
    if (currentOps.link(tempPath.c_str(), target.path.c_str()) < 0) {
        error = errno != 0 ? errno : EIO;
        removeTemp(-1, tempPath);
        return error;
    }
    currentOps.unlink(tempPath.c_str());
    return 0;
}

// The content, read back from the file, is what was written.
Error checkContent(const std::string& path, const uint8_t* data, size_t bytes) {
    std::vector<uint8_t> back;
    const int saved = lastErrorCode;
    const FileResult read = readFile(path.c_str(), bytes + 1, back);
    const int readError = lastErrorCode;
    lastErrorCode = saved;
    if (read != FileResult::Ok)
        return readError != 0 ? readError : EIO;
    if (back.size() != bytes || (bytes > 0 && std::memcmp(back.data(), data, bytes) != 0))
        return EIO;
    return 0;
}

// The fallback where the directory refuses new files: the existing file is overwritten, cut to the
// new length, flushed and read back. Not crash-safe, which is why it is only the fallback.
Error writeInPlace(const Target& target, const uint8_t* data, size_t bytes) {
    int fd = currentOps.openWrite(target.path.c_str());
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    Error error = writeAll(fd, data, bytes);
    if (error == 0 && currentOps.truncate(fd, static_cast<off_t>(bytes)) < 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (error == 0)
        error = flush(fd);
    if (error != 0) {
        const int saved = errno;
        currentOps.close(fd);
        errno = saved;
        return error;
    }
    error = closeChecked(fd);
    if (error == 0)
        error = checkContent(target.path, data, bytes);
    return error;
}

bool refusesNewFiles(int code) {
    return code == EACCES || code == EPERM;
}

}  // namespace

const FileOps& systemFileOps() {
    return SystemOps;
}
FileOps& fileOps() {
    return currentOps;
}
int lastError() {
    return lastErrorCode;
}
int lastInPlaceReason() {
    return lastInPlaceCode;
}
bool lastWriteLanded() {
    return lastLanded;
}

TemporaryNames temporaryNamesFor(const char* path) {
    const std::string file = replacedPath(path, WriteMode::Replace);
    TemporaryNames names = namesBeside(file);
    names.file = file;
    // Only the name's start: the directory is given apart.
    names.prefix = names.prefix.substr(names.directory == "/" ? 1 : names.directory.size() + 1);
    return names;
}

int removeTemporaryFiles(const std::string& directory, const std::string& prefix,
                         const std::vector<std::string>& exactNames) {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr)
        return 0;
    std::vector<std::string> doomed;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        bool matches = false;
        for (const std::string& exact : exactNames) matches = matches || name == exact;
        // mkstemp fills its six places with letters and digits.
        if (!matches && name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            matches = true;
            for (size_t i = prefix.size(); i < name.size(); ++i) {
                const char c = name[i];
                matches =
                    matches && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
            }
        }
        if (matches)
            doomed.push_back(name);
    }
    ::closedir(folder);
    int removed = 0;
    for (const std::string& name : doomed) {
        const std::string path = (directory == "/" ? std::string() : directory) + "/" + name;
        struct stat info {};
        // Only a file: a link or a directory under such a name is not what a save left.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            currentOps.unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

FileResult readFile(const char* path, size_t maximumBytes, std::vector<uint8_t>& data) {
    data.clear();
    lastErrorCode = 0;
    if (path == nullptr || *path == '\0') {
        lastErrorCode = ENOENT;
        return FileResult::Missing;
    }
    for (int retries = 0;; ++retries) {
        data.clear();
        int fd = currentOps.openRead(path);
        if (fd < 0) {
            Error error = errno != 0 ? errno : EIO;
            if (retryAfter(error, retries))
                continue;
            lastErrorCode = error;
            return FileResult::Missing;
        }
        data.resize(maximumBytes);
        size_t done = 0;
        int interrupts = 0;
        Error error = 0;
        while (done < maximumBytes) {
            ssize_t n = currentOps.read(fd, data.data() + done, maximumBytes - done);
            if (n < 0) {
                if (errno == EINTR && ++interrupts < MaximumInterrupts)
                    continue;
                error = errno != 0 ? errno : EIO;
                break;
            }
            if (n == 0)
                break;
            if (static_cast<size_t>(n) > maximumBytes - done) {
                error = EIO;
                break;
            }
            interrupts = 0;
            done += static_cast<size_t>(n);
        }
        currentOps.close(fd);  // nothing was written, so closing cannot lose anything
        if (error != 0) {
            data.clear();
            if (retryAfter(error, retries))
                continue;
            lastErrorCode = error;
            return FileResult::Failed;
        }
        data.resize(done);
        return FileResult::Ok;
    }
}

FileResult writeFileSafely(const char* path, const uint8_t* data, size_t bytes, WriteMode mode) {
    lastErrorCode = 0;
    lastInPlaceCode = 0;
    lastLanded = false;
    if (path == nullptr || *path == '\0') {
        lastErrorCode = ENOENT;
        return FileResult::Failed;
    }
    const Target target = targetFor(path, mode);
    if (target.readOnly) {
        lastErrorCode = EACCES;
        return FileResult::ReadOnly;
    }
    for (int retries = 0;; ++retries) {
        bool tempRefused = false;
        Error error = writeOnce(target, data, bytes, mode, tempRefused);
        if (error == 0)
            break;
        const bool inPlaceFallback =
            tempRefused && refusesNewFiles(error) && mode == WriteMode::Replace && target.existingRegularFile;
        if (inPlaceFallback) {
            for (int inPlaceRetries = 0;; ++inPlaceRetries) {
                const Error inPlace = writeInPlace(target, data, bytes);
                if (inPlace == 0) {
                    lastInPlaceCode = error;
                    return FileResult::Ok;
                }
                if (retryAfter(inPlace, inPlaceRetries))
                    continue;
                lastErrorCode = inPlace;
                return FileResult::Failed;
            }
        }
        if (error == EEXIST && mode == WriteMode::CreateNew) {
            lastErrorCode = error;
            return FileResult::Exists;
        }
        if (retryAfter(error, retries))
            continue;
        lastErrorCode = error;
        return FileResult::Failed;
    }
    // The new content is in place; only its directory entry may still be in the cache.
    for (int retries = 0;; ++retries) {
        Error error = flushDirectory(target.directory);
        if (error == 0)
            return FileResult::Ok;
        if (retryAfter(error, retries))
            continue;
        lastErrorCode = error;
        lastLanded = true;
        return FileResult::Failed;
    }
}

FileResult writeFilesTogether(const FileContent* files, size_t count, size_t& failedIndex) {
    lastErrorCode = 0;
    lastInPlaceCode = 0;
    failedIndex = 0;
    std::vector<Target> targets;
    for (size_t i = 0; i < count; ++i) {
        if (files[i].path == nullptr || *files[i].path == '\0') {
            failedIndex = i;
            lastErrorCode = ENOENT;
            return FileResult::Failed;
        }
        targets.push_back(targetFor(files[i].path, WriteMode::Replace));
        if (targets.back().readOnly) {
            failedIndex = i;
            lastErrorCode = EACCES;
            return FileResult::ReadOnly;
        }
    }
    std::vector<std::string> temps(count);
    const auto removeTemps = [&] {
        for (const std::string& temp : temps) {
            if (!temp.empty())
                removeTemp(-1, temp);
        }
    };
    for (size_t i = 0; i < count; ++i) {
        bool tempRefused = false;
        const Error error = writeTemp(targets[i], files[i].data, files[i].bytes, temps[i], tempRefused);
        if (error != 0) {
            temps[i].clear();
            removeTemps();
            failedIndex = i;
            lastErrorCode = error;
            return FileResult::Failed;
        }
    }
    // A second name for each old file, so that a rename failing half-way can put it back.
    std::vector<std::string> kept(count);
    for (size_t i = 0; i < count; ++i) {
        if (!targets[i].existingRegularFile)
            continue;
        std::string name = targets[i].tempPattern;
        name.replace(name.size() - 6, 6, "kept");
        currentOps.unlink(name.c_str());  // left by a run that stopped half-way, if at all
        if (currentOps.link(targets[i].path.c_str(), name.c_str()) == 0)
            kept[i] = name;
    }
    for (size_t i = 0; i < count; ++i) {
        if (currentOps.rename(temps[i].c_str(), targets[i].path.c_str()) == 0) {
            temps[i].clear();
            continue;
        }
        const Error error = errno != 0 ? errno : EIO;
        for (size_t j = 0; j < i; ++j) {
            if (!kept[j].empty()) {
                if (currentOps.rename(kept[j].c_str(), targets[j].path.c_str()) == 0)
                    kept[j].clear();
            } else if (!targets[j].existingRegularFile) {
                currentOps.unlink(targets[j].path.c_str());
            }
        }
        removeTemps();
        for (const std::string& name : kept) {
            if (!name.empty())
                currentOps.unlink(name.c_str());
        }
        failedIndex = i;
        lastErrorCode = error;
        return FileResult::Failed;
    }
    for (const std::string& name : kept) {
        if (!name.empty())
            currentOps.unlink(name.c_str());
    }
    for (size_t i = 0; i < count; ++i) {
        const Error error = flushDirectory(targets[i].directory);
        if (error != 0) {
            failedIndex = count;
            lastErrorCode = error;
            return FileResult::Failed;
        }
    }
    return FileResult::Ok;
}

}  // namespace pc::files
