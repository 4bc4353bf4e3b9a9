// The file layer: a save that fails at any step leaves the old file whole, interrupted and short
// calls are carried through, device errors go to the critical-error handler, and a full disk is a
// clean failure.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/pc.h"
#include "support/files.h"

namespace {

using pc::files::FileResult;
using pc::files::WriteMode;
using testing_support::Bytes;
using testing_support::directoryEntries;
using testing_support::readBytes;
using testing_support::writeBytes;

// Byte i is seed + 13 * i, cut to eight bits, so pattern(3, 1) is 1, 14, 27. Patterns whose seeds
// differ modulo 256 disagree at every shared position, so a file mixed from old and new bytes
// matches neither.
Bytes pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13);
    return bytes;
}

// ---- Fault injection through the seam -------------------------------------------------------------

enum class Step {
    // The enumerators before Count are indexes into Injection::calls. Count has to stay last: it
    // gives that array its size and, as a Fault's step, matches no real call.
    OpenTemp,
    SetMode,
    Write,
    Fsync,
    Close,
    Rename,
    Link,
    FsyncDirectory,
    OpenRead,
    Read,
    OpenWrite,
    Truncate,
    Count
};

// The tests fill this by position, as in {Step::Write, 4, EFBIG, 1, 700}, so the order of the
// fields matters: a field put in the middle would shift the values of the cases.
struct Fault {
    Step step = Step::Count;     // Count: no fault
    int onCall = 1;              // the first call of the step that fails (1-based)
    int error = 0;               // errno of the failing calls
    int failingCalls = 1;        // how many calls in a row fail (a large number: every one)
    size_t shortWriteBytes = 0;  // Write: calls before onCall write at most this much (0: as asked)
};

// The plan for one run together with what was observed. Assigning Injection{} clears the counters
// as well as the fault, which makes the next call of each step number 1 again.
struct Injection {
    Fault fault;
    int calls[static_cast<int>(Step::Count)] = {};
    // Whole-file checks made before every step of a write.
    std::string watchedPath;
    Bytes oldContent;
    Bytes newContent;
    int watchedStates = 0;  // checks made
    int brokenStates = 0;   // checks that found neither the complete old nor the complete new content
};

// The replacement operations capture nothing, so they find their plan and their counters through
// this one global. A forked child changes its own copy, and the parent does not see those counts.
Injection injection;

// Counts the call and says whether it is to fail (errno set).
bool failsNow(Step step) {
    // An empty path turns the watch off. The look at the file comes before the step runs, so it
    // sees the state the previous step left behind. readBytes must not go through fileOps, or this
    // check would call itself without end.
    if (!injection.watchedPath.empty()) {
        ++injection.watchedStates;
        const Bytes now = readBytes(injection.watchedPath);
        if (now != injection.oldContent && now != injection.newContent)
            ++injection.brokenStates;
    }
    // The increment comes first, so calls are numbered from 1. With onCall 3 and failingCalls 4,
    // calls 3 to 6 fail and call 7 goes through.
    const int call = ++injection.calls[static_cast<int>(step)];
    const Fault& f = injection.fault;
    if (f.step == step && call >= f.onCall && call < f.onCall + f.failingCalls) {
        // Set after the file check above, whose own system calls could otherwise overwrite errno.
        errno = f.error;
        return true;
    }
    return false;
}

// The replacements forward to this table and not to fileOps(), which holds the replacements
// themselves while a test runs.
const pc::files::FileOps& real() {
    return pc::files::systemFileOps();
}

