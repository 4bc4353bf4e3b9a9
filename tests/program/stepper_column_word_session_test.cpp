// A whole session through the operation and word-problem menus on the real start-up: Ann signs in,
// steps a times table (Multiply level 1, which then stands at 2), does a set of column additions
// (Add level 8) and a set of addition word problems, every problem read off the screen and answered
// right, and leaves; the records file holds what the sets did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/program_state.h"
#include "program/startup.h"
#include "startup_fixture.h"
#include "support/screen_checks.h"
#include "support/session.h"

using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

class StepperColumnWordSession : public startup_test::RecordsDirectory {};

// The column additions' numbers (VGA: x 378, rows 114, 171, 228), three a problem.
std::vector<int> columnNumbers(const SessionResult& result) {
    std::vector<int> shown;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        const long long y = e.number.at("y");
        if (e.number.at("x") == 378 && e.number.at("colour") != 0 && (y == 114 || y == 171 || y == 228))
            shown.push_back(std::stoi(e.text.at("s")));
    }
    return shown;
}

// The sum of each word problem's two counts, from its first two story lines (x 1, rows 94 and 141).
std::vector<int> wordSums(const SessionResult& result) {
    std::vector<int> sums;
    auto count = [](const std::string& line) {
        return std::stoi(line.substr(line.find_first_of("0123456789")));
    };
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (e.number.at("x") != 1 || e.number.at("hj") != 0 || e.number.at("colour") == 0)
            continue;
        if (e.number.at("y") == 94)
            sums.push_back(count(e.text.at("s")));
        if (e.number.at("y") == 141 && !sums.empty())
            sums.back() += count(e.text.at("s"));
    }
    return sums;
}

std::string typed(int value) {
    return std::to_string(value) + " <Enter> ";
}

}  // namespace

TEST_F(StepperColumnWordSession, AnnStepsATableAddsColumnsSolvesWordProblemsAndTheRecordsKeepIt) {
    const char* first[StudentSlotCount] = {"Ann", nullptr, nullptr};
    const char* last[StudentSlotCount] = {"Lee", nullptr, nullptr};
    startup_test::Students students = startup_test::resetStudents(first, last);
    students.records[0].categories[AddSlot].level = 8;

    const std::string start =
        "<Space> y                  # the Num Lock notice, then yes to Ann Lee\n"
        "2 3 4 <Space> <Space> <Space> q  # the operation menu, the stepper at the table of 4\n"
        "1                          # the column additions\n";
    std::string columns;
    std::string words;
    const std::string leave = "<Esc> <Esc> y\n";
    SessionResult result;
    for (int step = 0; step <= 8; ++step) {
        writeRecordsFile(students);
        result = runSession(start + columns + (step >= 4 ? "<Esc> 4 1\n" + words : "") + leave, runProgram);
        if (step == 8)
            break;
        if (step < 4) {
            const std::vector<int> shown = columnNumbers(result);
            ASSERT_GE(shown.size(), static_cast<size_t>(3 * (step + 1)));
            const int sum = shown[3 * step] + shown[3 * step + 1] + shown[3 * step + 2];
            columns += typed(sum % 10) + (sum >= 10 ? typed(sum / 10) : "") + "\n";
        } else {
            const std::vector<int> sums = wordSums(result);
            ASSERT_GE(sums.size(), static_cast<size_t>(step - 3));
            words += typed(sums[step - 4]) + "\n";
        }
    }
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(eventsOf(result, "end").empty()) << "keys left over or missing";
    EXPECT_EQ(testing_support::countText(result, "Press 4 again or Q to quit."), 1);
    EXPECT_EQ(columnNumbers(result).size(), 12u);
    EXPECT_EQ(wordSums(result).size(), 4u);
    EXPECT_EQ(testing_support::countText(result, "Very good, Ann"), 1);  // the word problems alone

    const startup_test::Students saved = savedStudents();
    const SkillCategory* c = saved.records[0].categories;
    EXPECT_EQ(c[MultiplySlot].level, 2);
    EXPECT_EQ(c[MultiplySlot].attempted, 0);
    EXPECT_EQ(c[AddSlot].level, 8);
    EXPECT_EQ(c[AddSlot].attempted, 4);
    EXPECT_EQ(c[AddSlot].correct, 0);
    EXPECT_EQ(c[WordProblemsAddSlot].level, 2);
    EXPECT_EQ(c[WordProblemsAddSlot].attempted, 4);
    EXPECT_EQ(c[WordProblemsAddSlot].correct, 4);
    for (int k : {CountingSlot, SubtractSlot, MoreOrLessSlot, TellTimeSlot, WordProblemsSubtractSlot,
                  WordProblemsMultiplySlot}) {
        EXPECT_EQ(c[k].attempted, 0) << "slot " << k;
        EXPECT_EQ(c[k].level, 1) << "slot " << k;
    }
}
