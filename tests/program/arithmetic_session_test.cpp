// A whole session with arithmetic: a new student signs in, plays an Add set right on the first try and
// a Subtract set with wrong answers, leaves, and the records file holds the levels and counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "program/startup.h"
#include "startup_fixture.h"
#include "support/arithmetic_screens.h"
#include "support/screen_checks.h"
#include "support/session.h"

using testing_support::answerKeys;
using testing_support::AskedProblem;
using testing_support::SessionResult;

namespace {

class ArithmeticSession : public startup_test::RecordsDirectory {};

const char* const SignIn = "<Space> \"Ann\" <Enter> \"Lee\" <Enter> y ";

// How the student answers problem n of the session (0-based), given its hidden number.
using Answering = std::function<std::string(int n, int hidden)>;

// Builds the key script problem by problem: each run stops where its keys run out, at the next
// problem, whose hidden number is read off the screen and answered; then the rest of the session.
std::string playedKeys(const std::vector<std::pair<std::string, int>>& sets, const Answering& answer,
                       const std::string& ending, const std::function<void()>& prepare) {
    std::string keys = SignIn;
    int asked = 0;
    for (const auto& [menuKeys, problems] : sets) {
        keys += menuKeys;
        for (int i = 0; i < problems; ++i, ++asked) {
            prepare();
            const SessionResult result = testing_support::runSession(keys, runProgram);
            const std::vector<AskedProblem> seen = testing_support::problemsAsked(result);
            if (static_cast<int>(seen.size()) <= asked) {
                ADD_FAILURE() << "problem " << asked + 1 << " was not asked";
                return keys;
            }
            EXPECT_NE(seen[asked].position, 0);
            keys += answer(asked, seen[asked].hidden());
        }
    }
    return keys + ending;
}

TEST_F(ArithmeticSession, AnAddSetRightAndASubtractSetWithWrongAnswers) {
    const startup_test::Students fresh = startup_test::resetStudents();
    auto prepare = [&]() { writeRecordsFile(fresh); };
    // Add: all four right at once. Subtract: wrong then right, wrong twice, right, wrong twice.
    const Answering answer = [](int n, int hidden) -> std::string {
        switch (n) {
            case 4:
                return answerKeys(99) + answerKeys(hidden);
            case 5:
            case 7:
                return answerKeys(99) + answerKeys(98) + "<Space> ";
            default:
                return answerKeys(hidden);
        }
    };
    const std::string keys = playedKeys({{"2 1 ", 4}, {"2 ", 4}}, answer, "<Esc> <Esc> y", prepare);
    prepare();
    const SessionResult result = testing_support::runSession(keys, runProgram);
    SCOPED_TRACE(keys);

    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(testing_support::eventsOf(result, "end").empty()) << "the script ran out";
    const std::vector<AskedProblem> asked = testing_support::problemsAsked(result);
    ASSERT_EQ(asked.size(), 8u);
    for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i].operation, i < 4 ? 1 : 2) << i;
    // Only the Add set passed: one "Very good", four of the first-try praise, one worked picture each
    // for the two problems missed twice.
    EXPECT_EQ(testing_support::countText(result, "Very good, Ann"), 1);
    EXPECT_EQ(testing_support::countText(result, "Press space-bar"), 2);
    EXPECT_EQ(testing_support::countText(result, "Please try again."), 2 * 3);

    const startup_test::Students saved = savedStudents();
    EXPECT_STREQ(saved.records[0].firstName, "Ann");
    const SkillCategory& add = saved.records[0].categories[AddSlot];
    const SkillCategory& subtract = saved.records[0].categories[SubtractSlot];
    EXPECT_EQ(add.level, 2);
    EXPECT_EQ(add.correct, 4);
    EXPECT_EQ(add.attempted, 4);
    EXPECT_EQ(subtract.level, 1);
    EXPECT_EQ(subtract.correct, 2);
    EXPECT_EQ(subtract.attempted, 4);
    for (int slot = 0; slot < TrackedCategoryCount; ++slot) {
        if (slot == AddSlot || slot == SubtractSlot)
            continue;
        EXPECT_EQ(saved.records[0].categories[slot].attempted, 0) << "slot " << slot;
        EXPECT_EQ(saved.records[0].categories[slot].level, 1) << "slot " << slot;
    }
}

}  // namespace