// Starts from a copy of the system table and wraps its operations, so each call is first counted
// by failsNow and then either refused or passed to the real operation. A refused call does not
// touch the file system, close excepted.
pc::files::FileOps faultyOps() {
    pc::files::FileOps ops = real();
    ops.openTemp = [](char* t) { return failsNow(Step::OpenTemp) ? -1 : real().openTemp(t); };
    ops.setMode = [](int fd, mode_t m) { return failsNow(Step::SetMode) ? -1 : real().setMode(fd, m); };
    ops.write = [](int fd, const void* d, size_t n) -> ssize_t {
        if (failsNow(Step::Write))
            return -1;
        // The limit holds for each write that is let through, also those after the failing calls.
        // With 700, a request for 3000 bytes writes at most 700, and the caller has to come back
        // for the rest.
        const size_t limit = injection.fault.shortWriteBytes;
        return real().write(fd, d, limit != 0 && n > limit ? limit : n);
    };
    ops.fsync = [](int fd) { return failsNow(Step::Fsync) ? -1 : real().fsync(fd); };
    ops.close = [](int fd) {
        // A failing close still releases the descriptor, as on Linux.
        const bool fail = failsNow(Step::Close);
        const int result = real().close(fd);
        // The real close may change errno, so the planned error is set a second time before
        // returning.
        if (fail)
            errno = injection.fault.error;
        return fail ? -1 : result;
    };
    ops.rename = [](const char* a, const char* b) {
        return failsNow(Step::Rename) ? -1 : real().rename(a, b);
    };
    ops.link = [](const char* a, const char* b) { return failsNow(Step::Link) ? -1 : real().link(a, b); };
    ops.fsyncDirectory = [](const char* d) {
        return failsNow(Step::FsyncDirectory) ? -1 : real().fsyncDirectory(d);
    };
    ops.openRead = [](const char* p) { return failsNow(Step::OpenRead) ? -1 : real().openRead(p); };
    ops.openWrite = [](const char* p) { return failsNow(Step::OpenWrite) ? -1 : real().openWrite(p); };
    ops.truncate = [](int fd, off_t n) { return failsNow(Step::Truncate) ? -1 : real().truncate(fd, n); };
    ops.read = [](int fd, void* d, size_t n) -> ssize_t {
        if (failsNow(Step::Read))
            return -1;
        return real().read(fd, d, n > 5 ? 5 : n);  // reads always come back short
    };
    return ops;
}

// The critical-error handler the tests install: counts calls and answers as told.
struct HandlerLog {
    // One entry for each call of the handler, in order, so the size of the list is also the number
    // of calls.
    std::vector<unsigned> words;
    int answer = pc::HardReturn;
};
HandlerLog handlerLog;

// The handler is passed to harderr as a plain function, so both its record and its answer live in
// the global handlerLog. A test sets the answer before it starts the save or the read.
int recordingHandler(unsigned deviceWord) {
    handlerLog.words.push_back(deviceWord);
    return handlerLog.answer;
}

// Gives each test its own directory and a fresh fault plan, and installs the faulty operations and
// the recording handler. Operations, handler, plan and log are global to the process, so SetUp
// resets them and TearDown puts back the system table and removes the handler.
class FilesSafety : public ::testing::Test {
protected:
    void SetUp() override {
        directory = testing_support::makeTempDirectory("tw-files");
        ASSERT_FALSE(directory.empty());
        path = directory + "/TW12RECS.DAT";
        injection = Injection{};
        handlerLog = HandlerLog{};
        pc::files::fileOps() = faultyOps();
        pc::harderr(recordingHandler);
    }
    void TearDown() override {
        pc::files::fileOps() = pc::files::systemFileOps();
        pc::harderr(nullptr);
        // rmdir refuses a directory that still has entries, so leftover files go first.
        for (const std::string& entry : directoryEntries(directory))
            std::remove((directory + "/" + entry).c_str());
        rmdir(directory.c_str());
    }

    // Saves through whatever operations are installed at the moment, so a test sets its fault
    // before calling this.
    FileResult save(const Bytes& content, WriteMode mode = WriteMode::Replace) {
        return pc::files::writeFileSafely(path.c_str(), content.data(), content.size(), mode);
    }

    std::string directory;
    std::string path;
};

