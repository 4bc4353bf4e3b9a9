// The Multiply item of the operation menu and the three word-problem items: for every level, what runs
// in which order with which arguments, which category is scored, Multiply level 1's direct raise, and
// the word problems' objects and names drawn for each problem from the student's own record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "activities/stacked_problem.h"
#include "model/program_state.h"
#include "model/records.h"
#include "platform/pc.h"
#include "program/main_menu.h"
#include "program/menu_dispatch.h"
#include "support/arithmetic_screens.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "support/word_problem_draws.h"

using testing_support::AskedProblem;
using testing_support::countText;
using testing_support::Draws;
using testing_support::eventsOf;
using testing_support::ProblemKind;
using testing_support::SessionResult;
using testing_support::TraceEvent;
using testing_support::WordCounts;

namespace {

constexpr long long StartTime = 1767225600;
constexpr unsigned Seed = 4242;  // the generator as the menu leaves it when the item starts
constexpr int Foreground = 63;
const char* const StepperPrompt = "Press 1, 2, 3, 4, or 5";

void signInAnn() {
    resetStudentRecord(0);
    std::strcpy(state.records[0].firstName, "Ann");
    std::strcpy(state.studentFirst, "Ann");
    state.currentStudent = 0;
}

struct ItemRun {
    SessionResult result;
    SkillCategory categories[TrackedCategoryCount] = {};
};

ItemRun runItem(
    const MenuTable& table, int key, int slot, int level, const std::string& keys,
    const std::function<void()>& setup = [] {}) {
    ItemRun run;
    run.result = testing_support::runOnScreen(keys, [&]() {
        signInAnn();
        setup();
        state.records[0].categories[slot].level = static_cast<uint16_t>(level);
        pc::srand(Seed);
        MenuRoutine item = findMenuItem(table, key);
        ASSERT_NE(item, nullptr);
        item();
        for (int k = 0; k < TrackedCategoryCount; ++k) run.categories[k] = state.records[0].categories[k];
    });
    return run;
}

// ---- Multiply -----------------------------------------------------------------------------------

constexpr int R3 = -3;

struct Call {
    ProblemKind kind;
    int position;
    int level;
};

std::vector<Call> repeated(int times, std::vector<Call> calls) {
    std::vector<Call> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), calls.begin(), calls.end());
    return all;
}

// The problems asked against the calls: kind, multiplication, position (a random one as the draw made
// just before the call) and the numbers the level draws from the problem's reseed.
void expectMultiplications(const SessionResult& result, const std::vector<Call>& calls) {
    const std::vector<AskedProblem> asked = testing_support::problemsAsked(result);
    ASSERT_EQ(asked.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("problem " + std::to_string(i + 1));
        const Call& want = calls[i];
        const AskedProblem& got = asked[i];
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.operation, 3);
        int position = want.position;
        if (position < 0) {
            // The stepper draws nothing, so the first draw is the one the menu left.
            if (i == 0) {
                pc::srand(Seed);
            } else {
                pc::srand(static_cast<unsigned>(asked[i - 1].reseedSecond(StartTime)));
                generateOperands(Operation::Multiplication, calls[i - 1].level,
                                 calls[i - 1].kind == ProblemKind::Sentence);
            }
            position = pc::rand() % -want.position + 1;
        }
        EXPECT_EQ(got.position, position);
        pc::srand(static_cast<unsigned>(got.reseedSecond(StartTime)));
        const Operands o =
            generateOperands(Operation::Multiplication, want.level, want.kind == ProblemKind::Sentence);
        EXPECT_EQ(got.numbers[0], o.first);
        EXPECT_EQ(got.numbers[1], o.second);
        EXPECT_EQ(got.numbers[2], o.result);
    }
}

// ---- Word problems ------------------------------------------------------------------------------

// Names unlike the reset ones, so that every name shown can be traced to its place in the record.
const char* const OwnNames[ProblemNameCount] = {"Ada", "Ben", "Cal", "Dee", "Eve", "Fay",
                                                "Gus", "Hal", "Ivy", "Jo",  "Kim", "Lou"};

