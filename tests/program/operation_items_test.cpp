// The Add and Subtract items of the operation menu: for every level, which problems are asked in which
// order, with which hidden position, operation and level, and which skill category is scored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "activities/stacked_problem.h"
#include "model/program_state.h"
#include "platform/pc.h"
#include "program/main_menu.h"
#include "program/menu_dispatch.h"
#include "support/arithmetic_screens.h"
#include "support/screen_checks.h"
#include "support/session.h"

using testing_support::AskedProblem;
using testing_support::ProblemKind;
using testing_support::SessionResult;

namespace {

constexpr long long StartTime = 1767225600;
constexpr unsigned Seed = 4242;  // the generator as the menu leaves it when the item starts

// Position R2 and R3: the fresh draw rand % 2 + 1 or rand % 3 + 1 made for that call.
constexpr int R2 = -2;
constexpr int R3 = -3;

struct Call {
    ProblemKind kind;
    int position;
    int operation;
    int level;
};

constexpr Call sentence(int position, int operation, int level) {
    return {ProblemKind::Sentence, position, operation, level};
}
constexpr Call stacked(int position, int operation, int level) {
    return {ProblemKind::Stacked, position, operation, level};
}

std::vector<Call> repeated(int times, std::vector<Call> calls) {
    std::vector<Call> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), calls.begin(), calls.end());
    return all;
}

struct Row {
    int level;
    std::vector<Call> calls;  // empty: nothing runs and nothing is scored
};

struct ItemRun {
    SessionResult result;
    SkillCategory categories[TrackedCategoryCount] = {};
};

// Runs the item behind key with the student's level in slot, every problem answered wrong twice.
ItemRun runItem(int key, int slot, int level, int problems) {
    std::string keys;
    for (int i = 0; i < problems; ++i) keys += "\"99\" <Enter> \"98\" <Enter> <Space> ";
    ItemRun run;
    run.result = testing_support::runOnScreen(keys, [&]() {
        std::strcpy(state.records[0].firstName, "Ann");
        std::strcpy(state.studentFirst, "Ann");
        state.currentStudent = 0;
        state.records[0].categories[slot].level = static_cast<uint16_t>(level);
        pc::srand(Seed);
        MenuRoutine item = findMenuItem(OperationMenuItems, key);
        ASSERT_NE(item, nullptr);
        item();
        for (int k = 0; k < TrackedCategoryCount; ++k) run.categories[k] = state.records[0].categories[k];
    });
    return run;
}

// Checks the problems asked against the row: kind, operation and position as drawn, the level by the
// numbers that level draws from the problem's reseed, and each random position as the draw made just
// before the call, from the generator as the previous problem left it.
void expectCalls(const ItemRun& run, const std::vector<Call>& calls) {
    const std::vector<AskedProblem> asked = testing_support::problemsAsked(run.result);
    ASSERT_EQ(asked.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("problem " + std::to_string(i + 1));
        const Call& want = calls[i];
        const AskedProblem& got = asked[i];
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.operation, want.operation);
        int position = want.position;
        if (position < 0) {
            if (i == 0) {
                pc::srand(Seed);
            } else {
                const Call& before = calls[i - 1];
                pc::srand(static_cast<unsigned>(asked[i - 1].reseedSecond(StartTime)));
                generateOperands(testing_support::operationAt(before.operation), before.level,
                                 before.kind == ProblemKind::Sentence);
            }
            position = pc::rand() % -want.position + 1;
        }
        EXPECT_EQ(got.position, position);
        pc::srand(static_cast<unsigned>(got.reseedSecond(StartTime)));
        const Operands o = generateOperands(testing_support::operationAt(want.operation), want.level,
                                            want.kind == ProblemKind::Sentence);
        EXPECT_EQ(got.numbers[0], o.first);
        EXPECT_EQ(got.numbers[1], o.second);
        EXPECT_EQ(got.numbers[2], o.result);
    }
}

