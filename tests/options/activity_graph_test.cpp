// The activity graph: the clamp of levels above their maximum, the labels, the three bar bands, the
// marker and the level entry that only a valid level ends.
#include "options/activity_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/program_state.h"
#include "options_fixture.h"
#include "platform/pc.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

using options_test::runOptions;
using testing_support::countText;
using testing_support::eventsOf;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// VGA: unitX (the axis) 159, unitY 39, two blanks of the bitmap font 16 pixels wide.
constexpr int Axis = 159;
constexpr int UnitY = 39;
constexpr int Blanks = 16;
constexpr const char* Prompt = "Press Enter to change level.";

int baseline(int row) {
    return (row + 1) * UnitY - UnitY / 3;
}

SessionResult runGraph(const std::string& keys, const std::function<void()>& setup = {}) {
    return runOptions(keys, runActivityGraph, "vga", setup);
}

const TraceEvent* findText(const SessionResult& result, const std::string& s) {
    for (const TraceEvent& e : result.trace) {
        if (e.ev == "text" && e.text.at("s") == s)
            return &e;
    }
    return nullptr;
}

int rowMiddle(int row) {
    return row * UnitY + UnitY / 2;
}

int pixel(const SessionResult& result, int x, int y) {
    return result.frame
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(result.frame.width) + static_cast<size_t>(x)];
}

TEST(ActivityGraph, LevelsAboveTheirMaximumAreShownAndStoredAsTheMaximumEvenWhenLeftAtOnce) {
    const SessionResult result = runGraph("<Esc>", [] {
        currentRecord().categories[TellTimeSlot].level = 5;
        currentRecord().categories[AddSlot].level = 65535;  // -1 as a signed word: above 9 unsigned
        currentRecord().categories[CountingSlot].level = 0;
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(currentRecord().categories[TellTimeSlot].level, 4);
    EXPECT_EQ(currentRecord().categories[AddSlot].level, 9);
    EXPECT_EQ(currentRecord().categories[CountingSlot].level, 0);
    // Bitmap-font labels, right-justified against the axis on each row's baseline.
    const char* const labels[] = {"Counting 0",       "Add 9",       "Subtract 1",        "Multiply 1",
                                  "More or Less 1",   "Tell Time 4", "Word Problems + 1", "Word Problems - 1",
                                  "Word Problems x 1"};
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(labels[row]);
        const TraceEvent* label = findText(result, labels[row]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->number.at("x"), Axis - Axis / 20);
        EXPECT_EQ(label->number.at("y"), baseline(row));
        EXPECT_EQ(label->number.at("font"), 0);
        EXPECT_EQ(label->number.at("size"), 1);
        EXPECT_EQ(label->number.at("hj"), 2);
        EXPECT_EQ(label->number.at("vj"), 0);
    }
    const TraceEvent* title = findText(result, "Activity Graph for:     Ann");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->number.at("x"), 382);
    EXPECT_EQ(title->number.at("y"), 468);
    // The prompt comes only after a key other than Esc.
    EXPECT_EQ(countText(result, Prompt), 0);
    EXPECT_EQ(countText(result, "(Use up-down arrows, or Esc to exit)"), 1);
}

TEST(ActivityGraph, ACategoryNeverPlayedShowsNoneYetJustRightOfTheAxis) {
    const SessionResult result = runGraph("<Esc>");
    int noneYet = 0;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (e.text.at("s") != "none yet")
            continue;
        EXPECT_EQ(e.number.at("x"), Axis + Axis / 4);
        EXPECT_EQ(e.number.at("y"), baseline(noneYet));
        EXPECT_EQ(e.number.at("hj"), 1);
        ++noneYet;
    }
    EXPECT_EQ(noneYet, 9);
}

// The bar of a row as pixels: a copy of the screen's rows inside the bar, from the axis to x1.
std::vector<int> barInside(const SessionResult& result, int row, int x1) {
    std::vector<int> pixels;
    for (int y = row * UnitY + UnitY / 3 + 1; y < baseline(row); ++y) {
        for (int x = Axis + 1; x < x1; ++x) pixels.push_back(pixel(result, x, y));
    }
    return pixels;
}

TEST(ActivityGraph, EachBandHasItsOwnScaleAndFillPattern) {
    struct Band {
        int attempted;
        int length;
        int pattern;
    };
    // Exactly 80 is drawn like 79, in the first band.
    const Band bands[] = {{79, 316, pc::XHatchFill},
                          {80, 320, pc::XHatchFill},
                          {81, 162, pc::SlashFill},
                          {151, 151, pc::BkSlashFill},
                          {7, 28, pc::XHatchFill}};
    const SessionResult result = runGraph("<Esc>", [&] {
        for (int i = 0; i < 5; ++i)
            currentRecord().categories[i].attempted = static_cast<uint16_t>(bands[i].attempted);
    });
    for (int i = 0; i < 5; ++i) {
        const Band& band = bands[i];
        SCOPED_TRACE(band.attempted);
        const int right = Axis + band.length;
        // The outline in light green (58 shows as 10) ends at the bar's end.
        EXPECT_EQ(pixel(result, right, rowMiddle(i)), 10);
        EXPECT_NE(pixel(result, right + 1, rowMiddle(i)), 10);
        // The count stands two blanks past the end.
        const TraceEvent* count = findText(result, std::to_string(band.attempted));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->number.at("x"), right + Blanks);
        EXPECT_EQ(count->number.at("y"), baseline(i));
        // The inside is the band's pattern in the foreground colour: a bar drawn with it alone matches.
        const SessionResult reference = testing_support::runOnScreen("", [&] {
            pc::setfillstyle(band.pattern, drawing.foregroundColour);
            pc::bar(Axis, i * UnitY + UnitY / 3, right, baseline(i));
        });
        EXPECT_EQ(barInside(result, i, right), barInside(reference, i, right));
    }
    EXPECT_EQ(barBandFor(80, Axis).pixelsPerProblem, Axis / 34);
}

