// The exit question: saving on either answer, the next sign-in after 'n', the goodbye banner and the
// farewell tune on leaving, the failed saves, the critical-error handler and the quit routine.
#include "program/exit_question.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "program/startup.h"
#include "startup_fixture.h"
#include "support/files.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::textRow;
using testing_support::TraceEvent;

namespace {

const char* TwoFirst[StudentSlotCount] = {"Ann", "Bob", nullptr};
const char* TwoLast[StudentSlotCount] = {"Lee", "Day", nullptr};

// Slot 1's Add counts after a set; 10 is a line feed in the image, so the file grows by a CR.
constexpr uint16_t ChangedCorrect = 10;

// Start-up as far as the exit question, on a screen with students loaded and one of them signed in.
int exitQuestionAfterASet() {
    setupGraphics();
    if (!loadRecords())
        return 99;
    state.currentStudent = 1;
    std::strcpy(state.studentFirst, "Bob");
    state.records[1].categories[AddSlot].correct = ChangedCorrect;
    exitQuestion();
    return 2;
}

std::vector<std::string> texts(const SessionResult& result) {
    return testing_support::textsDrawn(result);
}

int countOf(const std::vector<std::string>& all, const std::string& s) {
    int n = 0;
    for (const std::string& t : all) n += t == s ? 1 : 0;
    return n;
}

int findRow(const pc::TextScreen& text, const std::string& needle) {
    for (int row = 0; row < pc::TextScreen::Rows; ++row) {
        if (textRow(text, row).find(needle) != std::string::npos)
            return row;
    }
    return -1;
}

std::vector<TraceEvent> recordSaves(const SessionResult& result) {
    std::vector<TraceEvent> saves;
    for (const TraceEvent& e : eventsOf(result, "records")) {
        if (e.text.at("op") == "save")
            saves.push_back(e);
    }
    return saves;
}

long long timeOfTextMode(const SessionResult& result) {
    for (const TraceEvent& e : eventsOf(result, "mode")) {
        if (e.text.at("to") == "text")
            return e.t;
    }
    return -1;
}

// Frequencies started after the time.
std::vector<int> tonesAfter(const SessionResult& result, long long fromMs) {
    std::vector<int> tones;
    for (const pc::SpeakerEvent& e : result.speaker) {
        if (e.timeMs >= fromMs && e.hertz > 0)
            tones.push_back(e.hertz);
    }
    return tones;
}

class ExitQuestion : public startup_test::RecordsDirectory {
protected:
    void SetUp() override {
        RecordsDirectory::SetUp();
        writeRecordsFile(startup_test::resetStudents(TwoFirst, TwoLast));
    }
};

TEST_F(ExitQuestion, LeavingSavesShowsTheGoodbyeBannerAndPlaysTheFarewell) {
    const SessionResult result = runSession("y", exitQuestionAfterASet);
    EXPECT_EQ(result.status, 0);

    // The question, centred on the half-width unit.
    const auto drawn = eventsOf(result, "text");
    bool question = false;
    bool answers = false;
    for (const TraceEvent& e : drawn) {
        const std::string& s = e.text.at("s");
        if (s == "Exit Tallywhirl 1+2 ?" && e.number.at("x") == 319 && e.number.at("y") == 47 * 8 + 47 / 4)
            question = true;
        if (s == "'y' = yes     'n'= no" && e.number.at("x") == 319 && e.number.at("y") == 47 * 9 + 47 / 3)
            answers = true;
    }
    EXPECT_TRUE(question);
    EXPECT_TRUE(answers);

    // Saved once, after the switch to text mode, with the change made during the run.
    const auto saves = recordSaves(result);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].number.at("ok"), 1);
    const long long textModeAt = timeOfTextMode(result);
    ASSERT_GE(textModeAt, 0);
    EXPECT_TRUE(result.textMode);
    EXPECT_EQ(savedStudents().records[1].categories[AddSlot].correct, ChangedCorrect);
    EXPECT_STREQ(savedStudents().records[0].firstName, "Ann");

    // The banner: three blank lines, then the greeting in yellow on a colour display.
    const int row = findRow(result.text, "Goodbye from Tallywhirl 1+2");
    ASSERT_GE(row, 3);
    EXPECT_EQ(textRow(result.text, row).find("Goodbye"), 25u);
    EXPECT_EQ(result.text.attrs[row][25], 0x0E);
    EXPECT_EQ(result.text.attrs[row][52], 0x07);  // the blanks after it are light grey again
    for (int blank = row - 3; blank < row; ++blank) {
        EXPECT_EQ(textRow(result.text, blank), std::string(80, ' '));
    }
    EXPECT_GE(findRow(result.text, "Version 1.2"), row + 1);
    // As written: three blank lines of 79 spaces and CR LF, the greeting in two pieces with no line end,
    // a blank line, the closing lines, then 12 bare line feeds.
    std::vector<std::string> console;
    for (const TraceEvent& e : eventsOf(result, "console")) console.push_back(e.text.at("s"));
    const std::string blank = std::string(79, ' ') + "\r\n";
    ASSERT_GE(console.size(), 6u + 12u);
    EXPECT_EQ(std::vector<std::string>(console.begin(), console.begin() + 6),
              (std::vector<std::string>{blank, blank, blank, std::string(25, ' ') + "Goodbye from ",
                                        "Tallywhirl 1+2", blank}));
    EXPECT_EQ(std::vector<std::string>(console.end() - 12, console.end()),
              std::vector<std::string>(12, "\n"));
    EXPECT_NE(console[console.size() - 13].find("\r\n"), std::string::npos);

    // The arpeggio backwards, 523 Hz down to 196 Hz, then the speaker off and a pause of 10 units:
    // 16 notes of 4 ticks and 18 ticks.
    const std::vector<int> farewell = tonesAfter(result, textModeAt);
    ASSERT_EQ(farewell.size(), 16u);
    EXPECT_EQ(farewell.front(), 523);
    EXPECT_EQ(farewell.back(), 196);
    EXPECT_EQ(result.speaker.back().hertz, 0);
    EXPECT_EQ(result.endMs * 182 / 10000 - textModeAt * 182 / 10000, 16 * 4 + 18);
}