// Runs the same save once for each step, with one failure at that step. failsNow compares the file
// with both contents before each step, so a half-written file would be noticed during the save and
// not just at its end.
TEST_F(FilesSafety, AFailureAtAnyStepLeavesTheOldFileWholeAndNoTempBehind) {
    const Bytes oldContent = pattern(1524, 1);
    const Bytes newContent = pattern(3000, 99);
    struct Case {
        const char* name;
        Fault fault;
        bool newInPlace;  // the failure came after the new content was renamed into place
    };
    // Open temp fails with EMFILE because EACCES or EPERM there would switch the save to writing
    // in place. In the case with short writes, three writes of 700 bytes put down 2100 of the 3000
    // before the fourth fails. The directory flush comes after the rename, so there the new
    // content stays although the save reports failure.
    const Case cases[] = {
        {"open temp", {Step::OpenTemp, 1, EMFILE, 1, 0}, false},
        {"set mode", {Step::SetMode, 1, EPERM, 1, 0}, false},
        {"first write", {Step::Write, 1, EBADF, 1, 0}, false},
        {"write after short writes", {Step::Write, 4, EFBIG, 1, 700}, false},
        {"fsync", {Step::Fsync, 1, EBADF, 1, 0}, false},
        {"close", {Step::Close, 1, EBADF, 1, 0}, false},
        {"rename", {Step::Rename, 1, EXDEV, 1, 0}, false},
        {"directory fsync", {Step::FsyncDirectory, 1, EBADF, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, oldContent);
        injection = Injection{};
        injection.fault = c.fault;
        injection.watchedPath = path;
        injection.oldContent = oldContent;
        injection.newContent = newContent;

        EXPECT_EQ(save(newContent), FileResult::Failed);
        EXPECT_EQ(pc::files::lastError(), c.fault.error);
        EXPECT_EQ(readBytes(path), c.newInPlace ? newContent : oldContent);
        EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
        // Without this check, a watch that never ran would also give zero broken states.
        EXPECT_GT(injection.watchedStates, 0);
        EXPECT_EQ(injection.brokenStates, 0);
        // Not a device error: the critical-error handler is not asked.
        EXPECT_TRUE(handlerLog.words.empty());
    }
}

TEST_F(FilesSafety, ShortAndInterruptedCallsAreCarriedThrough) {
    const Bytes oldContent = pattern(1524, 1);
    const Bytes newContent = pattern(2000, 42);
    writeBytes(path, oldContent);
    injection.fault = Fault{Step::Write, 3, EINTR, 4, 64};  // 64-byte writes, four interrupted in a row
    injection.watchedPath = path;
    injection.oldContent = oldContent;
    injection.newContent = newContent;
    ASSERT_EQ(save(newContent), FileResult::Ok);
    EXPECT_EQ(readBytes(path), newContent);
    // At 64 bytes a write, 2000 bytes take at least 32 writes, and the four interrupted calls come
    // on top. The integer division gives 31 + 4 = 35 as the lower bound.
    EXPECT_GE(injection.calls[static_cast<int>(Step::Write)], 2000 / 64 + 4);
    EXPECT_EQ(injection.brokenStates, 0);
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});

    injection = Injection{};
    // The first two flushes are interrupted and the third goes through. No path is watched in this
    // second run.
    injection.fault = Fault{Step::Fsync, 1, EINTR, 2, 0};
    ASSERT_EQ(save(oldContent), FileResult::Ok);
    EXPECT_EQ(readBytes(path), oldContent);
}

TEST_F(FilesSafety, EndlessFailuresEndInsteadOfHanging) {
    writeBytes(path, pattern(100, 3));
    struct Case {
        const char* name;
        Fault fault;
    };
    // 1 << 30 failing calls outlast any save, and added to onCall the sum still fits an int, so
    // the window test in failsNow does not overflow.
    const Case cases[] = {
        {"interrupted for ever", {Step::Write, 1, EINTR, 1 << 30, 0}},
        {"fsync interrupted for ever", {Step::Fsync, 1, EINTR, 1 << 30, 0}},
        {"device error for ever", {Step::Write, 1, EIO, 1 << 30, 0}},
    };
    // The handler asks for a retry each time, so the end has to come from the file layer's own
    // bound.
    handlerLog.answer = pc::HardRetry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        injection = Injection{};
        injection.fault = c.fault;
        EXPECT_EQ(save(pattern(5000, 8)), FileResult::Failed);
        EXPECT_EQ(readBytes(path), pattern(100, 3));
        EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
    }
    // Only the device error asked the handler: once per attempt, the retries bounded.
    EXPECT_EQ(handlerLog.words.size(), static_cast<size_t>(pc::files::MaximumHardRetries + 1));
}

