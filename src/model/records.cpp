#include "model/records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/records_messages.h"
#include "platform/files.h"
#include "platform/trace.h"

namespace {

// Offsets inside one 508-byte record.
constexpr int FirstNameOffset = 0;
constexpr int LastNameOffset = 18;
constexpr int ProblemNamesOffset = 36;
constexpr int EncouragingWordsOffset = 180;
constexpr int CategoriesOffset = 420;
constexpr int CategoryBytes = 6;
constexpr int Reserved1Offset = 504;
constexpr int Reserved2Offset = 506;

// The line-end translation: a CR goes before every LF on writing and a CR LF pair reads as LF.
constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t LineFeed = 0x0A;
// Every image byte takes at most two file bytes, so this much of a file always holds the whole image.
constexpr size_t MaximumFileBytesRead = 2 * RecordsImageBytes + 1;

const char* const ResetProblemNames[ProblemNameCount] = {
    "Susan", "Brian", "James", "Jacob", "Taryn", "Maya", "John", "Nicky", "Sarah", "Kristy", "Jessa", "Peter",
};
const char* const ResetEncouragingWords[EncouragingWordCount] = {
    "Yes! Yes!",  "Zowie Bingo!",  "Excellent !", "Very Good !",   "You got it!", "That's it!",
    "All right!", "Good for you!", "Yes!",        "That's right!", "Terrific!",   "Cool !",
};

void putWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t getWord(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

void encodeRecord(const StudentRecord& record, uint8_t* at) {
    std::memcpy(at + FirstNameOffset, record.firstName, NameFieldBytes);
    std::memcpy(at + LastNameOffset, record.lastName, NameFieldBytes);
    std::memcpy(at + ProblemNamesOffset, record.problemNames, sizeof record.problemNames);
    std::memcpy(at + EncouragingWordsOffset, record.encouragingWords, sizeof record.encouragingWords);
    for (int slot = 0; slot < CategorySlotCount; ++slot) {
        uint8_t* category = at + CategoriesOffset + slot * CategoryBytes;
        putWord(category, record.categories[slot].level);
        putWord(category + 2, record.categories[slot].correct);
        putWord(category + 4, record.categories[slot].attempted);
    }
    putWord(at + Reserved1Offset, record.reserved1);
    putWord(at + Reserved2Offset, record.reserved2);
}

void decodeRecord(const uint8_t* at, StudentRecord& record) {
    std::memcpy(record.firstName, at + FirstNameOffset, NameFieldBytes);
    std::memcpy(record.lastName, at + LastNameOffset, NameFieldBytes);
    std::memcpy(record.problemNames, at + ProblemNamesOffset, sizeof record.problemNames);
    std::memcpy(record.encouragingWords, at + EncouragingWordsOffset, sizeof record.encouragingWords);
    for (int slot = 0; slot < CategorySlotCount; ++slot) {
        const uint8_t* category = at + CategoriesOffset + slot * CategoryBytes;
        record.categories[slot].level = getWord(category);
        record.categories[slot].correct = getWord(category + 2);
        record.categories[slot].attempted = getWord(category + 4);
    }
    record.reserved1 = getWord(at + Reserved1Offset);
    record.reserved2 = getWord(at + Reserved2Offset);
}

static_assert(Reserved2Offset + 2 == StudentRecordBytes, "the record fields fill the 508 bytes");
static_assert(CategoriesOffset + CategorySlotCount * CategoryBytes == Reserved1Offset, "category table");

// What one read of the file gave: image bytes obtained and file bytes they took.
struct Translated {
    int imageBytes = 0;
    size_t fileBytes = 0;
};

// File bytes -> image bytes; image bytes the file does not supply keep what they held.
Translated translateFromFile(const std::vector<uint8_t>& file, uint8_t (&image)[RecordsImageBytes]) {
    size_t in = 0;
    int out = 0;
    while (out < RecordsImageBytes && in < file.size()) {
        if (file[in] == CarriageReturn && in + 1 < file.size() && file[in + 1] == LineFeed)
            ++in;
        image[out++] = file[in++];
    }
    return Translated{out, in};
}

std::vector<uint8_t> translateToFile(const uint8_t (&image)[RecordsImageBytes]) {
    std::vector<uint8_t> file;
    file.reserve(MaximumFileBytesRead);
    for (uint8_t byte : image) {
        if (byte == LineFeed)
            file.push_back(CarriageReturn);
        file.push_back(byte);
    }
    return file;
}

void traceRecords(const char* op, bool ok) {
    pc::trace::event("records", {pc::trace::str("op", op), pc::trace::num("ok", ok ? 1 : 0)});
}

void copyText(char* field, int width, const char* text) {
    // Bytes after the NUL are left as they were.
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(width - 1))
        length = static_cast<size_t>(width - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

void resetRecord(StudentRecord& record) {
    copyText(record.firstName, NameFieldBytes, "");
    copyText(record.lastName, NameFieldBytes, "");
    for (int i = 0; i < ProblemNameCount; ++i)
        copyText(record.problemNames[i], ProblemNameBytes, ResetProblemNames[i]);
    for (int i = 0; i < EncouragingWordCount; ++i) {
        copyText(record.encouragingWords[i], EncouragingWordBytes, ResetEncouragingWords[i]);
    }
    for (SkillCategory& category : record.categories) category = SkillCategory{1, 0, 0};
    record.reserved1 = 1;
    record.reserved2 = 100;
}

// ---- The backup kept beside the records file --------------------------------------------------------
//
// Before every save the file then on disk is kept under the backup name, so one regretted save (a
// deletion of every student among them) can be undone by copying the backup over the records file.
// Each step leaves the backup name holding the old backup or the new one, whole: the new backup is
// made under a temporary name (a second hard link to the records file where the file system allows
// it, otherwise a flushed copy) and renamed over the backup name, and the directory is flushed before
// the save goes on, so the backup is in place before the save's own rename replaces the file.

// An interrupted call is repeated, but a call interrupted without end must not hang the program.
constexpr int MaximumInterrupts = 1000;
// Room left in a file name for the temporary suffix.
constexpr size_t MaximumTempBaseLength = 200;

struct BackupNames {
    std::string source;       // the file whose content is kept (a symbolic link's target)
    std::string directory;    // where the backup and its temporary names live
    std::string linkName;     // the temporary name of a hard link
    std::string copyPattern;  // the mkstemp template of a temporary copy
};

int errorOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

BackupNames backupNamesFor(const std::string& recordsFile, const std::string& backupFile) {
    BackupNames names;
    names.source = recordsFile;
    // Saving through a symbolic link replaces the file it points to; the backup keeps that file's
    // content, not a second link.
    struct stat linkInfo {};
    if (::lstat(recordsFile.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        if (char* resolved = ::realpath(recordsFile.c_str(), nullptr)) {
            names.source = resolved;
            std::free(resolved);
        }
    }
    const size_t slash = backupFile.rfind('/');
    std::string base = slash == std::string::npos ? backupFile : backupFile.substr(slash + 1);
    names.directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : backupFile.substr(0, slash));
    if (base.size() > MaximumTempBaseLength)
        base.resize(MaximumTempBaseLength);
    const std::string prefix = names.directory == "/" ? "/" : names.directory + "/";
    names.linkName = prefix + "." + base + ".link";
    names.copyPattern = prefix + "." + base + ".XXXXXX";
    return names;
}

// The new backup under linkName as a second name of the records file; 0 or the errno.
int linkBackup(const BackupNames& names) {
    const pc::files::FileOps& ops = pc::files::fileOps();
    ops.unlink(names.linkName.c_str());  // left by a run that stopped half-way, if at all
    if (ops.link(names.source.c_str(), names.linkName.c_str()) < 0)
        return errorOr(EIO);
    return 0;
}

// The new backup as a flushed copy under a fresh temporary name (returned in tempName); 0 or the errno.
int copyBackup(const BackupNames& names, std::string& tempName) {
    const pc::files::FileOps& ops = pc::files::fileOps();
    std::vector<uint8_t> content;
    if (pc::files::readFile(names.source.c_str(), MaximumFileBytesRead, content) !=
        pc::files::FileResult::Ok) {
        return pc::files::lastError() != 0 ? pc::files::lastError() : EIO;
    }
    tempName = names.copyPattern;
    const int fd = ops.openTemp(tempName.data());
    if (fd < 0) {
        tempName.clear();
        return errorOr(EIO);
    }
    int error = 0;
    struct stat info {};
    if (::stat(names.source.c_str(), &info) == 0 && ops.setMode(fd, info.st_mode & 07777) < 0)
        error = errorOr(EIO);
    size_t done = 0;
    int interrupts = 0;
    while (error == 0 && done < content.size()) {
        const ssize_t n = ops.write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR && ++interrupts < MaximumInterrupts)
            continue;
        if (n <= 0 || static_cast<size_t>(n) > content.size() - done) {
            error = n < 0 ? errorOr(EIO) : (n == 0 ? ENOSPC : EIO);
            break;
        }
        done += static_cast<size_t>(n);
    }
    interrupts = 0;
    while (error == 0 && ops.fsync(fd) < 0) {
        if (errno == EINTR && ++interrupts < MaximumInterrupts)
            continue;
        error = errorOr(EIO);
    }
    if (ops.close(fd) < 0 && errno != EINTR && error == 0)
        error = errorOr(EIO);
    return error;
}

// Keeps the file now on disk as backupFile; 0 when it was kept or there was nothing to keep, else the
// errno of the step that failed (the old backup is then as it was, or the new one is already whole).
int keepBackup(const std::string& recordsFile, const std::string& backupFile) {
    struct stat info {};
    if (::stat(recordsFile.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errorOr(EIO);
    if (!S_ISREG(info.st_mode))
        return 0;  // a device or pipe under the name has no content to keep
    // A file made read-only is never replaced, so the save leaves it as it is; the backup the last
    // save kept stays too.
    const bool noWriteBits = (info.st_mode & 0222) == 0;
    if (noWriteBits || (::access(recordsFile.c_str(), W_OK) != 0 && errno == EACCES))
        return 0;
    const pc::files::FileOps& ops = pc::files::fileOps();
    const BackupNames names = backupNamesFor(recordsFile, backupFile);

    std::string tempName;
    int error = linkBackup(names);
    if (error == 0) {
        tempName = names.linkName;
    } else {
        error = copyBackup(names, tempName);
    }
    if (error == 0 && ops.rename(tempName.c_str(), backupFile.c_str()) < 0)
        error = errorOr(EIO);
    // A rename between two names of one file does nothing: the temporary name is removed either way.
    if (!tempName.empty()) {
        const int saved = errno;
        ops.unlink(tempName.c_str());
        errno = saved;
    }
    if (error != 0)
        return error;
    int interrupts = 0;
    while (ops.fsyncDirectory(names.directory.c_str()) < 0) {
        if (errno == EINTR && ++interrupts < MaximumInterrupts)
            continue;
        return errorOr(EIO);
    }
    return 0;
}

}  // namespace

void encodeRecords(const StudentRecord (&records)[StudentSlotCount], uint8_t (&image)[RecordsImageBytes]) {
    for (int slot = 0; slot < StudentSlotCount; ++slot)
        encodeRecord(records[slot], image + slot * StudentRecordBytes);
}

void decodeRecords(const uint8_t (&image)[RecordsImageBytes], StudentRecord (&records)[StudentSlotCount]) {
    for (int slot = 0; slot < StudentSlotCount; ++slot)
        decodeRecord(image + slot * StudentRecordBytes, records[slot]);
}

bool loadRecords() {
    std::vector<uint8_t> file;
    setLastRecordsFailure(RecordsFailure{});
    // A FIFO, device or socket would read as an empty file (three free places) and the first save
    // would put a regular file in its place.
    struct stat info {};
    if (::stat(recordsPath(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        RecordsFailure failure;
        failure.error = EINVAL;
        failure.fileType = static_cast<unsigned>(info.st_mode & S_IFMT);
        setLastRecordsFailure(failure);
        traceRecords("load", false);
        return false;
    }
    if (pc::files::readFile(recordsPath(), MaximumFileBytesRead, file) != pc::files::FileResult::Ok) {
        // A file that opened but could not be read leaves the records untouched as well: running on
        // with half an image and saving it later would destroy the rest.
        setLastRecordsFailure(RecordsFailure{pc::files::lastError(), false});
        traceRecords("load", false);
        return false;
    }
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    const Translated read = translateFromFile(file, image);
    decodeRecords(image, state.records);
    traceRecords("load", true);
    warnAboutRecordsSize(file.size(), read.fileBytes, read.imageBytes, file.size() == MaximumFileBytesRead);
    warnAboutControlBytes(state.records);
    return true;
}

bool readRecordsImage(const char* path, uint8_t (&image)[RecordsImageBytes], RecordsRead* read) {
    std::vector<uint8_t> file;
    if (pc::files::readFile(path, MaximumFileBytesRead, file) != pc::files::FileResult::Ok)
        return false;
    const Translated translated = translateFromFile(file, image);
    if (read != nullptr)
        *read = RecordsRead{file.size(), translated.fileBytes, translated.imageBytes,
                            file.size() == MaximumFileBytesRead};
    return true;
}

std::string backupPathFor(const char* path) {
    std::string backup = path == nullptr ? "" : path;
    const size_t slash = backup.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = backup.rfind('.');
    // A dot that starts the name (".recs") or stands in a directory's name is no extension.
    if (dot != std::string::npos && dot > nameStart)
        backup.resize(dot);
    return backup + ".BAK";
}

int removeLeftoverSaveFiles() {
    const pc::files::TemporaryNames save = pc::files::temporaryNamesFor(recordsPath());
    int removed = pc::files::removeTemporaryFiles(save.directory, save.prefix, {});
    const std::string backup = backupPathFor(recordsPath());
    if (backup != recordsPath()) {
        const BackupNames names = backupNamesFor(recordsPath(), backup);
        const auto nameIn = [&](const std::string& path) {
            return path.substr(names.directory == "/" ? 1 : names.directory.size() + 1);
        };
        std::string copyPrefix = nameIn(names.copyPattern);
        copyPrefix.resize(copyPrefix.size() - 6);  // "XXXXXX"
        removed += pc::files::removeTemporaryFiles(names.directory, copyPrefix, {nameIn(names.linkName)});
    }
    return removed;
}

bool saveRecords() {
    const std::string backup = backupPathFor(recordsPath());
    int backupError = 0;
    if (backup != recordsPath()) {
        backupError = keepBackup(recordsPath(), backup);
        traceRecords("backup", backupError == 0);
    }
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    std::vector<uint8_t> file = translateToFile(image);
    const pc::files::FileResult result =
        pc::files::writeFileSafely(recordsPath(), file.data(), file.size(), pc::files::WriteMode::Replace);
    const bool ok = result == pc::files::FileResult::Ok;
    RecordsFailure failure;
    if (!ok) {
        failure.error = pc::files::lastError();
        failure.readOnly = result == pc::files::FileResult::ReadOnly;
        failure.written = pc::files::lastWriteLanded();
    }
    setLastRecordsFailure(failure);
    // Said once the save's outcome is known, so that it never claims a save that then failed.
    if (backupError != 0)
        reportBackupFailure(backup.c_str(), backupError, ok);
    traceRecords("save", ok);
    if (ok && pc::files::lastInPlaceReason() != 0)
        reportInPlaceSave(pc::files::lastInPlaceReason());
    return ok;
}

void resetStudentRecord(int slot) {
    if (slot < 0 || slot >= StudentSlotCount)
        return;
    resetRecord(state.records[slot]);
}

const char* writeNewRecordsFileIfMissing(const char* path) {
    struct stat info {};
    if (path != nullptr && ::lstat(path, &info) == 0)
        return nullptr;
    const char* message = writeNewRecordsFile(path);
    // Made by someone else meanwhile: just as good.
    return pc::files::lastError() == EEXIST ? nullptr : message;
}

const char* writeNewRecordsFile(const char* path) {
    static char message[512] = {};
    if (path == nullptr || *path == '\0')
        return "No file name given for the new records file.";
    StudentRecord records[StudentSlotCount];
    for (StudentRecord& record : records) resetRecord(record);
    uint8_t image[RecordsImageBytes];
    encodeRecords(records, image);
    std::vector<uint8_t> file = translateToFile(image);
    switch (pc::files::writeFileSafely(path, file.data(), file.size(), pc::files::WriteMode::CreateNew)) {
        case pc::files::FileResult::Ok:
            return nullptr;
        case pc::files::FileResult::Exists:
            std::snprintf(message, sizeof message, "%s already exists; it was left as it is.", path);
            return message;
        default:
            std::snprintf(message, sizeof message, "Cannot write %s: %s.", path,
                          std::strerror(pc::files::lastError()));
            return message;
    }
}
