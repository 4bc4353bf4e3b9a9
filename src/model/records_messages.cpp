#include "model/records_messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "model/records_path.h"

namespace {

// The file as a person finds it: its full path (the tutor may have been started anywhere).
std::string fullPath() {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(recordsPath(), error);
    return error ? std::string(recordsPath()) : full.lexically_normal().string();
}

// The path as given, quoted for a shell when it needs it, for commands to copy.
std::string quotedPath() {
    const std::string path = recordsPath();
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

void reportLoadFailure() {
    const int error = lastRecordsFailure().error;
    const std::string path = fullPath();
    const std::string given = quotedPath();
    std::fprintf(stderr, "tallywhirl: cannot open the records file %s: %s.\n", path.c_str(),
                 reasonFor(error).c_str());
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

void warnAboutRecordsSize(size_t fileBytes, size_t usedBytes, int imageBytes, bool readLimitReached) {
    const std::string path = fullPath();
    if (fileBytes == 0) {
        std::fprintf(stderr, "tallywhirl: warning: %s is empty; it loads as three free places.\n",
                     path.c_str());
    } else if (imageBytes < RecordsImageBytes) {
        std::fprintf(stderr,
                     "tallywhirl: warning: %s is short: %zu bytes, less than the %d of a records image; the "
                     "rest loads as zero bytes.\n",
                     path.c_str(), fileBytes, RecordsImageBytes);
    } else if (usedBytes < fileBytes) {
        std::fprintf(stderr,
                     "tallywhirl: warning: %s is longer than a records image: %s%zu bytes after it are "
                     "ignored, and the next save leaves them out.\n",
                     path.c_str(), readLimitReached ? "at least " : "", fileBytes - usedBytes);
    }
}

void warnAboutControlBytes(const StudentRecord (&records)[StudentSlotCount]) {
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
        return;
    std::fprintf(stderr,
                 "tallywhirl: warning: %s: names in place %s hold control bytes (the first is 0x%02X); they "
                 "load as they are.\n",
                 fullPath().c_str(), places.c_str(), static_cast<unsigned>(firstOdd));
}
