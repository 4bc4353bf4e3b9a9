/*
 * Turns what went wrong with the records file into sentences for the user on standard error, with
 * commands that can be copied. The load and save reports take their facts from
 * lastRecordsFailure(), so they have to run before another operation records a different outcome;
 * the remaining functions are given theirs as arguments. The size and control-byte texts are built
 * by functions that return a string and take a path, and thin wrappers print them for
 * recordsPath(), so another caller can use the same wording for another file. The file system is
 * only looked at here, to follow links and find folders, and not changed.
 */
#include "model/records_messages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "model/records_path.h"

namespace {

// The records file as a person finds it: its full path (the tutor may have been started anywhere).
std::string fullPath() {
    return fullPathOf(recordsPath());
}

// Keeps the path as it was given instead of making it absolute, so a command built with it works
// from the directory the tutor was started in.
std::string quotedPath() {
    return shellQuoted(recordsPath());
}

// A path quoted for a shell when it needs it, for commands to copy.
std::string quoted(const std::string& path) {
    return shellQuoted(path.c_str());
}

// What a name that is no regular file is, in words.
const char* fileTypeWords(unsigned type) {
    // The cases are bare S_IF values, so the type must come without permission bits; a mode such
    // as S_IFIFO | 0644 would match none of them and get the default words.
    switch (type) {
        case S_IFIFO:
            return "a FIFO (named pipe)";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFSOCK:
            return "a socket";
        default:
            return "not a regular file";
    }
}

// Where a chain of symbolic links from the records path ends at a name that does not exist: that
// name (relative links read from their own directory); empty when the path is no dangling link.
std::string danglingLinkEnd() {
    // Follows the chain by hand, one lstat and readlink per hop, because stat would only say that
    // something is missing, not which name. A failure on hop 0 means the records path itself is
    // absent and no link is involved; a failure later means a link led there. The limit of 40 hops
    // ends a circle of links, which gives the empty string.
    std::string at = recordsPath();
    struct stat info {};
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(at.c_str(), &info) != 0)
            return hops == 0 ? std::string() : at;
        if (!S_ISLNK(info.st_mode))
            return std::string();
        char target[4096];
        // readlink writes no terminating NUL, so one byte of the buffer is held back for it.
        const ssize_t length = ::readlink(at.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return std::string();
        target[length] = '\0';
        const size_t slash = at.rfind('/');
        // With at = "data/recs" and a target of "../store/a.dat" this gives "data/../store/a.dat".
        // An absolute target replaces the whole path, and so does one read from a link whose own
        // path has no slash.
        at = target[0] == '/' || slash == std::string::npos ? std::string(target)
                                                            : at.substr(0, slash + 1) + target;
    }
    return std::string();
}

// A short account of the system's reason, then the system's own words.
std::string reasonFor(int error) {
    // An error of 0 means no system reason was recorded; it takes the default case and comes out
    // as "unknown error".
    const char* words = error != 0 ? std::strerror(error) : "unknown error";
    switch (error) {
        case ENOENT:
            return std::string("it is missing (") + words + ")";
        case EISDIR:
            return std::string("it is a directory (") + words + ")";
        case EACCES:
        case EPERM:
            return std::string("permission denied (") + words + ")";
        default:
            return words;
    }
}

// The first byte of a NUL-terminated field that is a control code (below 32, or 127); -1 for none.
int firstControlByte(const char* field, int width) {
    // Stops at the NUL or at width, whichever comes first, so a field filled to its last byte is
    // not read past its end.
    for (int i = 0; i < width && field[i] != '\0'; ++i) {
        // Without the unsigned conversion, bytes from 0x80 up could be negative where char is
        // signed, and accented letters would count as control codes.
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c < 0x20 || c == 0x7F)
            return c;
    }
    return -1;
}

}  // namespace

std::string fullPathOf(const char* path) {
    // The error_code form does not throw, so a message can still be given when the current
    // directory cannot be found; the path is then shown as given. The normalising works on the
    // text alone, so the file need not exist.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? std::string(path) : full.lexically_normal().string();
}

// Quoted only when it needs it, so the commands a message offers can be copied as they stand.
std::string shellQuoted(const char* given) {
    const std::string path = given;
    // An empty path counts as needing quotes: it becomes '' and stays a visible argument in the
    // command.
    bool plain = !path.empty();
    for (char c : path) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '_' || c == '-' || c == '/' || c == '+';
        plain = plain && safe;
    }
    if (plain)
        return path;
    std::string quoted = "'";
    for (char c : path) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and the quoting reopened: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Returns the sentence without program name or full stop; the caller adds both.