TEST_F(FilesSafety, WriteThatMakesNoProgressIsAFullDisk) {
    writeBytes(path, pattern(10, 3));
    // Returns 0 without setting errno, so the ENOSPC expected below has to come from the file
    // layer itself.
    pc::files::fileOps().write = [](int, const void*, size_t) -> ssize_t { return 0; };
    EXPECT_EQ(save(pattern(50, 4)), FileResult::Failed);
    EXPECT_EQ(pc::files::lastError(), ENOSPC);
    EXPECT_EQ(readBytes(path), pattern(10, 3));
    // The handler's default answer is HardReturn, so it is asked once and the save ends.
    EXPECT_EQ(handlerLog.words, (std::vector<unsigned>{0x8000}));
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
}

// Each fault strikes once, so a retry meets a working call and the save succeeds. Ignore does not
// pass for success: after a failed rename the old content is still there and the result is Failed.
TEST_F(FilesSafety, DeviceErrorsGoToTheHandlerAndOnlyRetryRepeats) {
    struct Case {
        const char* name;
        Step step;
        int error;
        int answer;
        FileResult result;
        size_t handlerCalls;
    };
    const Case cases[] = {
        {"full disk, retry", Step::Write, ENOSPC, pc::HardRetry, FileResult::Ok, 1},
        {"I/O error at fsync, retry", Step::Fsync, EIO, pc::HardRetry, FileResult::Ok, 1},
        {"quota at close, return", Step::Close, EDQUOT, pc::HardReturn, FileResult::Failed, 1},
        {"read-only at open, abort", Step::OpenTemp, EROFS, pc::HardAbort, FileResult::Failed, 1},
        {"I/O error at rename, ignore", Step::Rename, EIO, pc::HardIgnore, FileResult::Failed, 1},
        {"directory flush, retry", Step::FsyncDirectory, EIO, pc::HardRetry, FileResult::Ok, 1},
        {"no descriptor left, not a device error", Step::OpenTemp, EMFILE, pc::HardRetry, FileResult::Failed,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, pattern(300, 5));
        injection = Injection{};
        injection.fault = Fault{c.step, 1, c.error, 1, 0};
        handlerLog = HandlerLog{};
        handlerLog.answer = c.answer;
        EXPECT_EQ(save(pattern(600, 6)), c.result);
        EXPECT_EQ(readBytes(path), c.result == FileResult::Ok ? pattern(600, 6) : pattern(300, 5));
        // With handlerCalls 0 this is an empty list, so the EMFILE case must leave the handler
        // alone even though it would have answered retry.
        EXPECT_EQ(handlerLog.words, std::vector<unsigned>(c.handlerCalls, pc::files::DeviceErrorWord));
        EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
    }
    EXPECT_EQ(pc::files::DeviceErrorWord & 0x8000u, 0x8000u);
}

// Three saves to one name: refused while it is taken, failed at the link with the temporary file
// removed again, and then successful because nothing was left in the way.
TEST_F(FilesSafety, CreateNewRefusesATakenNameAndCleansUpAfterAFailedLink) {
    writeBytes(path, {'o', 'l', 'd'});
    EXPECT_EQ(save(pattern(40, 1), WriteMode::CreateNew), FileResult::Exists);
    EXPECT_EQ(readBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});

    std::remove(path.c_str());
    injection = Injection{};
    injection.fault = Fault{Step::Link, 1, EPERM, 1, 0};
    EXPECT_EQ(save(pattern(40, 1), WriteMode::CreateNew), FileResult::Failed);
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{});

    injection = Injection{};
    EXPECT_EQ(save(pattern(40, 1), WriteMode::CreateNew), FileResult::Ok);
    EXPECT_EQ(readBytes(path), pattern(40, 1));
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
}

