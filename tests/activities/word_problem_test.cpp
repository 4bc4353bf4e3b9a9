// Word problems: the counts for each operation and level, the three stories, the two tries with "Yes!"
// or the worked sentence, the one-digit rule when the answer is 0, and names of any length the
// records can hold.
#include "activities/word_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "support/word_problem_draws.h"
#include "toolkit/drawing_state.h"

using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::PlacedText;
using testing_support::runOnScreen;
using testing_support::ScreenSetup;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// VGA (639 x 479): u = 9, v = 47; the story lines at y 94, 141 and 188, the answer box's entry point
// at (180, 277), the worked sentence at (27, 376).
constexpr int Foreground = 63;
constexpr int EntryX = 180;
constexpr int EntryY = 277;
constexpr long long BaseTime = 1767225600;

using Counts = testing_support::WordCounts;

Counts countsAt(long long second, int level, int operation) {
    return testing_support::wordCountsAt(second, level, operation);
}

long long startWhere(int level, int operation, const std::function<bool(const Counts&)>& wanted) {
    for (long long t = BaseTime; t < BaseTime + 100000; ++t)
        if (wanted(countsAt(t, level, operation)))
            return t;
    ADD_FAILURE() << "no start second gives the wanted problem";
    return BaseTime;
}

// The operation of a code of the story tables (tests/support/word_problem_draws.h: 0 +, 1 -, 2 x).
Operation operationOf(int code) {
    return code == 1 ? Operation::Subtraction : code == 2 ? Operation::Multiplication : Operation::Addition;
}

struct Problem {
    int level = 1;
    int operation = 0;  // a code of the story tables
    const char* first = "Maya";
    const char* second = "Peter";
    const char* object = "marbles";
};

// Whether the last play's problem came back answered right.
bool answeredRight = false;

SessionResult play(const std::string& keys, const Problem& p, long long start = BaseTime) {
    ScreenSetup setup;
    setup.startTime = start;
    answeredRight = false;
    return runOnScreen(
        keys,
        [p]() {
            answeredRight = runWordProblem(p.level, operationOf(p.operation), p.first, p.second, p.object);
        },
        setup);
}

std::vector<std::string> story(const Problem& p, const Counts& c, const std::string& n1,
                               const std::string& n2) {
    return testing_support::wordStory(p.operation, c, n1, n2, p.object);
}

std::vector<PlacedText> storyPlaced(const std::vector<std::string>& lines) {
    return {{lines[0], 1, 94, Foreground, 4, 1, 0},
            {lines[1], 1, 141, Foreground, 4, 1, 0},
            {lines[2], 1, 188, Foreground, 4, 1, 0},
            {"Answer =", 1, 282, Foreground, 4, 1, 0}};
}

std::string typed(int value) {
    return std::to_string(value) + " <Enter> ";
}
std::string wrongFor(const Counts& c) {
    return typed(c.answer == 0 ? 1 : c.answer + 1);
}

}  // namespace

TEST(WordProblem, CountsForEveryOperationAndLevel) {
    // Levels past an operation's last row use that row; a level below the first uses the first.
    struct Case {
        int operation;
        int level;
    };
    std::vector<Case> cases;
    for (int operation = 0; operation < 3; ++operation)
        for (int level : {0, 1, 2, 3, 4, 9}) cases.push_back({operation, level});
    for (const Case& c : cases) {
        for (long long start = BaseTime; start < BaseTime + 12; ++start) {
            SCOPED_TRACE("operation " + std::to_string(c.operation) + ", level " + std::to_string(c.level) +
                         ", start " + std::to_string(start));
            Problem p;
            p.level = c.level;
            p.operation = c.operation;
            SessionResult result = play("", p, start);
            expectPlacedTexts(eventsOf(result, "text"),
                              storyPlaced(story(p, countsAt(start, c.level, c.operation), "Maya", "Peter")));
            if (HasFailure())
                return;
        }
    }
}