void expectItem(int key, int slot, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        const ItemRun run = runItem(key, slot, row.level, static_cast<int>(row.calls.size()));
        ASSERT_EQ(run.result.status, 0);
        EXPECT_TRUE(testing_support::eventsOf(run.result, "end").empty()) << "keys left over or missing";
        expectCalls(run, row.calls);
        // All answers wrong: a scored set adds 4 attempts and no correct ones to its slot alone, and the
        // level stays.
        for (int k = 0; k < TrackedCategoryCount; ++k) {
            const bool scored = k == slot && !row.calls.empty();
            EXPECT_EQ(run.categories[k].attempted, scored ? 4 : 0) << "slot " << k;
            EXPECT_EQ(run.categories[k].correct, 0) << "slot " << k;
        }
        EXPECT_EQ(run.categories[slot].level, row.level);
    }
}

}  // namespace

TEST(OperationItems, AddRunsTheSetOfItsLevel) {
    const std::vector<Row> rows = {
        {0, {}},
        {1, repeated(4, {sentence(2, 1, 1)})},
        {2, repeated(2, {sentence(R2, 1, 1), stacked(2, 1, 1)})},
        {3, repeated(2, {stacked(R2, 1, 2), sentence(R2, 1, 2)})},
        {4, repeated(2, {sentence(R3, 1, 3), stacked(R3, 1, 2)})},
        {5, repeated(2, {stacked(R3, 1, 3), sentence(R3, 1, 3)})},
        {6, repeated(4, {stacked(R3, 1, 4)})},
        {7, repeated(4, {stacked(R3, 1, 4)})},
        {10, {}},
        {65535, {}},
    };
    expectItem('1', AddSlot, rows);
}

TEST(OperationItems, SubtractRunsTheSetOfItsLevel) {
    const std::vector<Row> rows = {
        {0, {}},
        {1, repeated(4, {sentence(2, 2, 1)})},
        {2, repeated(2, {sentence(R2, 2, 1), stacked(2, 2, 1)})},
        {3, repeated(2, {stacked(R3, 2, 2), sentence(R3, 2, 2)})},
        {4, repeated(2, {sentence(R3, 2, 3), stacked(R3, 2, 2)})},
        {5, repeated(2, {stacked(R3, 2, 3), sentence(R3, 2, 4)})},
        {6, repeated(4, {stacked(R3, 2, 4)})},
        {7, repeated(4, {stacked(3, 2, 4)})},
        {8, {}},
        {65535, {}},
    };
    expectItem('2', SubtractSlot, rows);
}

TEST(OperationItems, ASetPassedRaisesTheLevelAndTheMenuIsDrawnAgain) {
    // Through the menus: Add at level 1, every problem right on the first try, then Subtract at an
    // out-of-table level, which runs nothing; the operation menu is drawn after each.
    std::string keys = "2 1 ";
    SessionResult result;
    for (int answered = 0; answered <= 4; ++answered) {
        result = testing_support::runOnScreen(keys + "2 <Esc> <Esc>", [&]() {
            std::strcpy(state.records[0].firstName, "Ann");
            std::strcpy(state.studentFirst, "Ann");
            state.records[0].categories[AddSlot].level = 1;
            state.records[0].categories[SubtractSlot].level = 9;
            runMainMenu();
        });
        if (answered == 4)
            break;
        // The problem the keys so far lead to, read off the screen and answered.
        const std::vector<AskedProblem> asked = testing_support::problemsAsked(result);
        ASSERT_GT(asked.size(), static_cast<size_t>(answered));
        keys += testing_support::answerKeys(asked[answered].hidden());
    }
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(testing_support::eventsOf(result, "end").empty());
    EXPECT_EQ(testing_support::problemsAsked(result).size(), 4u);
    EXPECT_EQ(state.records[0].categories[AddSlot].level, 2);
    EXPECT_EQ(state.records[0].categories[AddSlot].correct, 4);
    EXPECT_EQ(state.records[0].categories[AddSlot].attempted, 4);
    EXPECT_EQ(state.records[0].categories[SubtractSlot].attempted, 0);
    EXPECT_EQ(testing_support::countText(result, "Very good, Ann"), 1);
    // Drawn on '2', after Add, and after the Subtract key that ran nothing.
    EXPECT_EQ(testing_support::countText(result, "Press 1, 2, or 3    ( Esc = Exit )"), 3);
}