std::string recordsOpenFailure(const char* path, int error) {
    return "cannot open the records file " + fullPathOf(path) + ": " + reasonFor(error);
}

void reportLoadFailure() {
    const int error = lastRecordsFailure().error;
    const std::string path = fullPath();
    const std::string given = quotedPath();
    // A recorded file type decides before the error code does, since the advice by error code
    // below would not fit a pipe or a device.
    if (lastRecordsFailure().fileType != 0) {
        std::fprintf(stderr,
                     "tallywhirl: cannot open the records file %s: it is %s, not a records file; it was left "
                     "as it is. Give the path of a records file with --records FILE.\n",
                     path.c_str(), fileTypeWords(lastRecordsFailure().fileType));
        return;
    }
    std::fprintf(stderr, "tallywhirl: %s.\n", recordsOpenFailure(recordsPath(), error).c_str());
    const std::string missing = error == ENOENT ? danglingLinkEnd() : std::string();
    if (!missing.empty()) {
        // --new-records refuses a name a link already takes: it must be given the name the link
        // points to, or the link must go first.
        std::string folder =
            missing.substr(0, missing.rfind('/') == std::string::npos ? 0 : missing.rfind('/'));
        struct stat info {};
        const bool folderThere = folder.empty() || ::stat(folder.c_str(), &info) == 0;
        std::fprintf(stderr, "tallywhirl: %s is a symbolic link to %s, which does not exist; ", given.c_str(),
                     quoted(missing).c_str());
        // With the folder there, the new file can be made at the link's end and the link kept.
        // Without it no file can be made there, so the link has to go and the file takes the
        // link's own name.
        if (folderThere) {
            std::fprintf(stderr, "to start with three empty places there, run: tallywhirl --new-records %s\n",
                         quoted(missing).c_str());
        } else {
            std::fprintf(stderr, "remove the link (rm %s), then run: tallywhirl --new-records %s\n",
                         given.c_str(), given.c_str());
        }
        return;
    }
    switch (error) {
        case ENOENT:
            std::fprintf(stderr,
                         "tallywhirl: to start with three empty places, run: tallywhirl --new-records %s "
                         "(tools/run makes one when there is none)\n",
                         given.c_str());
            break;
        case EISDIR:
            std::fprintf(stderr,
                         "tallywhirl: move the directory away, then make a starting records file with: "
                         "tallywhirl --new-records %s\n",
                         given.c_str());
            break;
        case EACCES:
        case EPERM:
            std::fprintf(stderr, "tallywhirl: let this user read and write it, for example: chmod u+rw %s\n",
                         given.c_str());
            break;
        default:
            std::fprintf(stderr,
                         "tallywhirl: check the file and the disk it is on; a starting records file is made "
                         "with: tallywhirl --new-records %s\n",
                         given.c_str());
            break;
    }
}

void reportSaveFailure(const char* screenMessage) {
    // The three outcomes are told apart in order: file left alone as read-only, records written
    // but not confirmed on disk, and everything else. Only the middle one must not say that the
    // changes are unsaved.
    const RecordsFailure failure = lastRecordsFailure();
    const std::string path = fullPath();
    if (failure.readOnly) {
        std::fprintf(stderr,
                     "tallywhirl: %s %s: the file is read-only (%s), so it was left as it is; the changes of "
                     "this run are not saved (chmod u+w %s allows saving again).\n",
                     screenMessage, path.c_str(), std::strerror(failure.error), quotedPath().c_str());
        return;
    }
    if (failure.written) {
        std::fprintf(stderr,
                     "tallywhirl: %s %s: the records were written, but the disk did not confirm that their "
                     "folder is on it (%s), so they may not survive a power cut; check the disk.\n",
                     screenMessage, path.c_str(), std::strerror(failure.error));
        return;
    }
    std::fprintf(stderr, "tallywhirl: %s %s: %s; the changes of this run are not saved.\n", screenMessage,
                 path.c_str(), failure.error != 0 ? std::strerror(failure.error) : "unknown error");
}

// The saved flag adds the closing sentence, so pass true only once the records themselves have
// been written.
void reportBackupFailure(const char* backupPath, int error, bool saved) {
    std::fprintf(stderr, "Could not keep %s as the backup %s: %s.%s\n", recordsPath(), backupPath,
                 std::strerror(error), saved ? " The records are saved all the same." : "");
}