void giveOwnNames() {
    for (int i = 0; i < ProblemNameCount; ++i) std::strcpy(state.records[0].problemNames[i], OwnNames[i]);
}

// The stories of a run, one per problem: the lines at y 94, 141 and 188 (VGA) in the foreground.
struct Story {
    std::string lines[3];
    long long startMs = 0;
};

std::vector<Story> storiesTold(const SessionResult& result) {
    std::vector<Story> stories;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (e.number.at("x") != 1 || e.number.at("colour") != Foreground || e.number.at("hj") != 0)
            continue;
        const long long y = e.number.at("y");
        if (y == 94) {
            stories.push_back({});
            stories.back().startMs = e.t;
        }
        if (!stories.empty() && (y == 94 || y == 141 || y == 188))
            stories.back().lines[(y - 94) / 47] = e.text.at("s");
    }
    return stories;
}

// What each problem of a word-problem set must tell: from the generator as the menu left it, the
// object, the second and the first name; the counts from the problem's own reseed; after two wrong
// tries nothing more is drawn, so the next problem's object follows the counts.
struct Expected {
    std::vector<std::string> lines;
    WordCounts counts;
};

Expected expectedProblem(Draws& menu, const Story& told, int level, int operation) {
    const int object = menu.rand() % 10;
    const int second = menu.rand() % 6;
    const int first = menu.rand() % 6;
    Draws problem(StartTime + told.startMs / 1000);
    Expected e;
    e.counts = testing_support::drawWordCounts(problem, level, operation);
    e.lines = testing_support::wordStory(operation, e.counts, OwnNames[first], OwnNames[6 + second],
                                         WordProblemObjects[object]);
    menu = problem;
    return e;
}

// Plays a word-problem set answering every problem wrong twice, reading each problem as it comes.
ItemRun playWrongSet(int key, int slot, int level, int operation) {
    std::string keys;
    ItemRun run;
    for (int problem = 0; problem <= 4; ++problem) {
        run = runItem(WordProblemMenuItems, key, slot, level, keys, giveOwnNames);
        if (problem == 4)
            break;
        const std::vector<Story> stories = storiesTold(run.result);
        EXPECT_EQ(stories.size(), static_cast<size_t>(problem + 1));
        if (stories.size() != static_cast<size_t>(problem + 1))
            break;
        Draws menu(Seed);
        Expected e;
        for (int i = 0; i <= problem; ++i) e = expectedProblem(menu, stories[i], level, operation);
        keys += testing_support::wrongWordAnswer(e.counts) + testing_support::wrongWordAnswer(e.counts) +
                "<Space> ";
    }
    return run;
}

// The first integer in a line of a story.
int firstNumber(const std::string& line) {
    const size_t at = line.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at));
}

int answerOf(const Story& s, int operation) {
    const int a = firstNumber(s.lines[0]);
    const int b = firstNumber(s.lines[1]);
    return operation == 0 ? a + b : operation == 1 ? a - b : a * b;
}

}  // namespace