// The question's frame as it stands while the key is awaited (the empty script ends the run there).
pc::Framebuffer questionFrame(const char* adapter) {
    resetProgramState();  // colourMode 0 before set-up, as at start-up
    resetDrawingState();
    testing_support::SessionOptions options;
    options.adapter = adapter;
    const SessionResult result = runSession(
        "",
        [] {
            setupGraphics();
            exitQuestion();
            return 0;
        },
        options);
    EXPECT_EQ(result.status, 3);
    return result.frame;
}

TEST_F(ExitQuestion, FrameIsRedInColourAndLinedInMonochrome) {
    // VGA: unitX 319, unitY 47; the left border runs from x = 319 / 8 for 8 pixels, from y = 47 x 7.
    const pc::Framebuffer vga = questionFrame("vga");
    EXPECT_EQ(testing_support::countPixels(vga, 41, 47 * 7 + 8, 45, 470 - 10, 4),
              5 * (470 - 10 - 47 * 7 - 8 + 1));
    const int right = 319 / 8 * 7 + 319;
    EXPECT_EQ(testing_support::countPixels(vga, right - 8, 47 * 7 + 8, right - 2, 470 - 10, 4),
              7 * (470 - 10 - 47 * 7 - 8 + 1));

    // Hercules: unitX 359, unitY 34. Pattern 2 is horizontal lines: each row of the border is all lit
    // or all dark, and there are both.
    const pc::Framebuffer herc = questionFrame("hercules");
    int litRows = 0;
    int darkRows = 0;
    for (int y = 34 * 7 + 8; y <= 340 - 10; ++y) {
        const int lit = 5 - testing_support::countPixels(herc, 359 / 8 + 2, y, 359 / 8 + 6, y, 0);
        EXPECT_TRUE(lit == 0 || lit == 5) << "row " << y;
        (lit == 5 ? litRows : darkRows) += 1;
    }
    EXPECT_GT(litRows, 0);
    EXPECT_GT(darkRows, 0);
}

TEST_F(ExitQuestion, EveryKeyButNLeaves) {
    for (const char* keys : {"Y", "<Esc>", "q", "<Enter>", "<F1>"}) {
        SCOPED_TRACE(keys);
        writeRecordsFile(startup_test::resetStudents(TwoFirst, TwoLast));
        const SessionResult result = runSession(keys, exitQuestionAfterASet);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(recordSaves(result).size(), 1u);
        EXPECT_EQ(savedStudents().records[1].categories[AddSlot].correct, ChangedCorrect);
        EXPECT_GE(findRow(result.text, "Goodbye from Tallywhirl 1+2"), 0);
    }
}

