#include "model/records_messages.h"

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

std::string quotedPath() {
    return shellQuoted(recordsPath());
}

// A short account of the system's reason, then the system's own words.
std::string reasonFor(int error) {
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
    for (int i = 0; i < width && field[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c < 0x20 || c == 0x7F)
            return c;
    }
    return -1;
}

}  // namespace

std::string fullPathOf(const char* path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? std::string(path) : full.lexically_normal().string();
}

// Quoted only when it needs it, so the commands a message offers can be copied as they stand.
std::string shellQuoted(const char* given) {
    const std::string path = given;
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
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string recordsOpenFailure(const char* path, int error) {
    return "cannot open the records file " + fullPathOf(path) + ": " + reasonFor(error);
}

void reportLoadFailure() {
    const int error = lastRecordsFailure().error;
    const std::string given = quotedPath();
    std::fprintf(stderr, "tallywhirl: %s.\n", recordsOpenFailure(recordsPath(), error).c_str());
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
    const RecordsFailure failure = lastRecordsFailure();
    const std::string path = fullPath();
    if (failure.readOnly) {
        std::fprintf(stderr,
                     "tallywhirl: %s %s: the file is read-only (%s), so it was left as it is; the changes of "
                     "this run are not saved (chmod u+w %s allows saving again).\n",
                     screenMessage, path.c_str(), std::strerror(failure.error), quotedPath().c_str());
        return;
    }
    std::fprintf(stderr, "tallywhirl: %s %s: %s; the changes of this run are not saved.\n", screenMessage,
                 path.c_str(), failure.error != 0 ? std::strerror(failure.error) : "unknown error");
}

void reportInPlaceSave(int reason) {
    std::fprintf(stderr,
                 "tallywhirl: %s: its directory does not allow new files (%s), so the records were written "
                 "into the file in place.\n",
                 fullPath().c_str(), std::strerror(reason));
}

std::string recordsSizeWarning(const char* path, size_t fileBytes, size_t usedBytes, int imageBytes,
                               bool readLimitReached) {
    const std::string full = fullPathOf(path);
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

void warnAboutControlBytes(const StudentRecord (&records)[StudentSlotCount]) {
    const std::string warning = controlBytesWarning(recordsPath(), records);
    if (!warning.empty())
        std::fprintf(stderr, "tallywhirl: warning: %s\n", warning.c_str());
}
