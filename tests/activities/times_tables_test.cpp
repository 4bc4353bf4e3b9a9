// The times-table stepper: the choice, the walk up and down a table with its groups of counters, and
// the keys that step, refuse and quit.
#include "activities/times_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/program_state.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

using testing_support::countPixels;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::runOnScreen;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// VGA (639 x 479): counters are 9 x 14 cells, lines of groups at y 273 and 351 (7 and 9 times 39).
constexpr int Foreground = 63;
constexpr int U = 9;
constexpr int V = 14;
constexpr int H = 39;
constexpr int LineY = 159;        // maxY / 3
constexpr int MultiplierX = 186;  // 6 x (639 / 20), right-justified
constexpr int ProductX = 420;     // 28 x (639 / 40), left-justified

std::string presses(int count, const std::string& key = "<Space>") {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += key + " ";
    return keys;
}

SessionResult stepTable(int n, const std::string& keys) {
    return runOnScreen(std::to_string(n) + " " + keys + "Q", []() { runTimesTables(); });
}

// The corners of the counters of group g of table n, as the stepper places them.
std::vector<std::pair<int, int>> counters(int n, int g) {
    const int top = n == 1 ? 20 : 10;
    const int half = top / 2;
    const int columnWidth = 639 / (half + 2);
    const int line = g <= half ? 1 : 3;
    const int column = g <= half ? g : g - half;
    const int gx = columnWidth / 4 + column * columnWidth;
    const int gy = (line + 6) * H;
    switch (n) {
        case 1:
            return {{gx, gy}};
        case 2:
            return {{gx, gy}, {gx + 2 * U, gy}};
        case 3:
            return {{gx, gy}, {gx + 2 * U, gy}, {gx + 4 * U, gy}};
        case 4:
            return {{gx, gy},
                    {gx + 2 * U, gy},
                    {gx, (line + 7) * H - H / 2},
                    {gx + 2 * U, (line + 7) * H - H / 2}};
        default:
            return {{gx, gy},
                    {gx + 2 * U, gy},
                    {gx + U, gy + H / 2},
                    {gx, (line + 7) * H},
                    {gx + 2 * U, (line + 7) * H}};
    }
}

// An inverted counter is a whole cell of white.
bool counterShown(const SessionResult& result, std::pair<int, int> corner) {
    return countPixels(result.frame, corner.first, corner.second, corner.first + U, corner.second + V, 15) ==
           (U + 1) * (V + 1);
}

int groupsShown(const SessionResult& result, int n) {
    const int top = n == 1 ? 20 : 10;
    int shown = 0;
    for (int g = 1; g <= top; ++g) {
        int lit = 0;
        for (auto corner : counters(n, g)) lit += counterShown(result, corner) ? 1 : 0;
        EXPECT_TRUE(lit == 0 || lit == static_cast<int>(counters(n, g).size()))
            << "group " << g << " half drawn";
        if (lit > 0) {
            EXPECT_EQ(g, shown + 1) << "groups are drawn from the first on";
            ++shown;
        }
    }
    return shown;
}

// The multipliers (or products) shown in the foreground colour at their place, in order.
std::vector<int> shownAt(const SessionResult& result, int x, int colour) {
    std::vector<int> values;
    for (const TraceEvent& e : eventsOf(result, "text"))
        if (e.number.at("x") == x && e.number.at("y") == LineY && e.number.at("colour") == colour &&
            e.number.at("mx") == 72)
            values.push_back(std::stoi(e.text.at("s")));
    return values;
}

int count(const std::vector<int>& tones, int hertz) {
    int n = 0;
    for (int tone : tones) n += tone == hertz ? 1 : 0;
    return n;
}

}  // namespace

