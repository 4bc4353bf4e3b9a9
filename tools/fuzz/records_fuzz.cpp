// Fuzz target: any bytes as the records file. The file layer runs on an in-memory file, so each input
// goes through the bounded read, the line-end translation, the decoding, a crash-safe save and a second
// load. Checked: the load gives the image an independent reading of the file gives, every name and
// word ends inside its field once copied, the save writes the stored form of that image, and the saved
// file loads back to the same image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "support/records_oracle.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int ReadFd = 100;
constexpr int TempFd = 101;

struct MemoryDisk {
    Bytes file;  // the records file
    size_t readAt = 0;
    Bytes temp;             // the temporary file of a save in progress
    size_t chunkBytes = 0;  // >0: writes and reads go this many bytes at a time (short transfers)
};

MemoryDisk disk;

// The log of the run: standard error as it was at the start. The loader warns on stderr about every
// odd file, and nearly every input is one (gigabytes of warnings in an hour of fuzzing), so stdio's
// stderr is pointed at /dev/null (glibc lets a program set it) and the run's log keeps only this
// harness's failures, libFuzzer's lines and the sanitizers' reports, which write to descriptor 2.
FILE* const RunLog = stderr;

void quietenTheLoader() {
    static FILE* const Quiet = std::fopen("/dev/null", "w");
    if (Quiet != nullptr)
        stderr = Quiet;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(RunLog, "records fuzz: %s\n", what);
    std::abort();
}

int memOpenTemp(char* pathTemplate) {
    const size_t length = std::strlen(pathTemplate);
    if (length >= 6)
        std::memcpy(pathTemplate + length - 6, "fuzz00", 6);
    disk.temp.clear();
    return TempFd;
}
int memOpenRead(const char*) {
    disk.readAt = 0;
    return ReadFd;
}
ssize_t memRead(int fd, void* data, size_t bytes) {
    if (fd != ReadFd)
        fail("read from the wrong descriptor");
    size_t n = std::min(bytes, disk.file.size() - disk.readAt);
    if (disk.chunkBytes > 0)
        n = std::min(n, disk.chunkBytes);
    // An empty file has no bytes to point at (its data() may be null, which memcpy must never get).
    if (n == 0)
        return 0;
    std::memcpy(data, disk.file.data() + disk.readAt, n);
    disk.readAt += n;
    return static_cast<ssize_t>(n);
}
ssize_t memWrite(int fd, const void* data, size_t bytes) {
    if (fd != TempFd)
        fail("write to the wrong descriptor");
    size_t n = bytes;
    if (disk.chunkBytes > 0)
        n = std::min(n, disk.chunkBytes);
    const auto* p = static_cast<const uint8_t*>(data);
    disk.temp.insert(disk.temp.end(), p, p + n);
    return static_cast<ssize_t>(n);
}
int memSetMode(int, mode_t) {
    return 0;
}
int memFsync(int) {
    return 0;
}
int memClose(int) {
    return 0;
}
int memRename(const char*, const char*) {
    disk.file = disk.temp;
    return 0;
}
int memLink(const char*, const char*) {
    return -1;
}
int memUnlink(const char*) {
    return 0;
}
int memFsyncDirectory(const char*) {
    return 0;
}

Bytes imageOfState() {
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    return Bytes(image, image + RecordsImageBytes);
}

// The reading of a file as the oracle has it; bytes the file does not supply stay zero.
Bytes expectedImage(const Bytes& file) {
    return records_oracle::imageReadFrom(file, Bytes(RecordsImageBytes, 0));
}

Bytes storedForm(const Bytes& image) {
    return records_oracle::storedFileOf(image);
}

void checkFieldsCopyBounded(const StudentRecord& record) {
    char name[NameFieldBytes + 8];
    std::memset(name, 0x55, sizeof name);
    copyField(name, NameFieldBytes, record.firstName, NameFieldBytes);
    if (std::strlen(name) > NameFieldBytes - 1 || name[NameFieldBytes] != 0x55)
        fail("first name copy");
    copyField(name, NameFieldBytes, record.lastName, NameFieldBytes);
    if (std::strlen(name) > NameFieldBytes - 1 || name[NameFieldBytes] != 0x55)
        fail("last name copy");
    for (const auto& problemName : record.problemNames) {
        if (fieldLength(problemName, ProblemNameBytes) > ProblemNameBytes)
            fail("problem name length");
    }
    for (const auto& words : record.encouragingWords) {
        if (fieldLength(words, EncouragingWordBytes) > EncouragingWordBytes)
            fail("word length");
    }
}

void installMemoryDisk() {
    pc::files::FileOps& ops = pc::files::fileOps();
    ops.openTemp = memOpenTemp;
    ops.openRead = memOpenRead;
    ops.read = memRead;
    ops.write = memWrite;
    ops.setMode = memSetMode;
    ops.fsync = memFsync;
    ops.close = memClose;
    ops.rename = memRename;
    ops.link = memLink;
    ops.unlink = memUnlink;
    ops.fsyncDirectory = memFsyncDirectory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietenTheLoader();
    installMemoryDisk();
    setRecordsPath("/fuzz/TW12RECS.DAT");
    // The first byte picks whole or short transfers; the rest is the file.
    if (size == 0)
        return 0;
    disk.chunkBytes = data[0] % 4 == 0 ? 1 + data[0] / 4 : 0;
    disk.file.assign(data + 1, data + size);
    const Bytes file = disk.file;

    resetProgramState();
    if (!loadRecords())
        fail("load");
    const Bytes loaded = imageOfState();
    if (loaded != expectedImage(file))
        fail("image read");
    for (const StudentRecord& record : state.records) checkFieldsCopyBounded(record);

    if (!saveRecords())
        fail("save");
    if (disk.file != storedForm(loaded))
        fail("stored form");

    resetProgramState();
    if (!loadRecords())
        fail("second load");
    if (imageOfState() != loaded)
        fail("round trip");
    return 0;
}