void reportRecordsInUse(const pc::files::LockHolder& holder) {
    std::string who;
    // A pid of 0 means the holder is unknown and nothing is added, even if a host is set. Process
    // 4121 on host attic gives " (process 4121 on attic)"; without a host, " (process 4121)".
    if (holder.pid > 0) {
        who = " (process " + std::to_string(holder.pid);
        if (!holder.host.empty())
            who += " on " + holder.host;
        who += ")";
    }
    std::fprintf(
        stderr,
        "tallywhirl: the records file %s is in use by another Tallywhirl%s; this one does not start, "
        "so that neither overwrites what the other saves. Close the other one first, or choose "
        "another file with --records FILE.\n",
        fullPath().c_str(), who.c_str());
}

// The reason is an errno value that the caller saved when locking failed; errno itself may have
// changed by now.
void warnAboutNoLock(int reason) {
    std::fprintf(stderr,
                 "tallywhirl: warning: %s could not be locked (%s): a second Tallywhirl started on it would "
                 "not be noticed.\n",
                 fullPath().c_str(), std::strerror(reason));
}

void reportInPlaceSave(int reason) {
    std::fprintf(stderr,
                 "tallywhirl: %s: its directory does not allow new files (%s), so the records were written "
                 "into the file in place.\n",
                 fullPath().c_str(), std::strerror(reason));
}

// Returns an empty string when the size is right. The file's length cannot be compared with the
// image size directly, because stored CRs make it longer: an image with 10 LFs takes 1534 bytes,
// all used, and gives no warning. If 1540 bytes were read and 1534 used, 6 are reported as
// ignored.
std::string recordsSizeWarning(const char* path, size_t fileBytes, size_t usedBytes, int imageBytes,
                               bool readLimitReached) {
    const std::string full = fullPathOf(path);
    // Holds only the fixed wording and numbers; the path can be of any length and is joined on as
    // a string.
    char text[160];
    if (fileBytes == 0)
        return full + " is empty; it loads as three free places.";
    if (imageBytes < RecordsImageBytes) {
        std::snprintf(
            text, sizeof text,
            " is short: %zu bytes, less than the %d of a records image; the rest loads as zero bytes.",
            fileBytes, RecordsImageBytes);
        return full + text;
    }
    if (usedBytes < fileBytes) {
        std::snprintf(text, sizeof text,
                      " is longer than a records image: %s%zu bytes after it are ignored, and the next save "
                      "leaves them out.",
                      readLimitReached ? "at least " : "", fileBytes - usedBytes);
        return full + text;
    }
    return "";
}

std::string controlBytesWarning(const char* path, const StudentRecord (&records)[StudentSlotCount]) {
    std::string places;
    int firstOdd = -1;
    for (int slot = 0; slot < StudentSlotCount; ++slot) {
        const StudentRecord& record = records[slot];
        // Each place is listed once, at its first control byte: first name, then last name, then
        // problem names until one is found. Bytes of 0x07 in slots 0 and 2 give "names in place 1,
        // 3" and "the first is 0x07", since places are numbered from 1 and firstOdd keeps the
        // lowest slot's byte.
        int odd = firstControlByte(record.firstName, NameFieldBytes);
        if (odd < 0)
            odd = firstControlByte(record.lastName, NameFieldBytes);
        for (int i = 0; i < ProblemNameCount && odd < 0; ++i) {
            odd = firstControlByte(record.problemNames[i], ProblemNameBytes);
        }
        if (odd < 0)
            continue;
        if (firstOdd < 0)
            firstOdd = odd;
        places += (places.empty() ? "" : ", ") + std::to_string(slot + 1);
    }
    if (places.empty())
        return "";
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(firstOdd));
    return fullPathOf(path) + ": names in place " + places + " hold control bytes (the first is " + code +
           "); they load as they are.";
}

void warnAboutRecordsSize(size_t fileBytes, size_t usedBytes, int imageBytes, bool readLimitReached) {
    const std::string warning =
        recordsSizeWarning(recordsPath(), fileBytes, usedBytes, imageBytes, readLimitReached);
    if (!warning.empty())
        std::fprintf(stderr, "tallywhirl: warning: %s\n", warning.c_str());
}

// Needs the records as already decoded, since it looks at the name fields and not at the file.
void warnAboutControlBytes(const StudentRecord (&records)[StudentSlotCount]) {
    const std::string warning = controlBytesWarning(recordsPath(), records);
    if (!warning.empty())
        std::fprintf(stderr, "tallywhirl: warning: %s\n", warning.c_str());
}