TEST(WordProblem, CountsStayInTheRangesOfTheirLevel) {
    // The smallest and largest a and b of each operation's levels 1 to 4 (subtraction after its swap,
    // so a is never below b; multiplication's level 4 is its level 3), every bound reached.
    struct Range {
        int operation;
        int level;
        int aLo, aHi, bLo, bHi;
    };
    const std::vector<Range> ranges = {
        {0, 1, 2, 4, 2, 4}, {0, 2, 2, 6, 2, 6}, {0, 3, 2, 9, 2, 9},   {0, 4, 2, 15, 2, 14},
        {1, 1, 2, 6, 2, 6}, {1, 2, 2, 9, 2, 9}, {1, 3, 2, 15, 2, 15}, {1, 4, 2, 25, 2, 25},
        {2, 1, 2, 4, 2, 3}, {2, 2, 1, 4, 2, 5}, {2, 3, 1, 5, 2, 6},   {2, 4, 1, 5, 2, 6},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE("operation " + std::to_string(r.operation) + ", level " + std::to_string(r.level));
        int aLo = 1000, aHi = -1, bLo = 1000, bHi = -1;
        for (long long start = BaseTime; start < BaseTime + 3000; ++start) {
            const Counts c = countsAt(start, r.level, r.operation);
            aLo = std::min(aLo, c.a);
            aHi = std::max(aHi, c.a);
            bLo = std::min(bLo, c.b);
            bHi = std::max(bHi, c.b);
            if (r.operation == 1) {
                EXPECT_GE(c.a, c.b);
            }
        }
        EXPECT_EQ(aLo, r.aLo);
        EXPECT_EQ(aHi, r.aHi);
        EXPECT_EQ(bLo, r.bLo);
        EXPECT_EQ(bHi, r.bHi);
    }
}

