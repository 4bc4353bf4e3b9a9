// Graphics set-up on every adapter the machine can be configured with, and start-up without a
// records file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "model/program_state.h"
#include "model/records.h"
#include "program/startup.h"
#include "startup_fixture.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

using testing_support::runSession;
using testing_support::textRow;

namespace {

struct AdapterRow {
    const char* adapter;
    int driver;
    int maxX;
    int maxY;
    int foregroundColour;
    int colourMode;  // -1: keeps the value it had before set-up
    int widthNumerator;
    int heightNumerator;
};

// The test listing names a row by its adapter instead of dumping the struct's bytes.
void PrintTo(const AdapterRow& row, std::ostream* out) {
    *out << row.adapter;
}

// A value colourMode cannot otherwise have, to see which adapters leave it alone.
constexpr int16_t ColourModeBefore = 5;

class StartupGraphicsAdapters : public ::testing::TestWithParam<AdapterRow> {};

TEST_P(StartupGraphicsAdapters, SetsTheAdapterTableFields) {
    const AdapterRow& row = GetParam();
    resetProgramState();
    resetDrawingState();
    testing_support::SessionOptions options;
    options.adapter = row.adapter;
    const auto result = runSession(
        "",
        [] {
            drawing.colourMode = ColourModeBefore;
            setupGraphics();
            return 0;
        },
        options);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.textMode);
    EXPECT_EQ(drawing.graphDriver, row.driver);
    EXPECT_EQ(drawing.maxX, row.maxX);
    EXPECT_EQ(drawing.maxY, row.maxY);
    EXPECT_EQ(drawing.foregroundColour, row.foregroundColour);
    EXPECT_EQ(drawing.colourMode, row.colourMode < 0 ? ColourModeBefore : row.colourMode);
    EXPECT_EQ(drawing.textWidthNumerator, row.widthNumerator);
    EXPECT_EQ(drawing.textHeightNumerator, row.heightNumerator);
    // The four drivers and the stroked font are registered.
    const pc::Machine& m = pc::machine();
    EXPECT_TRUE(m.driverRegistered[pc::Cga] && m.driverRegistered[pc::HercMono] &&
                m.driverRegistered[pc::Ega] && m.driverRegistered[pc::Ibm8514]);
    EXPECT_TRUE(m.triplexRegistered);
    resetProgramState();
    resetDrawingState();
}

INSTANTIATE_TEST_SUITE_P(EveryAdapter, StartupGraphicsAdapters,
                         ::testing::Values(AdapterRow{"vga", pc::Vga, 639, 479, 63, 1, 9, 13},
                                           AdapterRow{"ega", pc::Ega, 639, 349, 63, 1, 9, 10},
                                           AdapterRow{"ega-mono", pc::EgaMono, 639, 349, 63, -1, 9, 10},
                                           AdapterRow{"cga", pc::Cga, 639, 199, 15, 2, 9, 6},
                                           // Hercules keeps its reported 720-pixel width.
                                           AdapterRow{"hercules", pc::HercMono, 719, 347, 1, -1, 10, 10},
                                           // The tall adapter lays out on 640 columns of its 768 lines.
                                           AdapterRow{"ibm8514", pc::Ibm8514, 639, 767, 63, 1, 9, 13}),
                         [](const ::testing::TestParamInfo<AdapterRow>& info) {
                             std::string name = info.param.adapter;
                             for (char& c : name) {
                                 if (c == '-')
                                     c = '_';
                             }
                             return name;
                         });

// The text screen's rows that start with the text.
int rowStartingWith(const pc::TextScreen& text, const std::string& start) {
    for (int row = 0; row < pc::TextScreen::Rows; ++row) {
        if (textRow(text, row).rfind(start, 0) == 0)
            return row;
    }
    return -1;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(StartupGraphicsRefused, DetectableAdaptersOutsideTheTableEndWithStatusOne) {
    for (const char* adapter : {"mcga", "ega64", "att400", "pc3270"}) {
        SCOPED_TRACE(adapter);
        resetProgramState();
        resetDrawingState();
        testing_support::SessionOptions options;
        options.adapter = adapter;
        testing::internal::CaptureStdout();
        const auto result = runSession(
            "",
            [] {
                setupGraphics();
                return 0;
            },
            options);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result.status, 1);
        const std::string first = std::string("Graphics system error: ") + pc::grapherrormsg(pc::GrOk);
        const int row = rowStartingWith(result.text, first);
        ASSERT_GE(row, 0);
        EXPECT_EQ(trimmed(textRow(result.text, row)), first);
        EXPECT_EQ(trimmed(textRow(result.text, row + 1)), "or unsupported graphics adapter.");
        EXPECT_EQ(out, first + "\nor unsupported graphics adapter.\n");
    }
    resetProgramState();
    resetDrawingState();
}

