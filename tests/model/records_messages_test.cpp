// What a grown-up reads on standard error about the records file: why it could not be opened and what
// to do, warnings for files of odd size or with control bytes in the names, and the in-place save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "program/startup.h"
#include "program/startup_fixture.h"
#include "support/files.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

namespace {

using testing_support::Bytes;
using testing_support::readBytes;
using testing_support::runSession;
using testing_support::writeBytes;

// Common ground for the tests on what loading and saving print. A test puts a file at path, loads
// it through loadAndListen, then compares the returned text and the records now in state.
class RecordsMessages : public startup_test::RecordsDirectory {
protected:
    // Loads the file and returns what went to standard error.
    std::string loadAndListen() {
        // Only one stderr capture can be open at a time, so a caller must end its own before
        // calling this. What was printed while the file was being arranged stays out of the
        // result.
        testing::internal::CaptureStderr();
        loaded = loadRecords();
        return testing::internal::GetCapturedStderr();
    }
    // Result of the latest loadAndListen; false until the first call.
    bool loaded = false;
};

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1. The checks
// thereby also require that messages end their lines.
int countLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

// Fails as the system's open does, with errno set before the -1, because the message takes its
// "Permission denied" from errno. Unlike a chmod, this also refuses a superuser.
int refuseReading(const char*) {
    errno = EACCES;
    return -1;
}

TEST_F(RecordsMessages, StartUpSaysWhyTheFileCannotBeOpenedAndWhatToDo) {
    struct Case {
        const char* name;
        void (*arrange)(const std::string& path);
        const char* reason;
        const char* remedy;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "it is missing (No such file or directory)",
         "tallywhirl --new-records "},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); },
         "it is a directory (Is a directory)", "move the directory away, then"},
        {"unreadable", [](const std::string&) { pc::files::fileOps().openRead = refuseReading; },
         "permission denied (Permission denied)", "chmod u+rw "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, a directory included. For the missing file this
        // removal is the whole arrangement, so its arrange does nothing.
        std::filesystem::remove_all(path);
        // Must come before arrange, which may replace openRead for its own case.
        pc::files::fileOps() = pc::files::systemFileOps();
        c.arrange(path);
        testing::internal::CaptureStderr();
        const auto result = runSession("", runProgram);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.status, 1);
        // The screen's words first, then the path with the reason, then the remedy.
        EXPECT_EQ(err.rfind("Cannot open records file...\n", 0), 0u) << err;
        EXPECT_NE(err.find("tallywhirl: cannot open the records file " + path + ": " + c.reason + ".\n"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find(c.remedy), std::string::npos) << err;
        // One line each for the screen's words, the path with its reason, and the remedy.
        EXPECT_EQ(countLines(err), 3) << err;
    }
    // The last case leaves refuseReading in the table, so the system's functions go back in before
    // the test ends.
    pc::files::fileOps() = pc::files::systemFileOps();
}