TEST(TimesTables, TheChoiceTakesOnlyTheDigitsOneToFive) {
    SessionResult result = runOnScreen("<Esc> a 0 6 <Enter> <F1> 3 Q", []() { runTimesTables(); });
    ASSERT_EQ(result.status, 0);
    // Every refused key beeps at 237 Hz (the F1 key twice: its 0 and its scan code); Q then ends the
    // stepper before any line is shown.
    EXPECT_EQ(testing_support::tonesPlayed(result), std::vector<int>(7, 237));
    expectPlacedTexts(eventsOf(result, "text"),
                      {
                          {"Press 1, 2, 3, 4, or 5", 319, 159, Foreground, 4, 1},
                          {"x 3 =", 300, 159, Foreground, 8, 4},
                          {"Press 3 again or Q to quit.", 319, 79, Foreground, 4, 1},
                      });
    EXPECT_EQ(groupsShown(result, 3), 0);
    EXPECT_EQ(drawing.unitX, 63);
    EXPECT_EQ(drawing.unitY, 39);
}

TEST(TimesTables, TheWalkGoesUpToTheTopAndBackDown) {
    struct Case {
        int n;
        int presses;
        int multiplier;  // the line shown after them
    };
    const std::vector<Case> cases = {
        {3, 1, 1},   {3, 10, 10}, {3, 11, 9},  {3, 19, 1}, {3, 20, 2},  {1, 20, 20},
        {1, 21, 19}, {1, 39, 1},  {2, 10, 10}, {4, 13, 7}, {5, 10, 10}, {5, 12, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("table " + std::to_string(c.n) + ", " + std::to_string(c.presses) + " presses");
        // Any key but Q steps, the digit of another table too.
        SessionResult result = stepTable(c.n, presses(c.presses, c.presses % 2 == 0 ? "5" : "<Space>"));
        ASSERT_EQ(result.status, 0);
        const std::vector<int> multipliers = shownAt(result, MultiplierX, Foreground);
        ASSERT_EQ(multipliers.size(), static_cast<size_t>(c.presses));
        EXPECT_EQ(multipliers.back(), c.multiplier);
        EXPECT_EQ(shownAt(result, ProductX, Foreground).back(), c.multiplier * c.n);
        EXPECT_EQ(groupsShown(result, c.n), c.multiplier);
        // Each line replaces the one before it, drawn again in colour 0.
        std::vector<int> erased = shownAt(result, MultiplierX, 0);
        EXPECT_EQ(erased, std::vector<int>(multipliers.begin(), multipliers.end() - 1));
    }
}

TEST(TimesTables, TheSequenceTurnsAtBothEnds) {
    SessionResult result = stepTable(2, presses(30));
    std::vector<int> expected;
    for (int k = 1; k <= 10; ++k) expected.push_back(k);
    for (int k = 9; k >= 1; --k) expected.push_back(k);
    for (int k = 2; k <= 10; ++k) expected.push_back(k);
    for (int k = 9; expected.size() < 30; --k) expected.push_back(k);
    EXPECT_EQ(shownAt(result, MultiplierX, Foreground), expected);
}

TEST(TimesTables, EachGroupSoundsItsCounters) {
    struct Case {
        int n;
        bool pausesBetween;
    };
    for (const Case& c : std::vector<Case>{{1, false}, {2, true}, {3, true}, {4, true}, {5, false}}) {
        SCOPED_TRACE(c.n);
        SessionResult result = stepTable(c.n, presses(1));
        const std::vector<int> tones = testing_support::tonesPlayed(result);
        EXPECT_EQ(count(tones, 880), c.n);
        EXPECT_EQ(count(tones, 1280), 1);
        // The counters' tones of one group, and the time between one and the next.
        std::vector<testing_support::Tone> group;
        for (const testing_support::Tone& t : testing_support::toneSpans(result))
            if (t.hertz == 880)
                group.push_back(t);
        for (size_t i = 1; i < group.size(); ++i) {
            EXPECT_EQ(group[i].startMs - group[i - 1].endMs > 0, c.pausesBetween) << "after counter " << i;
        }
        for (auto corner : counters(c.n, 1)) EXPECT_TRUE(counterShown(result, corner));
    }
}

TEST(TimesTables, LowerAndUpperCaseQBothQuit) {
    for (const char* quit : {"Q", "q"}) {
        SessionResult result =
            runOnScreen(std::string("4 <Space> <Space> ") + quit + " <Space>", []() { runTimesTables(); });
        // The key after Q is left unread: the run does not end by running out of keys.
        EXPECT_EQ(result.status, 0) << quit;
        EXPECT_EQ(shownAt(result, MultiplierX, Foreground), (std::vector<int>{1, 2}));
    }
}
