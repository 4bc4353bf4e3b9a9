// The records file at the start of a run and around its saves: a lock another holder has refuses the
// run in words; the start removes what killed saves left and nothing else; the report neither waits
// for the lock nor reads half a save; names that are no records file are refused; and the messages
// say what happened to the file.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "model/records_lock.h"
#include "platform/files.h"
#include "program/startup.h"
#include "report/report_files.h"
#include "support/files.h"
#include "support/records_directory.h"
#include "support/session.h"

namespace {

using testing_support::Bytes;
using testing_support::readBytes;
using testing_support::SessionResult;

const char* const AnnSignsUpAndLeaves = "<Space> \"Ann\" <Enter> \"Lee\" <Enter> y <Esc> y\n";
// The same, with a key for the message of a failed save.
const std::string AnnSignsUpAndSaveFails = std::string(AnnSignsUpAndLeaves) + "x\n";

Bytes startingFile() {
    resetProgramState();
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    resetProgramState();
    Bytes file;
    for (uint8_t byte : image) {
        if (byte == 0x0A)
            file.push_back(0x0D);
        file.push_back(byte);
    }
    return file;
}

bool drew(const SessionResult& result, const std::string& text) {
    const std::vector<std::string> texts = testing_support::textsDrawn(result);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool traced(const SessionResult& result, const std::string& op, int ok) {
    for (const testing_support::TraceEvent& event : testing_support::eventsOf(result, "records")) {
        if (event.text.at("op") == op && event.number.at("ok") == ok)
            return true;
    }
    return false;
}

class RecordsAtTheStart : public testing_support::RecordsDirectoryTest {
protected:
    void SetUp() override {
        RecordsDirectoryTest::SetUp();
        starting = startingFile();
        testing_support::writeBytes(path, starting);
    }

    // A run of the tutor with its standard error.
    SessionResult run(const std::string& keys, std::string& errors) {
        resetProgramState();
        testing::internal::CaptureStderr();
        SessionResult result = testing_support::runSession(keys, runProgram);
        errors = testing::internal::GetCapturedStderr();
        return result;
    }

    std::vector<std::string> sortedEntries() {
        std::vector<std::string> entries = testing_support::directoryEntries(directory);
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    Bytes starting;
};

TEST_F(RecordsAtTheStart, RecordsInUseAreRefusedOnTheScreenAndOnStandardErrorBeforeTheLoad) {
    // Another holder of the lock file, as a second window would find it.
    pc::files::FileLock other;
    pc::files::LockHolder holder;
    ASSERT_EQ(pc::files::lockLockFile((directory + "/.TW12RECS.DAT.lock").c_str(), 0644, other, holder),
              pc::files::LockResult::Locked);

    std::string errors;
    const SessionResult refused = run(AnnSignsUpAndLeaves, errors);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(drew(refused, "These records are in use by another Tallywhirl window."));
    EXPECT_TRUE(traced(refused, "lock", 0));
    EXPECT_TRUE(testing_support::eventsOf(refused, "records").size() == 1u) << "no load, no save";
    EXPECT_NE(errors.find("tallywhirl: the records file " + path +
                          " is in use by another Tallywhirl (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << errors;
    EXPECT_EQ(readBytes(path), starting);

    // Without a key the message stays 10 seconds, then the run ends.
    const SessionResult waited = run("<wait 60000> x", errors);
    EXPECT_EQ(waited.status, 1);
    EXPECT_GE(waited.endMs, 10000);
    EXPECT_LT(waited.endMs, 11000);

    // The same file through a symbolic link is the same records: the lock is the target's.
    const std::string alias = directory + "/alias.DAT";
    ASSERT_EQ(::symlink("TW12RECS.DAT", alias.c_str()), 0);
    setRecordsPath(alias.c_str());
    EXPECT_EQ(run(AnnSignsUpAndLeaves, errors).status, 1);
    EXPECT_NE(errors.find("is in use by another Tallywhirl"), std::string::npos) << errors;
    setRecordsPath(path.c_str());
    ::unlink(alias.c_str());

    // Let go, the same keys sign Ann up and save her.
    pc::files::unlockFile(other);
    const SessionResult next = run(AnnSignsUpAndLeaves, errors);
    EXPECT_EQ(next.status, 0);
    EXPECT_NE(readBytes(path), starting);
    EXPECT_EQ(sortedEntries(), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
}

TEST_F(RecordsAtTheStart, ALockOnAFileItselfIsHeldAgainstASecondOpenAndLetGo) {
    pc::files::FileLock first;
    pc::files::FileLock second;
    pc::files::LockHolder holder;
    ASSERT_EQ(pc::files::lockExistingFile(path.c_str(), first, holder), pc::files::LockResult::Locked);
    // Reading the file (another descriptor opened and closed) keeps the lock.
    std::vector<uint8_t> content;
    ASSERT_EQ(pc::files::readFile(path.c_str(), 4096, content), pc::files::FileResult::Ok);
    EXPECT_EQ(pc::files::lockExistingFile(path.c_str(), second, holder), pc::files::LockResult::Held);
    pc::files::unlockFile(first);
    EXPECT_EQ(pc::files::lockExistingFile(path.c_str(), second, holder), pc::files::LockResult::Locked);
    pc::files::unlockFile(second);
    EXPECT_EQ(readBytes(path), starting);
}

TEST_F(RecordsAtTheStart, TheStartRemovesTheTemporaryFilesOfKilledSavesAndNothingElse) {
    const std::vector<std::string> leftovers = {".TW12RECS.DAT.a1B2c3", ".TW12RECS.BAK.Zz9Yy8",
                                                ".TW12RECS.BAK.link"};
    const std::vector<std::string> others = {
        ".TW12RECS.DAT.a1B2c",    // five places
        ".TW12RECS.DAT.a1B2c3d",  // seven
        ".TW12RECS.DAT.a1-2c3",   // not a letter or digit
        "TW12RECS.DAT.a1B2c3",    // no leading dot
        ".OTHER.DAT.a1B2c3",      // another file's
        ".TW12RECS.DAT.lnk123",   // a symbolic link, below
        ".TW12RECS.DAT.dir123",   // a directory, below
        "notes.txt",
    };
    for (const std::string& name : leftovers) testing_support::writeBytes(directory + "/" + name, {'x'});
    for (const std::string& name : others) {
        if (name == ".TW12RECS.DAT.lnk123") {
            ASSERT_EQ(::symlink("notes.txt", (directory + "/" + name).c_str()), 0);
        } else if (name == ".TW12RECS.DAT.dir123") {
            ASSERT_EQ(::mkdir((directory + "/" + name).c_str(), 0755), 0);
        } else {
            testing_support::writeBytes(directory + "/" + name, {'y'});
        }
    }
    std::string errors;
    const SessionResult result = run("", errors);  // ends at the title for want of keys
    EXPECT_EQ(result.status, 3);
    std::vector<std::string> expected = others;
    expected.push_back("TW12RECS.DAT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedEntries(), expected);
    EXPECT_EQ(readBytes(path), starting);
}

// A folder that takes no new files (where saves write the file in place) gets the lock on the records
// file itself: as the owner of a folder without write permission, or, under root, as another user.
constexpr int CannotRefuse = 78;

int lockInARefusingFolder(const std::string& directory, const std::string& file) {
    if (geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        if (chown(file.c_str(), Nobody, Nobody) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            return CannotRefuse;
    } else if (chmod(directory.c_str(), 0555) != 0) {
        return CannotRefuse;
    }
    if (lockRecords() != RecordsLock::Locked)
        return 20;
    if (testing_support::directoryEntries(directory) != std::vector<std::string>{"TW12RECS.DAT"})
        return 21;  // no lock file could be made
    pc::files::FileLock second;
    pc::files::LockHolder holder;
    if (pc::files::lockExistingFile(file.c_str(), second, holder) != pc::files::LockResult::Held)
        return 22;
    unlockRecords();
    if (pc::files::lockExistingFile(file.c_str(), second, holder) != pc::files::LockResult::Locked)
        return 23;
    return 0;
}

TEST_F(RecordsAtTheStart, AFolderThatTakesNoNewFilesGetsTheRecordsFileItselfLocked) {
    ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(lockInARefusingFolder(directory, path));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(directory.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == CannotRefuse)
        GTEST_SKIP() << "cannot make a folder that refuses new files here (no other user to become)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check " << WEXITSTATUS(status);
    EXPECT_EQ(readBytes(path), starting);
}

// The report reads the records file at any moment of a save: before the save's rename it finds the old
// file whole, after it the new one; and it never waits for the lock the tutor holds.
const std::string* reportRecords = nullptr;
std::vector<std::string> reportsDuringTheSave;

std::string reportCsv(const std::string& records) {
    std::string message;
    const std::string out = records.substr(0, records.rfind('/')) + "/out";
    ::mkdir(out.c_str(), 0755);
    ReportInput input;
    input.date = ReportDate{2026, 1, 2};
    if (!readReportInput({records}, input, message) || !writeReportFiles(input, out, message))
        return "failed: " + message;
    std::ifstream csv(out + "/tallywhirl-report.csv");
    std::stringstream text;
    text << csv.rdbuf();
    return text.str();
}

int renameWithReports(const char* from, const char* to) {
    const bool records = reportRecords != nullptr && *reportRecords == to;
    if (records)
        reportsDuringTheSave.push_back(reportCsv(*reportRecords));
    const int result = pc::files::systemFileOps().rename(from, to);
    if (records)
        reportsDuringTheSave.push_back(reportCsv(*reportRecords));
    return result;
}

TEST_F(RecordsAtTheStart, TheReportDuringASaveReadsTheOldOrTheNewFileWholeAndNeverWaits) {
    reportRecords = &path;
    reportsDuringTheSave.clear();
    pc::files::fileOps().rename = renameWithReports;
    std::string errors;
    const SessionResult result = run(AnnSignsUpAndLeaves, errors);
    reportRecords = nullptr;
    EXPECT_EQ(result.status, 0);
    ASSERT_EQ(reportsDuringTheSave.size(), 2u);  // the save's rename (the backup's is another name)
    EXPECT_EQ(reportsDuringTheSave[0].find("Ann"), std::string::npos) << reportsDuringTheSave[0];
    EXPECT_EQ(reportsDuringTheSave[0].rfind("first name", 0), 0u) << reportsDuringTheSave[0];
    EXPECT_NE(reportsDuringTheSave[1].find("Ann,Lee,Counting"), std::string::npos) << reportsDuringTheSave[1];
}

TEST_F(RecordsAtTheStart, NamesThatAreNoRecordsFileAreRefusedAndLeftAsTheyAre) {
    struct Case {
        const char* what;
        std::string words;
    };
    for (const Case& c : {Case{"fifo", "it is a FIFO (named pipe)"},
                          Case{"device", "it is a character device"}, Case{"socket", "it is a socket"}}) {
        SCOPED_TRACE(c.what);
        ::unlink(path.c_str());
        int socketFd = -1;
        if (std::strcmp(c.what, "fifo") == 0) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else if (std::strcmp(c.what, "device") == 0) {
            ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
        } else {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(path.size(), sizeof address.sun_path);
            std::strcpy(address.sun_path, path.c_str());
            ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::string errors;
        const SessionResult result = run(AnnSignsUpAndLeaves, errors);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(drew(result, "Cannot open records file..."));
        EXPECT_NE(errors.find("cannot open the records file " + path + ": " + c.words), std::string::npos)
            << errors;
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (socketFd >= 0)
            ::close(socketFd);
        ::unlink(path.c_str());
        EXPECT_EQ(sortedEntries(), std::vector<std::string>{});
    }
}

TEST_F(RecordsAtTheStart, ADanglingLinkGetsAdviceThatWorks) {
    ::unlink(path.c_str());
    ASSERT_EQ(::symlink("class/TW12RECS.DAT", path.c_str()), 0);  // relative to the link's folder
    ASSERT_EQ(::mkdir((directory + "/class").c_str(), 0755), 0);
    std::string errors;
    EXPECT_EQ(run(AnnSignsUpAndLeaves, errors).status, 1);
    const std::string target = directory + "/class/TW12RECS.DAT";
    const std::string advice = "run: tallywhirl --new-records " + target + "\n";
    ASSERT_NE(errors.find("is a symbolic link to " + target + ", which does not exist"), std::string::npos)
        << errors;
    ASSERT_NE(errors.find(advice), std::string::npos) << errors;
    // Following it: the file the link names is made, and the tutor starts on the link.
    EXPECT_EQ(writeNewRecordsFile(target.c_str()), nullptr);
    EXPECT_EQ(run(AnnSignsUpAndLeaves, errors).status, 0) << errors;

    // A link into a folder that is not there: the link must go first.
    ::unlink(path.c_str());
    ASSERT_EQ(::symlink((directory + "/gone/TW12RECS.DAT").c_str(), path.c_str()), 0);
    EXPECT_EQ(run(AnnSignsUpAndLeaves, errors).status, 1);
    EXPECT_NE(
        errors.find("remove the link (rm " + path + "), then run: tallywhirl --new-records " + path + "\n"),
        std::string::npos)
        << errors;
    ::unlink(path.c_str());
    EXPECT_EQ(writeNewRecordsFile(path.c_str()), nullptr);
}

// ---- What the messages say about a save ------------------------------------------------------------

int failWithEio(const char*) {
    errno = EIO;
    return -1;
}
int failTempWithEio(char*) {
    errno = EIO;
    return -1;
}
int failLinkWithEio(const char*, const char*) {
    errno = EIO;
    return -1;
}

TEST_F(RecordsAtTheStart, AWrittenSaveWhoseFolderFlushFailedSaysItMayNotSurviveAPowerCut) {
    pc::files::fileOps().fsyncDirectory = failWithEio;
    std::string errors;
    const SessionResult result = run(AnnSignsUpAndSaveFails, errors);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(readBytes(path), starting);  // Ann is in the file
    EXPECT_NE(errors.find("the records were written, but the disk did not confirm"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("may not survive a power cut"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("not saved"), std::string::npos) << errors;
}

TEST_F(RecordsAtTheStart, AFailedBackupBeforeAFailedSaveNeverClaimsTheRecordsSaved) {
    pc::files::fileOps().openTemp = failTempWithEio;
    pc::files::fileOps().link = failLinkWithEio;
    std::string errors;
    const SessionResult result = run(AnnSignsUpAndSaveFails, errors);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(readBytes(path), starting);
    EXPECT_NE(errors.find("Could not keep " + path + " as the backup"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("saved all the same"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the changes of this run are not saved"), std::string::npos) << errors;

    // A failed backup before a save that works still says the records are saved.
    pc::files::fileOps() = pc::files::systemFileOps();
    pc::files::fileOps().link = failLinkWithEio;
    pc::files::fileOps().openTemp = [](char* pattern) {
        // The backup's copy fails, the save's own temporary file does not.
        if (std::strstr(pattern, ".TW12RECS.BAK.") != nullptr) {
            errno = EIO;
            return -1;
        }
        return pc::files::systemFileOps().openTemp(pattern);
    };
    EXPECT_EQ(run(AnnSignsUpAndLeaves, errors).status, 0);
    EXPECT_NE(errors.find("The records are saved all the same."), std::string::npos) << errors;
}

}  // namespace