TEST_F(FilesSafety, ReadTakesShortReadsAndStopsAtItsLimit) {
    const Bytes content = pattern(3000, 7);
    writeBytes(path, content);
    // Starts with bytes in it to show that a read replaces the buffer's content and does not
    // append to it.
    std::vector<uint8_t> data{1, 2, 3};
    // The first read brings 5 bytes, reads 2 to 4 are interrupted, and the rest go through. The
    // counter runs on into the second readFile, which is past the faults and meets none.
    injection.fault = Fault{Step::Read, 2, EINTR, 3, 0};
    ASSERT_EQ(pc::files::readFile(path.c_str(), 1000, data), FileResult::Ok);
    EXPECT_EQ(data, Bytes(content.begin(), content.begin() + 1000));

    ASSERT_EQ(pc::files::readFile(path.c_str(), 5000, data), FileResult::Ok);
    EXPECT_EQ(data, content);

    EXPECT_EQ(pc::files::readFile((directory + "/absent").c_str(), 10, data), FileResult::Missing);
    EXPECT_EQ(pc::files::lastError(), ENOENT);
    EXPECT_TRUE(handlerLog.words.empty());
}

TEST_F(FilesSafety, ReadDeviceErrorAsksTheHandler) {
    writeBytes(path, pattern(30, 7));
    std::vector<uint8_t> data;
    injection.fault = Fault{Step::Read, 2, EIO, 1, 0};
    handlerLog.answer = pc::HardReturn;
    EXPECT_EQ(pc::files::readFile(path.c_str(), 100, data), FileResult::Failed);
    // Five bytes had arrived before the error, yet a failed read hands none of them over.
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(handlerLog.words, (std::vector<unsigned>{0x8000}));

    injection = Injection{};
    injection.fault = Fault{Step::Read, 2, EIO, 1, 0};
    handlerLog = HandlerLog{};
    handlerLog.answer = pc::HardRetry;
    EXPECT_EQ(pc::files::readFile(path.c_str(), 100, data), FileResult::Ok);
    // Exact equality shows that the five bytes read before the error are neither lost nor doubled
    // by the retry.
    EXPECT_EQ(data, pattern(30, 7));
    EXPECT_EQ(handlerLog.words.size(), 1u);
}

// Exit code of a child process whose checks all passed.
constexpr int ChildPassed = 0;

// ---- Files the user protected, directories that refuse new files ----------------------------------

TEST_F(FilesSafety, ReadOnlyFileIsNeverReplaced) {
    const Bytes oldContent = pattern(1524, 3);
    // None of these modes has a write bit. The refusal has to rest on the mode itself, since
    // opening such a file for writing would still succeed for root.
    for (const mode_t mode : {mode_t{0444}, mode_t{0400}, mode_t{0000}}) {
        SCOPED_TRACE(mode);
        writeBytes(path, oldContent);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        injection = Injection{};
        EXPECT_EQ(save(pattern(1600, 4)), FileResult::ReadOnly);
        EXPECT_EQ(pc::files::lastError(), EACCES);
        // Given back before reading, because an ordinary user cannot read a file of mode 0000, and
        // the next round has to write it again.
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(readBytes(path), oldContent);
        EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
        // Nothing was even tried.
        EXPECT_EQ(injection.calls[static_cast<int>(Step::OpenTemp)], 0);
        EXPECT_EQ(injection.calls[static_cast<int>(Step::OpenWrite)], 0);
    }
    // A file with any write bit is written as always.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(save(pattern(1600, 4)), FileResult::Ok);
    EXPECT_EQ(readBytes(path), pattern(1600, 4));
}