TEST_F(ExitQuestion, MonochromeBannerKeepsTheTextColourAndASilentFarewellKeepsItsLength) {
    testing_support::SessionOptions options;
    options.adapter = "hercules";
    const SessionResult result = runSession(
        "y",
        [] {
            setupGraphics();
            if (!loadRecords())
                return 99;
            state.soundOn = 0;
            exitQuestion();
            return 2;
        },
        options);
    EXPECT_EQ(result.status, 0);
    const int row = findRow(result.text, "Goodbye from Tallywhirl 1+2");
    ASSERT_GE(row, 0);
    EXPECT_EQ(result.text.attrs[row][25], 0x07);
    const long long textModeAt = timeOfTextMode(result);
    EXPECT_TRUE(tonesAfter(result, textModeAt).empty());
    EXPECT_EQ(result.endMs * 182 / 10000 - textModeAt * 182 / 10000, 16 * 4 + 18);
}

TEST_F(ExitQuestion, NSavesAndSignsInAgainFromSlotZero) {
    for (const char* answer : {"n", "N"}) {
        SCOPED_TRACE(answer);
        writeRecordsFile(startup_test::resetStudents(TwoFirst, TwoLast));
        // 'n', then "Is this Ann Lee ?" answered y, Esc in the main menu, and leaving.
        const SessionResult result = runSession(std::string(answer) + " y <Esc> y", exitQuestionAfterASet);
        EXPECT_EQ(result.status, 0);
        const auto all = texts(result);
        EXPECT_EQ(countOf(all, "Ann Lee ?"), 1);
        EXPECT_EQ(countOf(all, "Bob Day ?"), 0);  // slot 0 accepted first, whoever was signed in
        EXPECT_GE(countOf(all, "Exit Tallywhirl 1+2 ?"), 2);
        EXPECT_EQ(state.currentStudent, 0);
        EXPECT_STREQ(state.studentFirst, "Ann");
        const auto saves = recordSaves(result);
        ASSERT_EQ(saves.size(), 2u);
        EXPECT_EQ(saves[0].number.at("ok"), 1);
        EXPECT_EQ(saves[1].number.at("ok"), 1);
        // The first save came before the next sign-in offered anyone.
        size_t savedAt = result.trace.size();
        size_t offeredAt = result.trace.size();
        for (size_t i = 0; i < result.trace.size(); ++i) {
            const TraceEvent& e = result.trace[i];
            if (savedAt == result.trace.size() && e.ev == "records" && e.text.at("op") == "save")
                savedAt = i;
            if (offeredAt == result.trace.size() && e.ev == "text" && e.text.at("s") == "Ann Lee ?")
                offeredAt = i;
        }
        EXPECT_LT(savedAt, offeredAt);
        EXPECT_EQ(savedStudents().records[1].categories[AddSlot].correct, ChangedCorrect);
    }
}

// File steps that fail the way a full or read-only disk does.
int failOpenTemp(char*) {
    errno = EACCES;
    return -1;
}
int failOpenWrite(const char*) {
    errno = EACCES;
    return -1;
}
// A directory that refuses new files with a file that refuses writing: no way to save.
void refuseEverySave() {
    pc::files::fileOps().openTemp = failOpenTemp;
    pc::files::fileOps().openWrite = failOpenWrite;
}
ssize_t failWriteWithDeviceError(int, const void*, size_t) {
    errno = EIO;
    return -1;
}

// Num Lock notice, "Is this Ann Lee ?" y, Esc at the main menu, then the answer.
std::string toTheExitQuestion(const std::string& answer) {
    return "<Space> y <Esc> " + answer;
}

// The time of the last text drawn (graphics or text screen) that is the message.
long long timeOfMessage(const SessionResult& result, const std::string& message) {
    long long t = -1;
    for (const TraceEvent& e : result.trace) {
        const auto s = e.text.find("s");
        if (s != e.text.end() && s->second.find(message) != std::string::npos)
            t = e.t;
    }
    return t;
}