int tonesAt(const SessionResult& result, int hertz) {
    int n = 0;
    for (int tone : testing_support::tonesPlayed(result)) n += tone == hertz ? 1 : 0;
    return n;
}

TEST(ActivityGraph, TheLevelEntryRefusesZeroEmptyAndTooHighAndTakesALevelAsTyped) {
    // Counting (row 0, maximum 5): Enter alone, 0, 6 are refused; 03 is taken.
    const SessionResult result = runGraph("<Enter> <Enter> 0 <Enter> 6 <Enter> 0 3 <Enter> <Esc>");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(currentRecord().categories[CountingSlot].level, 3);
    EXPECT_EQ(tonesAt(result, 380), 3);
    const TraceEvent* range = findText(result, "( 1 - 5 )");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->number.at("x"), 639 / 12 * 10 - 639 / 100 - 3);
    EXPECT_EQ(range->number.at("y"), UnitY * 10 - UnitY / 12);
    EXPECT_NE(findText(result, "New level ="), nullptr);
    // The label's number is replaced by the entry as typed, in the bitmap font against the axis.
    const std::vector<TraceEvent> texts = eventsOf(result, "text");
    const TraceEvent& shown = texts[texts.size() - 2];  // then the prompt
    EXPECT_EQ(shown.text.at("s"), "03");
    EXPECT_EQ(shown.number.at("x"), Axis - Axis / 20);
    EXPECT_EQ(shown.number.at("y"), baseline(0));
    EXPECT_EQ(shown.number.at("font"), 0);
    EXPECT_EQ(shown.number.at("hj"), 2);
    EXPECT_EQ(texts.back().text.at("s"), Prompt);

    // Each category's own maximum: Word Problems x (row 8) takes 3, refuses 4.
    runGraph("<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Enter> 4 <Enter> 3 <Enter> <Esc>");
    EXPECT_EQ(currentRecord().categories[WordProblemsMultiplySlot].level, 3);
}

TEST(ActivityGraph, TheMarkerStaysAtTheEnds) {
    runGraph("<Up> <Up> <Enter> 2 <Enter> <Esc>");
    EXPECT_EQ(currentRecord().categories[CountingSlot].level, 2);
    std::string down;
    for (int i = 0; i < 12; ++i) down += "<Down> ";
    runGraph(down + "<Enter> 2 <Enter> <Esc>");
    EXPECT_EQ(currentRecord().categories[WordProblemsMultiplySlot].level, 2);
    EXPECT_EQ(currentRecord().categories[WordProblemsSubtractSlot].level, 1);
}

TEST(ActivityGraph, TheMarkerInvertsTheEndOfItsRowsLabel) {
    const SessionResult still = runGraph("<Esc>");
    const SessionResult moved = runGraph("<Down> <Esc>");
    // The marker cell: x from maxX / 4 - maxX / 80 - w / 2 - w / 3 = 139, w wide, a unit tall.
    auto cell = [](const SessionResult& r, int row) {
        std::vector<int> pixels;
        for (int y = row * UnitY + 1; y < (row + 1) * UnitY; ++y) {
            for (int x = 139; x <= 139 + Blanks; ++x) pixels.push_back(pixel(r, x, y));
        }
        return pixels;
    };
    EXPECT_NE(cell(still, 0), cell(moved, 0));
    EXPECT_NE(cell(still, 1), cell(moved, 1));
    EXPECT_EQ(cell(still, 2), cell(moved, 2));
    // Lit on the marked row: most of the cell (the label's ends are few pixels) is the inverse of black.
    int lit = 0;
    for (int p : cell(still, 0)) lit += p == 15 ? 1 : 0;
    EXPECT_GT(lit, static_cast<int>(cell(still, 0).size()) / 2);
}

TEST(ActivityGraph, EveryKeyButEscRedrawsThePromptAndAnExtendedKeysZeroDoesNothingElse) {
    // F1 is 0 then 59, the Up arrow 0 then 72 (already at the top), x nothing: five prompts.
    const SessionResult result = runGraph("<F1> <Up> x <Esc>");
    EXPECT_EQ(countText(result, Prompt), 5);
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (e.text.at("s") != Prompt)
            continue;
        EXPECT_EQ(e.number.at("x"), 639 / 6 * 4);
        EXPECT_EQ(e.number.at("y"), UnitY * 10 + UnitY / 4);
    }
    // A lone 0 changes nothing but the prompt: the graph part of the screen is as the Esc left it.
    const SessionResult zero = runGraph("<code 0> <Esc>");
    const SessionResult none = runGraph("<Esc>");
    int differing = 0;
    for (int y = 0; y < UnitY * 9; ++y) {
        for (int x = 0; x < 640; ++x) differing += pixel(zero, x, y) != pixel(none, x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(currentRecord().categories[slot].level, 1);
}

TEST(ActivityGraph, HugeCountsKeepTheirBarAndCountOnTheScreen) {
    const SessionResult result =
        runGraph("<Esc>", [] { currentRecord().categories[AddSlot].attempted = 65535; });
    const TraceEvent* count = findText(result, "65535");
    ASSERT_NE(count, nullptr);
    // Five characters of the 8-pixel bitmap font, centred.
    EXPECT_LE(count->number.at("x") + 5 * 8 / 2, 639);
    EXPECT_GT(count->number.at("x"), Axis);
}

}  // namespace