TEST_F(FilesSafety, DirectoryThatRefusesNewFilesIsWrittenInPlace) {
    struct Case {
        const char* name;
        int refusal;
        size_t oldBytes;
    };
    // Longer and shorter than the new content: the file ends exactly where the new content does.
    for (const Case& c : {Case{"permission", EACCES, 3000}, Case{"not permitted", EPERM, 10}}) {
        SCOPED_TRACE(c.name);
        writeBytes(path, pattern(c.oldBytes, 1));
        injection = Injection{};
        // 1000 failing calls refuse each further attempt at a temporary name too, not just the
        // first.
        injection.fault = Fault{Step::OpenTemp, 1, c.refusal, 1000, 0};
        EXPECT_EQ(save(pattern(1524, 2)), FileResult::Ok);
        EXPECT_EQ(pc::files::lastInPlaceReason(), c.refusal);
        EXPECT_EQ(readBytes(path), pattern(1524, 2));
        EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
        EXPECT_EQ(injection.calls[static_cast<int>(Step::Fsync)], 1);
    }
    // The crash-safe way leaves no such mark.
    injection = Injection{};
    // The save before this one left a reason, so the 0 below shows that a new save clears it.
    EXPECT_EQ(save(pattern(100, 3)), FileResult::Ok);
    EXPECT_EQ(pc::files::lastInPlaceReason(), 0);
}

TEST_F(FilesSafety, InPlaceWriteFailuresAreFailures) {
    struct Case {
        const char* name;
        Fault inPlaceFault;
    };
    const Case cases[] = {
        {"file refuses writing too", {Step::OpenWrite, 1, EACCES, 1, 0}},
        {"write", {Step::Write, 1, EBADF, 1, 0}},
        {"truncate", {Step::Truncate, 1, EPERM, 1, 0}},
        {"flush", {Step::Fsync, 1, EBADF, 1, 0}},
        {"reading back", {Step::OpenRead, 1, EMFILE, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, pattern(50, 1));
        injection = Injection{};
        // A plan holds a single fault, which the in-place step needs here, so the refused
        // temporary file gets an operation of its own below.
        injection.fault = c.inPlaceFault;
        // The directory refuses every temporary file; the fault above strikes on the in-place path.
        pc::files::fileOps().openTemp = [](char*) {
            errno = EACCES;
            return -1;
        };
        EXPECT_EQ(save(pattern(70, 2)), FileResult::Failed);
        EXPECT_EQ(pc::files::lastError(), c.inPlaceFault.error);
        // The reason is left only by an in-place write that went through, so a failed one reports
        // 0.
        EXPECT_EQ(pc::files::lastInPlaceReason(), 0);
        EXPECT_TRUE(handlerLog.words.empty());
        // Puts back the counted openTemp, which the last part of this test needs for its own
        // fault.
        pc::files::fileOps() = faultyOps();
    }
    // Without a file to write into, a refused directory is simply a failure.
    std::remove(path.c_str());
    injection = Injection{};
    injection.fault = Fault{Step::OpenTemp, 1, EACCES, 1000, 0};
    EXPECT_EQ(save(pattern(70, 2)), FileResult::Failed);
    EXPECT_EQ(pc::files::lastError(), EACCES);
    EXPECT_TRUE(directoryEntries(directory).empty());
}

// A real directory that refuses new files, with a file in it that may be written: as the owner of a
// directory without write permission, or (when the tests run as root, whom permissions do not stop)
// as another user in a child process.
constexpr int ChildCannotDropRoot = 78;
constexpr uid_t NobodyId = 65534;

// Runs in the forked child and reports by exit code: 20 to 24 each name one failed check, and
// ChildCannotDropRoot makes the parent skip the test.
int refusingDirectoryChild(const std::string& directory, const std::string& file) {
    if (geteuid() == 0) {
        // The file is given away while the process is still root. The group changes before the
        // user, because after setuid the process may no longer change its group.
        if (chown(file.c_str(), NobodyId, NobodyId) != 0)
            return ChildCannotDropRoot;
        if (setgid(NobodyId) != 0 || setuid(NobodyId) != 0)
            return ChildCannotDropRoot;
    } else if (chmod(directory.c_str(), 0555) != 0) {
        return ChildCannotDropRoot;
    }
    // The directory really refuses a new file.
    const std::string probe = directory + "/probe";
    const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
        return 20;
    }
    const Bytes fresh = pattern(1530, 8);
    if (pc::files::writeFileSafely(file.c_str(), fresh.data(), fresh.size(), WriteMode::Replace) !=
        FileResult::Ok) {
        return 21;
    }
    if (pc::files::lastInPlaceReason() != EACCES)
        return 22;
    if (readBytes(file) != fresh)
        return 23;
    if (directoryEntries(directory) != std::vector<std::string>{"TW12RECS.DAT"})
        return 24;
    return ChildPassed;
}