TEST_F(ExitQuestion, FailedSaveAfterNShowsTheErrorAndEndsWithTwo) {
    const std::vector<uint8_t> before = fileBytes();
    refuseEverySave();
    testing::internal::CaptureStderr();
    const SessionResult result = runSession(toTheExitQuestion("n") + " x", runProgram);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, 2);
    EXPECT_FALSE(result.textMode);
    const auto drawn = eventsOf(result, "text");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().text.at("s"), "Error updating the records file.");
    EXPECT_EQ(drawn.back().number.at("x"), 319);
    EXPECT_EQ(drawn.back().number.at("y"), 47 * 3);
    EXPECT_EQ(drawn.back().number.at("hj"), pc::CenterText);
    // The screen was cleared for it, and a 330 Hz beep of 40 ms followed.
    const auto clears = eventsOf(result, "clear");
    ASSERT_FALSE(clears.empty());
    EXPECT_LE(clears.back().t, drawn.back().t);
    ASSERT_GE(result.speaker.size(), 2u);
    const pc::SpeakerEvent& off = result.speaker.back();
    const pc::SpeakerEvent& on = result.speaker[result.speaker.size() - 2];
    EXPECT_EQ(on.hertz, 330);
    EXPECT_EQ(off.hertz, 0);
    EXPECT_EQ(off.timeMs - on.timeMs, 40);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(findRow(result.text, "Goodbye"), -1);
    // The same words on standard error, with the file's full path and the system's reason.
    EXPECT_NE(err.find("tallywhirl: Error updating the records file. " + path + ": Permission denied"),
              std::string::npos)
        << err;
}

// The message stays until a key, or for 10 seconds when none comes; then the run ends with 2.
TEST_F(ExitQuestion, FailedSaveMessageStaysUntilAKeyOrTenSecondsForEitherAnswer) {
    struct Case {
        const char* answer;
        const char* message;
        const char* afterwards;
        long long heldMs;  // from the message to the end of the run
    };
    for (const Case& c : {
             Case{"n", "Error updating the records file.", "<wait 3000> x", 3000},
             Case{"n", "Error updating the records file.", "<wait 60000> x", 10000},
             Case{"y", "Cannot update the records file.", "<wait 4000> <F1>", 4000},
             Case{"y", "Cannot update the records file.", "<wait 60000> x", 10000},
         }) {
        SCOPED_TRACE(std::string(c.answer) + " then " + c.afterwards);
        writeRecordsFile(startup_test::resetStudents(TwoFirst, TwoLast));
        refuseEverySave();
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const SessionResult result = runSession(toTheExitQuestion(c.answer) + " " + c.afterwards, runProgram);
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.status, 2);
        const long long shownAt = timeOfMessage(result, c.message);
        ASSERT_GE(shownAt, 0);
        // Within a tick of the wanted time (the wait looks at the keyboard once a tick).
        EXPECT_NEAR(static_cast<double>(result.endMs - shownAt), static_cast<double>(c.heldMs), 60.0);
        EXPECT_NE(err.find(std::string("tallywhirl: ") + c.message + " " + path + ": Permission denied"),
                  std::string::npos)
            << err;
        EXPECT_EQ(findRow(result.text, "Goodbye"), -1);
    }
}

TEST_F(ExitQuestion, FailedSaveOnLeavingPrintsTheErrorAndEndsWithTwoWithoutBanner) {
    const std::vector<uint8_t> before = fileBytes();
    refuseEverySave();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const SessionResult result = runSession(toTheExitQuestion("y") + " x", runProgram);
    testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.textMode);
    EXPECT_GE(findRow(result.text, "Cannot update the records file."), 0);
    EXPECT_NE(out.find("Cannot update the records file.\n"), std::string::npos);
    EXPECT_EQ(findRow(result.text, "Goodbye"), -1);
    EXPECT_TRUE(tonesAfter(result, timeOfTextMode(result)).empty());
    EXPECT_EQ(fileBytes(), before);
}

// A file the parent made read-only is left exactly as it was, and the run ends as a failed save.
TEST_F(ExitQuestion, ReadOnlyRecordsFileIsLeftAsItIsAndTheSaveFails) {
    for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(answer);
        writeRecordsFile(startup_test::resetStudents(TwoFirst, TwoLast));
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        const std::vector<uint8_t> before = fileBytes();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const SessionResult result = runSession(toTheExitQuestion(answer) + " x", exitQuestionAfterASet);
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(fileBytes(), before);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
        EXPECT_NE(err.find(path + ": the file is read-only"), std::string::npos) << err;
        EXPECT_EQ(testing_support::directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    }
}