TEST(WordProblem, StoriesWorkedOutFromKnownDraws) {
    // A problem started at second 1 draws 16838 and 5758. Addition level 1 (and 0, which plays as 1):
    // a = 16838 % 3 + 2 = 4, b = 5758 % 3 + 2 = 3. Subtraction level 4: a = 16838 % 24 + 2 = 16,
    // b = 5758 % 24 + 2 = 24, swapped so that a is the larger. Multiplication level 2: a = 16838 % 4 +
    // 1 = 3, b = 5758 % 4 + 2 = 4; level 9 plays as 3: a = 16838 % 5 + 1 = 4, b = 5758 % 5 + 2 = 5.
    struct Case {
        int operation;
        int level;
        std::vector<std::string> lines;
        int answer;
    };
    const std::vector<Case> cases = {
        {0, 1, {"Maya has 4 marbles.", "Peter has 3 marbles.", "How many marbles do they have together?"}, 7},
        {0, 0, {"Maya has 4 marbles.", "Peter has 3 marbles.", "How many marbles do they have together?"}, 7},
        {1,
         4,
         {"Maya had 24 marbles.", "Maya gave 16 marbles to Peter", "How many marbles does Maya have left?"},
         8},
        {2,
         2,
         {"Maya has 3 marbles.", "Peter has 4 times as many.", "How many marbles does Peter have?"},
         12},
        {2,
         9,
         {"Maya has 4 marbles.", "Peter has 5 times as many.", "How many marbles does Peter have?"},
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("operation " + std::to_string(c.operation) + ", level " + std::to_string(c.level));
        Problem p;
        p.operation = c.operation;
        p.level = c.level;
        SessionResult result = play(typed(c.answer), p, 1);
        ASSERT_EQ(result.status, 0);
        expectPlacedTexts(eventsOf(result, "text"), storyPlaced(c.lines));
        EXPECT_TRUE(answeredRight);
        EXPECT_EQ(countText(result, "Yes!"), 1);
    }
}

TEST(WordProblem, RightAnswersOnEitherTry) {
    struct Case {
        const char* what;
        int operation;
        int level;
        bool firstTry;
    };
    for (const Case& c : std::vector<Case>{{"addition, first try", 0, 2, true},
                                           {"subtraction, second try", 1, 4, false},
                                           {"multiplication, first try", 2, 2, true}}) {
        SCOPED_TRACE(c.what);
        Problem p;
        p.operation = c.operation;
        p.level = c.level;
        // Two-digit answers: the entry takes two characters before Enter.
        const long long start =
            startWhere(c.level, c.operation, [](const Counts& k) { return k.answer >= 10; });
        const Counts counts = countsAt(start, c.level, c.operation);
        const std::string keys = (c.firstTry ? "" : wrongFor(counts)) + typed(counts.answer);
        SessionResult result = play(keys, p, start);
        ASSERT_EQ(result.status, 0);
        EXPECT_TRUE(answeredRight);
        EXPECT_EQ(state.praiseStep, 0);
        const std::vector<int> tones = testing_support::tonesPlayed(result);
        ASSERT_FALSE(tones.empty());
        EXPECT_EQ(tones[c.firstTry ? 0 : 1], 880);
        // Then the praise burst's seven rising steps.
        const std::vector<int> burst = {880, 960, 1040, 1120, 1200, 1280, 1360};
        ASSERT_GE(tones.size(), burst.size());
        EXPECT_EQ(std::vector<int>(tones.end() - static_cast<long>(burst.size()), tones.end()), burst);
        EXPECT_EQ(countText(result, "Try again."), c.firstTry ? 0 : 2);  // shown, then erased
        std::vector<PlacedText> expected = storyPlaced(story(p, counts, "Maya", "Peter"));
        if (!c.firstTry) {
            expected.push_back({"Try again.", 360, EntryY, Foreground, 4, 1});
            expected.push_back({"Try again.", 360, EntryY, 0, 4, 1});
        }
        expectPlacedTexts(eventsOf(result, "text"), expected);
        // The typed answer drawn bold in the box, then "Yes!" in a bright colour beside it, left there.
        int yesColour = -1;
        int bold = 0;
        for (const TraceEvent& e : eventsOf(result, "text")) {
            if (e.text.at("s") == "Yes!")
                yesColour = static_cast<int>(e.number.at("colour"));
            if (e.text.at("s") == std::to_string(counts.answer) && e.number.at("colour") == Foreground &&
                e.number.at("y") >= EntryY && e.number.at("y") <= EntryY + 1)
                ++bold;
        }
        EXPECT_GE(yesColour, 57);
        EXPECT_LE(yesColour, 63);
        EXPECT_EQ(countText(result, "Yes!"), 1);
        EXPECT_EQ(bold, 1 + 4);  // the echo, then the bold redraw
        EXPECT_EQ(drawing.unitY, 47);
    }
}

TEST(WordProblem, TwoWrongTriesShowTheWorkedSentence) {
    struct Case {
        int operation;
        const char* sign;
    };
    for (const Case& c : std::vector<Case>{{0, " + "}, {1, " - "}, {2, " x "}}) {
        SCOPED_TRACE(c.sign);
        Problem p;
        p.operation = c.operation;
        p.level = 3;
        const Counts counts = countsAt(BaseTime, 3, c.operation);
        SessionResult result = play(wrongFor(counts) + wrongFor(counts) + "<Space>", p);
        ASSERT_EQ(result.status, 0);
        EXPECT_FALSE(answeredRight);
        const std::string sentence = std::to_string(counts.a) + c.sign + std::to_string(counts.b) + " = " +
                                     std::to_string(counts.answer);
        expectPlacedTexts(eventsOf(result, "text"),
                          {{sentence, 27, 376, Foreground, 6, 4, 0},
                           {std::to_string(counts.answer), EntryX, EntryY, Foreground, 6, 4},
                           {"Press space-bar", 319, 445, 60, 3, 1}});
        EXPECT_EQ(countText(result, "Yes!"), 0);
        const std::vector<int> tones = testing_support::tonesPlayed(result);
        EXPECT_EQ(tones[0], 187);
        EXPECT_EQ(tones[1], 187);
    }
}

TEST(WordProblem, EqualCountsLeaveNoneAndTakeOneDigitOnly) {
    const long long start = startWhere(1, 1, [](const Counts& c) { return c.answer == 0; });
    Problem p;
    p.operation = 1;
    struct Case {
        const char* what;
        std::string keys;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"Enter alone", "<Enter>", false},
        {"0", "0 <Enter>", false},
        {"a blank left by Backspace", "5 <Backspace> <Enter>", false},
        {"10, then 0", "\"10\" <Enter> 0 <Enter>", true},
        {"10, then Enter alone: still two characters", "\"10\" <Enter> <Enter> 0 <Enter>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionResult result = play(c.keys, p, start);
        ASSERT_EQ(result.status, 0);
        EXPECT_TRUE(answeredRight);
        EXPECT_EQ(countText(result, "Enter one digit only!") > 0, c.refused);
        EXPECT_EQ(countText(result, "Try again."), 0);
    }
}

TEST(WordProblem, TheSecondTryStartsFromTheFirstTrysText) {
    // The wrong first answer is shown again at the second entry and erased at its first key; Enter
    // alone reads it again, so where the answer is 0 it stays wrong.
    const long long start = startWhere(1, 1, [](const Counts& c) { return c.answer == 0; });
    Problem p;
    p.operation = 1;
    SessionResult result = play("5 <Enter> <Enter> <Space>", p, start);
    ASSERT_EQ(result.status, 0);
    EXPECT_FALSE(answeredRight);
    EXPECT_EQ(countText(result, "Try again."), 2);  // shown, then erased
    bool tryAgainShown = false;
    bool erasedBySecondEntry = false;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        tryAgainShown = tryAgainShown || (e.text.at("s") == "Try again." && e.number.at("colour") != 0);
        erasedBySecondEntry =
            erasedBySecondEntry || (tryAgainShown && e.text.at("s") == "5" && e.number.at("x") == EntryX &&
                                    e.number.at("colour") == 0);
    }
    EXPECT_TRUE(erasedBySecondEntry);
}