TEST(OperationItems, AddAtLevelsEightAndNineRunsFourColumnAdditionsOfThreeNumbers) {
    // Column addition: three numbers at x = maxX / 10 x 6 on rows 6w, 9w, 12w (w = maxY / 24), none on
    // row 3w. Each problem is read off the screen and answered right, ones then tens.
    constexpr int ColumnX = 378;
    auto columnNumbers = [](const SessionResult& result, std::vector<int>& fourth) {
        std::vector<int> shown;
        for (const testing_support::TraceEvent& e : testing_support::eventsOf(result, "text")) {
            if (e.number.at("x") != ColumnX || e.number.at("colour") == 0)
                continue;
            const std::string& s = e.text.at("s");
            if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const long long y = e.number.at("y");
            if (y == 114 || y == 171 || y == 228)
                shown.push_back(std::stoi(s));
            if (y == 57)
                fourth.push_back(std::stoi(s));
        }
        return shown;
    };
    for (int level : {8, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto body = [level]() {
            std::strcpy(state.records[0].firstName, "Ann");
            std::strcpy(state.studentFirst, "Ann");
            state.records[0].categories[AddSlot].level = static_cast<uint16_t>(level);
            findMenuItem(OperationMenuItems, '1')();
        };
        std::string keys;
        SessionResult result;
        std::vector<int> fourth;
        for (int problem = 0; problem <= 4; ++problem) {
            result = testing_support::runOnScreen(keys, body);
            if (problem == 4)
                break;
            const std::vector<int> shown = columnNumbers(result, fourth);
            ASSERT_EQ(shown.size(), static_cast<size_t>(3 * (problem + 1)));
            // A bold number's first stroke stands at the point: three a problem.
            const int sum = shown[3 * problem] + shown[3 * problem + 1] + shown[3 * problem + 2];
            keys += testing_support::answerKeys(sum % 10);
            if (sum >= 10)
                keys += testing_support::answerKeys(sum / 10);
        }
        ASSERT_EQ(result.status, 0);
        EXPECT_TRUE(testing_support::eventsOf(result, "end").empty());
        EXPECT_EQ(columnNumbers(result, fourth).size(), 12u);
        EXPECT_TRUE(fourth.empty());
        EXPECT_TRUE(testing_support::problemsAsked(result).empty());
        // Scored in the Add slot with no correct answers, so the level stays.
        const SkillCategory& add = state.records[0].categories[AddSlot];
        EXPECT_EQ(add.attempted, 4);
        EXPECT_EQ(add.correct, 0);
        EXPECT_EQ(add.level, level);
        EXPECT_EQ(state.records[0].categories[SubtractSlot].attempted, 0);
    }
}

TEST(OperationItems, TheSameStartAndKeysGiveTheSameSet) {
    // Positions drawn by the menu and numbers drawn by each problem all follow from the start time.
    const ItemRun first = runItem('1', AddSlot, 4, 4);
    const ItemRun again = runItem('1', AddSlot, 4, 4);
    ASSERT_EQ(first.result.status, 0);
    EXPECT_EQ(testing_support::textsDrawn(first.result), testing_support::textsDrawn(again.result));
    EXPECT_EQ(testing_support::tonesPlayed(first.result), testing_support::tonesPlayed(again.result));
    EXPECT_EQ(first.result.endMs, again.result.endMs);
}