TEST_F(ExitQuestion, DeviceErrorWhileSavingIsAnsweredByTheHandlerAndTheSaveFails) {
    const std::vector<uint8_t> before = fileBytes();
    pc::files::fileOps().write = failWriteWithDeviceError;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const SessionResult result = runSession(toTheExitQuestion("y") + " x", runProgram);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.status, 2);
    const int deviceRow = findRow(result.text, "device error");
    const int failedRow = findRow(result.text, "Cannot update the records file.");
    ASSERT_GE(deviceRow, 0);
    EXPECT_GE(failedRow, deviceRow);
    EXPECT_EQ(fileBytes(), before);
}

TEST(ExitCriticalErrorHandler, NotADiskErrorPrintsAndReturnsToTheProgram) {
    static int answer;
    answer = -1;
    // An empty key script: reading a key would end the run with 3.
    testing::internal::CaptureStdout();
    const SessionResult result = runSession("", [] {
        answer = criticalErrorHandler(0x8000 | 0x12);
        return 0;
    });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "device error");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(answer, pc::HardReturn);
    const auto console = eventsOf(result, "console");
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].text.at("s"), "device error");
}

TEST(ExitCriticalErrorHandler, DiskErrorAsksForTheFloppyAndEscAborts) {
    struct Case {
        const char* keys;
        int answer;
    };
    for (const Case& c :
         {Case{"<Esc>", pc::HardAbort}, Case{"<Enter>", pc::HardRetry}, Case{"x", pc::HardRetry}}) {
        SCOPED_TRACE(c.keys);
        static int answer;
        answer = -1;
        testing::internal::CaptureStdout();
        const SessionResult result = runSession(c.keys, [] {
            answer = criticalErrorHandler(2);  // drive C
            return 0;
        });
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(answer, c.answer);
        const auto console = eventsOf(result, "console");
        ASSERT_EQ(console.size(), 1u);
        EXPECT_EQ(console[0].text.at("s"),
                  " When using CD demo press ESC, or press <ENTER> with TW34 floppy disk in drive C");
        EXPECT_EQ(eventsOf(result, "key").size(), 1u);
    }
}

// The quit request of the window or a signal, arriving at the first wait after the call.
int startWithQuitPending() {
    pc::installQuitSignals();
    std::raise(SIGINT);
    return runProgram();
}

TEST_F(ExitQuestion, QuitRequestSavesAndEndsWithZeroWithoutBanner) {
    const SessionResult result = runSession("", [] {
        setupGraphics();
        if (!loadRecords())
            return 99;
        state.records[1].categories[AddSlot].correct = ChangedCorrect;
        pc::onQuitRequest(saveAndQuit);
        pc::handleQuitRequest();
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(savedStudents().records[1].categories[AddSlot].correct, ChangedCorrect);
    EXPECT_EQ(findRow(result.text, "Goodbye"), -1);
    EXPECT_TRUE(result.speaker.empty());
}

TEST_F(ExitQuestion, QuitRequestDuringARunSavesTheLoadedRecords) {
    const std::vector<uint8_t> before = fileBytes();
    const SessionResult result = runSession("", startWithQuitPending);
    EXPECT_EQ(result.status, 0);
    const auto saves = recordSaves(result);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].number.at("ok"), 1);
    EXPECT_EQ(fileBytes(), before);  // the same records, written whole again
    EXPECT_FALSE(pc::quitSignalled());
}

TEST_F(ExitQuestion, QuitRequestWithAFailedSaveEndsWithTwoAndSaysWhy) {
    refuseEverySave();
    testing::internal::CaptureStderr();
    const SessionResult result = runSession("", startWithQuitPending);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(err.find("tallywhirl: Cannot update the records file. " + path), std::string::npos) << err;
}

TEST_F(ExitQuestion, QuitRequestBeforeTheRecordsLoadedWritesNothing) {
    std::remove(path.c_str());
    testing::internal::CaptureStderr();
    const SessionResult result = runSession("", startWithQuitPending);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(recordSaves(result).empty());
    EXPECT_FALSE(recordsFileExists());
}

}  // namespace