TEST(WordProblem, TwoOrThreeCharactersAreTakenWhenTheAnswerIsNotZero) {
    Problem p;
    const long long start = startWhere(4, 0, [](const Counts& c) { return c.answer >= 10; });
    p.level = 4;
    // Three keys end the entry by themselves; the third is part of the text ("12x" is refused key by
    // key, "125" reads as 125).
    SessionResult result = play("\"125\" \"999\" <Space>", p, start);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "Enter one digit only!"), 0);
    EXPECT_FALSE(answeredRight);
    // The last entry, left drawn by its length, gives way to the right answer.
    bool erased = false;
    for (const TraceEvent& e : eventsOf(result, "text"))
        erased = erased || (e.text.at("s") == "999" && e.number.at("colour") == 0);
    EXPECT_TRUE(erased);
}

TEST(WordProblem, ACountOfOneKeepsThePluralNoun) {
    const long long start = startWhere(2, 2, [](const Counts& c) { return c.a == 1; });
    Problem p;
    p.operation = 2;
    p.level = 2;
    p.object = "crayons";
    SessionResult result = play("", p, start);
    EXPECT_EQ(countText(result, "Maya has 1 crayons."), 1);
}

TEST(WordProblem, NamesOfAFullFieldWithoutTheirNulAreShownWholeAndNoMore) {
    // Each name sits alone in a 12-byte allocation with no NUL, so reading past it is caught.
    struct Case {
        const char* what;
        std::string first;
        std::string second;
    };
    const std::vector<Case> cases = {
        {"eleven characters", "Bartholomew", "Maximiliana"},
        {"twelve without a NUL", "Christabella", "Wilhelminaaa"},
    };
    for (int operation = 0; operation < 3; ++operation) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", operation " + std::to_string(operation));
            auto first = std::make_unique<char[]>(ProblemNameBytes);
            auto second = std::make_unique<char[]>(ProblemNameBytes);
            std::memset(first.get(), 0, ProblemNameBytes);
            std::memset(second.get(), 0, ProblemNameBytes);
            std::memcpy(first.get(), c.first.data(), c.first.size());
            std::memcpy(second.get(), c.second.data(), c.second.size());
            auto object = std::make_unique<char[]>(WordProblemObjectBytes);
            std::memset(object.get(), 0, WordProblemObjectBytes);
            std::memcpy(object.get(), "stickers", 8);
            Problem p;
            p.operation = operation;
            p.level = 4;
            p.first = first.get();
            p.second = second.get();
            p.object = object.get();
            // The longest counts the level can draw make the longest lines.
            const long long start = startWhere(4, operation, [operation](const Counts& k) {
                return operation == 2 ? k.a == 5 && k.b == 6 : k.a >= 10 && k.b >= 10;
            });
            const Counts counts = countsAt(start, 4, operation);
            SessionResult result = play(wrongFor(counts) + wrongFor(counts) + "<Space>", p, start);
            ASSERT_EQ(result.status, 0);
            Problem shown = p;
            shown.object = "stickers";
            expectPlacedTexts(eventsOf(result, "text"), storyPlaced(story(shown, counts, c.first, c.second)));
        }
    }
}
