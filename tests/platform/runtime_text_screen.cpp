/*
 * Drives the simulated machine's text-mode calls and checks the cells, attributes, cursor, trace
 * lines and real stdout they leave behind. The fixture resets the machine on the fake host before
 * a test, so the screen is blank, the clock reads 0 and the trace capture is empty at its start.
 * Positions given to gotoxy count from 1 as column, row, while chars and attrs are indexed from 0
 * as row, column.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pc.h"
#include "platform/runtime_fake_host.h"
#include "platform/trace.h"

namespace {

// The cells carry no terminating zero, so the length is passed explicitly. The row index is not
// checked.
std::string row(int r) {
    const pc::TextScreen& t = pc::machine().text;
    return std::string(reinterpret_cast<const char*>(t.chars[r]), pc::TextScreen::Columns);
}

// The text must fit in one row: a longer one would wrap the unsigned subtraction into a huge
// count.
std::string padded(const std::string& s) {
    return s + std::string(pc::TextScreen::Columns - s.size(), ' ');
}

class RuntimeTextScreen : public ::testing::Test {
protected:
    void SetUp() override { runtime_test::resetOnFakeHost(); }
    void TearDown() override { pc::trace::close(); }
    const pc::TextScreen& text() { return pc::machine().text; }
};

TEST_F(RuntimeTextScreen, PowerOnScreenIsBlankLightGreyOnBlack) {
    for (int r = 0; r < pc::TextScreen::Rows; ++r) {
        ASSERT_EQ(row(r), padded("")) << r;
        for (int c = 0; c < pc::TextScreen::Columns; ++c) ASSERT_EQ(text().attrs[r][c], 0x07);
    }
    EXPECT_TRUE(pc::machine().textMode);
}

TEST_F(RuntimeTextScreen, ConsoleWrapsAtColumnEightyAndKeepsTheColumnOnLineFeed) {
    // Column 79 is index 78, so 'a' and 'b' fill the last two cells and 'c' wraps to the next row.
    pc::gotoxy(79, 1);
    pc::cputs("abc");
    EXPECT_EQ(text().chars[0][78], 'a');
    EXPECT_EQ(text().chars[0][79], 'b');
    EXPECT_EQ(text().chars[1][0], 'c');
    EXPECT_EQ(text().cursorRow, 1);
    EXPECT_EQ(text().cursorColumn, 1);

    pc::gotoxy(5, 3);
    // A bare line feed only moves down: "ab" ends at column index 6, so "cd" starts there one row
    // lower. The carriage return is what brings "ef" back to the left edge.
    pc::cputs("ab\ncd\r\nef");
    EXPECT_EQ(row(2), padded("    ab"));
    EXPECT_EQ(row(3), padded("      cd"));
    EXPECT_EQ(row(4), padded("ef"));
}

TEST_F(RuntimeTextScreen, ConsoleScrollsAtTheBottomInTheCurrentColours) {
    pc::textbackground(1);
    // L00 to L23 fill rows 0 to 23 and L24 lands on the last row. The line feeds after L24 and L25
    // each scroll once, which leaves L02 on top and an empty bottom row.
    for (int i = 0; i < 26; ++i) pc::cprintf("L%02d\r\n", i);
    EXPECT_EQ(row(0), padded("L02"));
    EXPECT_EQ(row(23), padded("L25"));
    EXPECT_EQ(row(24), padded(""));
    // Background 1 in the high four bits, foreground 7 in the low ones: the row scrolled in takes
    // the current colours.
    EXPECT_EQ(text().attrs[24][40], 0x17);
    EXPECT_EQ(text().cursorRow, 24);
    EXPECT_EQ(text().cursorColumn, 0);
}

TEST_F(RuntimeTextScreen, ColoursAndClearScreen) {
    pc::gotoxy(10, 10);
    pc::textcolor(14);
    pc::textbackground(1);
    pc::cputs("Goodbye");
    EXPECT_EQ(text().chars[9][9], 'G');
    EXPECT_EQ(text().attrs[9][9], 0x1E);

    pc::textbackground(0);
    // Clearing fills with the colours set now, background 0 and foreground 14, hence 0x0E below.
    pc::clrscr();
    EXPECT_EQ(row(9), padded(""));
    EXPECT_EQ(text().attrs[9][9], 0x0E);
    EXPECT_EQ(text().cursorRow, 0);
    EXPECT_EQ(text().cursorColumn, 0);

    pc::gotoxy(81, 1);  // off the screen: ignored
    pc::gotoxy(1, 0);
    EXPECT_EQ(text().cursorColumn, 0);
    EXPECT_EQ(text().cursorRow, 0);
}

TEST_F(RuntimeTextScreen, StandardOutputTurnsLineFeedIntoCrLfAndReachesTheRealStdout) {
    pc::gotoxy(5, 1);
    pc::textcolor(14);
    ::testing::internal::CaptureStdout();
    const int written = pc::printf("Cannot %s.\n%d", "update", 7);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Counts the formatted text before the line feed is expanded: 14 characters, the line feed and
    // the digit.
    EXPECT_EQ(written, 16);
    EXPECT_EQ(out, "Cannot update.\n7");
    EXPECT_EQ(row(0), padded("    Cannot update."));
    // Without the added carriage return the 7 would land at column index 18.
    EXPECT_EQ(row(1), padded("7"));
    // Standard output goes through the teletype, which leaves the colours on the screen alone.
    EXPECT_EQ(text().attrs[0][4], 0x07);
}

TEST_F(RuntimeTextScreen, PrintStringStopsAtTheDollar) {
    ::testing::internal::CaptureStdout();
    pc::printString("device error$");
    pc::printString(" drive A$ and not this");
    pc::printString("no dollar");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "device error drive Ano dollar");
    EXPECT_EQ(row(0), padded("device error drive Ano dollar"));
    const std::vector<std::string> expected = {
        R"({"ev":"console","t":0,"s":"device error"})",
        R"({"ev":"console","t":0,"s":" drive A"})",
        R"({"ev":"console","t":0,"s":"no dollar"})",
    };
    EXPECT_EQ(pc::trace::capturedLines(), expected);
}

TEST_F(RuntimeTextScreen, EveryWriteIsTracedAndRaisesTheGeneration) {
    uint64_t generation = text().generation;
    // Moves the baseline on each call, so every step is judged by its own rise.
    auto changed = [&] {
        const bool moved = text().generation > generation;
        generation = text().generation;
        return moved;
    };
    pc::clrscr();
    EXPECT_TRUE(changed());
    pc::cputs("a\"b");
    EXPECT_TRUE(changed());
    pc::cprintf("%d\r\n", 42);
    EXPECT_TRUE(changed());
    pc::textcolor(3);
    pc::cputs("");
    EXPECT_TRUE(changed());
    // Clearing the screen and setting a colour add no console line, whereas writing an empty
    // string does.
    const std::vector<std::string> expected = {
        R"({"ev":"console","t":0,"s":"a\"b"})",
        R"({"ev":"console","t":0,"s":"42\u000d\u000a"})",
        R"({"ev":"console","t":0,"s":""})",
    };
    EXPECT_EQ(pc::trace::capturedLines(), expected);
}

}  // namespace