TEST_F(FilesSafety, RealDirectoryThatRefusesNewFilesGetsTheFileWrittenInPlace) {
    pc::files::fileOps() = pc::files::systemFileOps();
    writeBytes(path, pattern(1524, 7));
    // Others may enter and list the directory but not write to it, which is what the child needs
    // once it has become another user.
    ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
    // Empties the output buffers before the fork, so the child does not inherit text that could be
    // printed twice.
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(refusingDirectoryChild(directory, path));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Gives the owner write permission back, without which TearDown could not remove the file as
    // an ordinary user.
    chmod(directory.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == ChildCannotDropRoot) {
        GTEST_SKIP() << "cannot make a directory that refuses new files here (no other user to become)";
    }
    EXPECT_EQ(WEXITSTATUS(status), ChildPassed) << "failed check " << WEXITSTATUS(status);
    // Has to match the content that refusingDirectoryChild writes.
    EXPECT_EQ(readBytes(path), pattern(1530, 8));
}

// ---- A real full disk -----------------------------------------------------------------------------

// Child exit codes of the full-disk run.
constexpr int ChildCannotMount = 77;

// Runs in the forked child, in a mount namespace of its own. Codes 10 to 17 each name one failed
// check, and ChildCannotMount makes the parent skip the test.
int fullDiskChild(const std::string& mountPoint) {
    if (unshare(CLONE_NEWNS) != 0)
        return ChildCannotMount;
    // Private propagation keeps the small file system from showing up in the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return ChildCannotMount;
    if (mount("tw-full", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        return ChildCannotMount;

    const std::string file = mountPoint + "/TW12RECS.DAT";
    const Bytes oldContent = pattern(1524, 9);
    writeBytes(file, oldContent);
    if (readBytes(file) != oldContent)
        return 10;
    // Twice the file system's size: the write runs out of room part way.
    const Bytes tooBig = pattern(128 * 1024, 1);
    handlerLog = HandlerLog{};
    handlerLog.answer = pc::HardRetry;
    pc::harderr(recordingHandler);
    if (pc::files::writeFileSafely(file.c_str(), tooBig.data(), tooBig.size(), WriteMode::Replace) !=
        FileResult::Failed) {
        return 11;
    }
    if (pc::files::lastError() != ENOSPC)
        return 12;
    if (readBytes(file) != oldContent)
        return 13;
    if (directoryEntries(mountPoint) != std::vector<std::string>{"TW12RECS.DAT"})
        return 14;
    // The disk stays full, so each retry fails again until the bound is reached: the first attempt
    // plus MaximumHardRetries.
    if (handlerLog.words != std::vector<unsigned>(pc::files::MaximumHardRetries + 1, 0x8000))
        return 15;
    // With room again, the next save goes through.
    const Bytes fits = pattern(4000, 2);
    if (pc::files::writeFileSafely(file.c_str(), fits.data(), fits.size(), WriteMode::Replace) !=
        FileResult::Ok) {
        return 16;
    }
    if (readBytes(file) != fits)
        return 17;
    umount(mountPoint.c_str());
    return ChildPassed;
}

TEST_F(FilesSafety, FullDiskFailsCleanlyOnASmallFileSystem) {
    // The error has to come from the kernel here, so the faulty operations are taken out before
    // the fork.
    pc::files::fileOps() = pc::files::systemFileOps();
    const std::string mountPoint = directory + "/small";
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(fullDiskChild(mountPoint));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The mount existed in the child's namespace only, so the parent sees a plain empty directory.
    // It goes before the checks on the child, which may end the test early.
    rmdir(mountPoint.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == ChildCannotMount) {
        GTEST_SKIP()
            << "cannot mount a small tmpfs in a private mount namespace here (needs root and mounts)";
    }
    EXPECT_EQ(WEXITSTATUS(status), ChildPassed) << "failed check " << WEXITSTATUS(status);
}

}  // namespace