// The name holds a space and an apostrophe. Inside single quotes a shell needs the quote closed,
// an escaped apostrophe and the quote opened again: Ann's becomes Ann'\''s. The file is never
// created, so start-up fails and prints the remedy.
TEST_F(RecordsMessages, RemedyQuotesAPathThatNeedsIt) {
    const std::string odd = directory + "/Ann's records.dat";
    setRecordsPath(odd.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(runSession("", runProgram).status, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("tallywhirl --new-records '" + directory + "/Ann'\\''s records.dat'"),
              std::string::npos)
        << err;
}

TEST_F(RecordsMessages, FilesOfOddSizeLoadAsBeforeWithAOneLineWarning) {
    writeRecordsFile(startup_test::resetStudents());
    const Bytes whole = readBytes(path);
    struct Case {
        const char* name;
        Bytes content;
        const char* warning;  // nullptr: no warning
    };
    Bytes longer = whole;
    longer.insert(longer.end(), 40, 'x');
    Bytes muchLonger = whole;
    // For this length the expected text stops at "at least ", so the number that follows is left
    // open.
    muchLonger.insert(muchLonger.end(), 5000, 'x');
    const Case cases[] = {
        {"a records image", whole, nullptr},
        {"empty", {}, " is empty; it loads as three free places."},
        {"short", Bytes(whole.begin(), whole.begin() + 100), " is short: 100 bytes, less than the 1524"},
        {"long", longer, " is longer than a records image: 40 bytes after it are ignored"},
        {"much longer", muchLonger, " is longer than a records image: at least "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.content);
        resetProgramState();
        resetDrawingState();
        const std::string err = loadAndListen();
        EXPECT_TRUE(loaded);
        if (c.warning == nullptr) {
            EXPECT_EQ(err, "");
            continue;
        }
        // A match at position 0 means the output starts with this text; the rest of the line is
        // not compared.
        EXPECT_EQ(err.rfind("tallywhirl: warning: " + path + c.warning, 0), 0u) << err;
        EXPECT_EQ(countLines(err), 1) << err;
    }
    // The short file still loads as it always did: what it holds, zero bytes after.
    writeBytes(path, Bytes(whole.begin(), whole.begin() + 100));
    resetProgramState();
    resetDrawingState();
    loadAndListen();
    // 1524 bytes for three records make 508 each, so 100 bytes end inside the first. Its first
    // problem name survives, while the second record is all zero bytes and its level reads 0.
    EXPECT_EQ(state.records[0].problemNames[0], std::string("Susan"));
    EXPECT_EQ(state.records[1].categories[0].level, 0);
}

TEST_F(RecordsMessages, ControlBytesInNamesAreWarnedAboutOnceAndLoadAsTheyAre) {
    startup_test::Students students = startup_test::resetStudents();
    std::strcpy(students.records[0].firstName, "Ann\x1b");
    std::strcpy(students.records[2].problemNames[4], "Ta\x01ryn");
    // Bytes after a name's NUL, and letters of the upper half, are not control bytes.
    std::strcpy(students.records[1].lastName, "M\x81ller");
    // The name above takes six bytes and its NUL is at index 6, so index 10 is past the end of the
    // text.
    students.records[1].lastName[10] = '\x02';
    writeRecordsFile(students);
    const std::string err = loadAndListen();
    EXPECT_TRUE(loaded);
    // Places count from 1: slots 0 and 2 are reported as 1 and 3, and slot 1 is left out. The
    // whole output is compared, so a second warning would fail here.
    EXPECT_EQ(err,
              "tallywhirl: warning: " + path +
                  ": names in place 1, 3 hold control bytes (the first is 0x1B); they load as they are.\n");
    EXPECT_EQ(std::string(state.records[0].firstName), "Ann\x1b");
    EXPECT_EQ(std::string(state.records[2].problemNames[4]), "Ta\x01ryn");
}

TEST_F(RecordsMessages, SaveInPlaceSaysSoOnStandardError) {
    writeRecordsFile(startup_test::resetStudents());
    loadAndListen();
    std::strcpy(state.records[0].firstName, "Zo\x89");
    // With no temporary file to be had, the save has to write into the records file itself, and it
    // still reports success.
    pc::files::fileOps().openTemp = [](char*) {
        errno = EACCES;
        return -1;
    };
    testing::internal::CaptureStderr();
    EXPECT_TRUE(saveRecords());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "tallywhirl: " + path +
                       ": its directory does not allow new files (Permission denied), so the records were "
                       "written into the file in place.\n");
    pc::files::fileOps() = pc::files::systemFileOps();
    // Wipes the changed name from memory, so that the check below can find it only if it came from
    // the file.
    resetProgramState();
    resetDrawingState();
    loadAndListen();
    EXPECT_EQ(std::string(state.records[0].firstName), "Zo\x89");
}

}  // namespace