TEST(StartupGraphicsRefused, NoAdapterReportsTheKernelMessage) {
    resetProgramState();
    resetDrawingState();
    testing_support::SessionOptions options;
    options.adapter = "none";
    testing::internal::CaptureStdout();
    const auto result = runSession(
        "",
        [] {
            setupGraphics();
            return 0;
        },
        options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.status, 1);
    const std::string message =
        std::string(" Graphics adapter error: ") + pc::grapherrormsg(pc::GrNotDetected);
    EXPECT_GE(rowStartingWith(result.text, message), 0);
    EXPECT_EQ(out, message + "\n");
    resetProgramState();
    resetDrawingState();
}

class StartupMissingRecords : public startup_test::RecordsDirectory {};

// Leftovers of an earlier run in every field start-up sets, so a field it forgot would show.
int runProgramAfterAnotherRun() {
    drawing.colourMode = 3;
    drawing.detectedColourMode = 2;
    state.soundOn = 7;
    state.speedFactor = 1.0;
    state.currentStudent = 2;
    state.newNamePrompt = 1;
    state.problemsPerSet = 9;
    drawing.unitX = 5;
    drawing.unitY = 5;
    state.praiseStep = 2;
    state.lastSetPercent = 50;
    return runProgram();
}

TEST_F(StartupMissingRecords, ShowsTheMessageBeepsWaitsFiveSecondsAndEndsWithOne) {
    testing::internal::CaptureStderr();
    const auto result = runSession("", runProgramAfterAnotherRun);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result.status, 1);
    // The initial values were all set before the records were asked for.
    EXPECT_EQ(drawing.colourMode, 1);
    EXPECT_EQ(drawing.detectedColourMode, 1);
    EXPECT_EQ(state.soundOn, 1);
    EXPECT_EQ(state.speedFactor, 100.0);
    EXPECT_EQ(state.currentStudent, 0);
    EXPECT_EQ(state.newNamePrompt, 0);
    EXPECT_EQ(state.problemsPerSet, 4);
    EXPECT_EQ(drawing.unitX, 639 / 2);
    EXPECT_EQ(drawing.unitY, 479 / 10);
    EXPECT_EQ(state.praiseStep, 0);
    EXPECT_EQ(state.lastSetPercent, 0);
    EXPECT_FALSE(result.textMode);  // the graphics mode stays on
    EXPECT_NE(err.find("Cannot open records file..."), std::string::npos);
    EXPECT_FALSE(recordsFileExists());

    // One text, drawn at (unitX / 3, unitY x 4) in the kernel's initial text settings.
    const auto texts = testing_support::eventsOf(result, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.at("s"), "Cannot open records file...");
    EXPECT_EQ(texts[0].number.at("x"), 639 / 2 / 3);
    EXPECT_EQ(texts[0].number.at("y"), 479 / 10 * 4);

    // Nothing else is on the screen: every lit pixel lies in the message's 8 x 8 cells.
    const int left = 639 / 2 / 3;
    const int top = 479 / 10 * 4;
    const int right = left + 8 * 27 - 1;
    const int bottom = top + 7;
    const int inside = testing_support::countPixels(result.frame, left, top, right, bottom, 0);
    const int cells = (right - left + 1) * (bottom - top + 1);
    EXPECT_LT(inside, cells);  // something is drawn there
    const int blackEverywhere = testing_support::countPixels(result.frame, 0, 0, 639, 479, 0);
    EXPECT_EQ(blackEverywhere, 640 * 480 - (cells - inside));

    // 280 Hz for 40 ms, then the 5-second wait on the clock (91 ticks).
    ASSERT_EQ(result.speaker.size() >= 2, true);
    int64_t toneStart = -1;
    int64_t toneEnd = -1;
    for (const pc::SpeakerEvent& e : result.speaker) {
        if (e.hertz == 280 && toneStart < 0)
            toneStart = e.timeMs;
        else if (e.hertz == 0 && toneStart >= 0 && toneEnd < 0)
            toneEnd = e.timeMs;
        else
            EXPECT_TRUE(e.hertz == 0) << "unexpected tone " << e.hertz;
    }
    EXPECT_EQ(toneEnd - toneStart, 40);
    EXPECT_EQ(result.endMs * 182 / 10000, 91);
}

TEST_F(StartupMissingRecords, AdapterThatKeepsTheColourModeStartsInMonochrome) {
    // The leftover colourMode 3 must be replaced by 0 before set-up, which leaves it alone here.
    testing_support::SessionOptions options;
    options.adapter = "hercules";
    testing::internal::CaptureStderr();
    const auto result = runSession("", runProgramAfterAnotherRun, options);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(drawing.colourMode, 0);
    EXPECT_EQ(drawing.detectedColourMode, 0);
    EXPECT_EQ(drawing.unitX, 719 / 2);
    EXPECT_EQ(drawing.unitY, 347 / 10);
}

}  // namespace