TEST(MultiplyItem, RunsTheStepperAndTheSetOfItsLevel) {
    struct Row {
        int level;
        std::vector<Call> calls;
        bool stepper;
        bool scored;
    };
    const Call sentence1{ProblemKind::Sentence, 2, 1};
    const Call sentenceR3{ProblemKind::Sentence, R3, 2};
    const Call stacked1{ProblemKind::Stacked, 2, 1};
    const Call stackedR3{ProblemKind::Stacked, R3, 2};
    const std::vector<Row> rows = {
        {0, {}, false, false},
        {1, {}, true, false},
        {2, repeated(4, {sentence1}), true, true},
        {3, repeated(2, {sentenceR3, stacked1}), true, true},
        {4, repeated(4, {stackedR3}), true, true},
        {5, {}, false, false},
        {65535, {}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        std::string keys = row.stepper ? "3 <Space> <Space> Q " : "";
        for (size_t i = 0; i < row.calls.size(); ++i) keys += "\"99\" <Enter> \"98\" <Enter> <Space> ";
        const ItemRun run = runItem(OperationMenuItems, '3', MultiplySlot, row.level, keys);
        ASSERT_EQ(run.result.status, 0);
        EXPECT_TRUE(eventsOf(run.result, "end").empty()) << "keys left over or missing";
        EXPECT_EQ(countText(run.result, StepperPrompt), row.stepper ? 1 : 0);
        expectMultiplications(run.result, row.calls);
        // Level 1 is raised straight to 2; a scored set answered wrong adds 4 attempts and keeps the level.
        EXPECT_EQ(run.categories[MultiplySlot].level, row.level == 1 ? 2 : row.level);
        for (int k = 0; k < TrackedCategoryCount; ++k) {
            EXPECT_EQ(run.categories[k].attempted, k == MultiplySlot && row.scored ? 4 : 0) << "slot " << k;
            EXPECT_EQ(run.categories[k].correct, 0) << "slot " << k;
        }
        EXPECT_EQ(countText(run.result, "Very good, Ann"), 0);
    }
}

TEST(MultiplyItem, LevelOneThroughTheMenusShowsOnlyTheStepperAndStandsAtTwo) {
    const SessionResult result = testing_support::runOnScreen("2 3 5 <Space> q <Esc> <Esc>", []() {
        signInAnn();
        state.records[0].categories[MultiplySlot].level = 1;
        runMainMenu();
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(eventsOf(result, "end").empty());
    EXPECT_TRUE(testing_support::problemsAsked(result).empty());
    EXPECT_EQ(countText(result, "Press 5 again or Q to quit."), 1);
    EXPECT_EQ(state.records[0].categories[MultiplySlot].level, 2);
    EXPECT_EQ(state.records[0].categories[MultiplySlot].attempted, 0);
    EXPECT_EQ(state.lastSetPercent, 0);
    // The operation menu is drawn on '2' and again after the stepper.
    EXPECT_EQ(countText(result, "Press 1, 2, or 3    ( Esc = Exit )"), 2);
}

TEST(WordProblemItems, EachProblemDrawsItsObjectAndNamesAndTheLevelAsStored) {
    struct Case {
        int key;
        int slot;
        int operation;
    };
    const std::vector<Case> items = {{'1', WordProblemsAddSlot, 0},
                                     {'2', WordProblemsSubtractSlot, 1},
                                     {'3', WordProblemsMultiplySlot, 2}};
    for (const Case& item : items) {
        // Levels outside the tables run too, as stored: past the last row as the last row, 0 as the first.
        for (int level : {1, 3, 0, 9}) {
            SCOPED_TRACE("item " + std::string(1, static_cast<char>(item.key)) + ", level " +
                         std::to_string(level));
            const ItemRun run = playWrongSet(item.key, item.slot, level, item.operation);
            ASSERT_EQ(run.result.status, 0);
            EXPECT_TRUE(eventsOf(run.result, "end").empty()) << "keys left over or missing";
            const std::vector<Story> stories = storiesTold(run.result);
            ASSERT_EQ(stories.size(), 4u);
            Draws menu(Seed);
            for (size_t i = 0; i < stories.size(); ++i) {
                SCOPED_TRACE("problem " + std::to_string(i + 1));
                const Expected e = expectedProblem(menu, stories[i], level, item.operation);
                for (int line = 0; line < 3; ++line) EXPECT_EQ(stories[i].lines[line], e.lines[line]);
            }
            for (int k = 0; k < TrackedCategoryCount; ++k) {
                EXPECT_EQ(run.categories[k].attempted, k == item.slot ? 4 : 0) << "slot " << k;
                EXPECT_EQ(run.categories[k].correct, 0) << "slot " << k;
            }
            EXPECT_EQ(run.categories[item.slot].level, level);
            if (HasFailure())
                return;
        }
    }
}

TEST(WordProblemItems, TheFirstProblemOfASetWorkedOut) {
    // The generator as the menu leaves it (seed 4242) draws 26623, 32318, 19077: object 26623 % 10 = 3,
    // the fourth word, pencils; the second child 6 + 32318 % 6 = name 8, Ivy; the first 19077 % 6 = name
    // 3, Dee. The problem reseeds from the start second, which draws 3549 and 11086: at addition's
    // level 1, 3549 % 3 + 2 = 2 and 11086 % 3 + 2 = 3.
    const ItemRun run = runItem(WordProblemMenuItems, '1', WordProblemsAddSlot, 1, "", giveOwnNames);
    const std::vector<Story> stories = storiesTold(run.result);
    ASSERT_FALSE(stories.empty());
    EXPECT_EQ(stories[0].startMs, 0);
    EXPECT_EQ(stories[0].lines[0], "Dee has 2 pencils.");
    EXPECT_EQ(stories[0].lines[1], "Ivy has 3 pencils.");
    EXPECT_EQ(stories[0].lines[2], "How many pencils do they have together?");
}

TEST(WordProblemItems, ASetAnsweredRightIsScoredAndNamesChangedInTheRecordAppearNext) {
    // Two sets of subtraction word problems, every problem read off the screen and answered right; the
    // record's names change between the sets, as the options change them.
    const char* const NewNames[ProblemNameCount] = {"Mo",  "Ned", "Oli", "Pia", "Quin", "Rae",
                                                    "Sam", "Tia", "Uma", "Val", "Wes",  "Xia"};
    auto body = [&]() {
        signInAnn();
        giveOwnNames();
        state.records[0].categories[WordProblemsSubtractSlot].level = 2;
        MenuRoutine item = findMenuItem(WordProblemMenuItems, '2');
        ASSERT_NE(item, nullptr);
        item();
        for (int i = 0; i < ProblemNameCount; ++i) std::strcpy(state.records[0].problemNames[i], NewNames[i]);
        item();
    };
    std::string keys;
    SessionResult result;
    for (int problem = 0; problem <= 8; ++problem) {
        result = testing_support::runOnScreen(keys, body);
        if (problem == 8)
            break;
        const std::vector<Story> stories = storiesTold(result);
        ASSERT_EQ(stories.size(), static_cast<size_t>(problem + 1));
        keys += std::to_string(answerOf(stories[problem], 1)) + " <Enter> ";
    }
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(eventsOf(result, "end").empty());
    const std::vector<Story> stories = storiesTold(result);
    ASSERT_EQ(stories.size(), 8u);
    for (size_t i = 0; i < stories.size(); ++i) {
        SCOPED_TRACE("problem " + std::to_string(i + 1));
        const char* const* names = i < 4 ? OwnNames : NewNames;
        // "N1 had ..." and "N1 gave ... to N2": the first child from names 0 to 5, the second from 6 to 11.
        const std::string& line = stories[i].lines[1];
        bool found = false;
        for (int a = 0; a < 6 && !found; ++a)
            for (int b = 6; b < 12 && !found; ++b)
                found = line.rfind(std::string(names[a]) + " gave ", 0) == 0 &&
                        line.size() > std::strlen(names[b]) &&
                        line.compare(line.size() - std::strlen(names[b]) - 4, std::string::npos,
                                     std::string(" to ") + names[b]) == 0;
        EXPECT_TRUE(found) << line;
    }
    const SkillCategory& slot = state.records[0].categories[WordProblemsSubtractSlot];
    EXPECT_EQ(slot.correct, 8);
    EXPECT_EQ(slot.attempted, 8);
    EXPECT_EQ(slot.level, 4);  // each set passed
    EXPECT_EQ(countText(result, "Very good, Ann"), 2);
    EXPECT_EQ(countText(result, "Yes!"), 8);
}
