// Number-sentence problems: the sentence line, the refused keys, the two tries and their praise, and
// the counter groups.
#include "activities/sentence_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "activities/stacked_problem.h"
#include "model/program_state.h"
#include "platform/pc.h"
#include "support/arithmetic_screens.h"
#include "support/screen_checks.h"
#include "support/session.h"

using testing_support::answerKeys;
using testing_support::countPixels;
using testing_support::eventsOf;
using testing_support::hiddenNumberAt;
using testing_support::PlacedText;
using testing_support::runOnScreen;
using testing_support::ScreenSetup;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// Seeds the predicted operands. Runs with the default setup pass no start time, so the predictions
// match only while the session's own default start is this same second.
constexpr long long StartTime = 1767225600;

// Predicts the problem a session shows by seeding the generator with its start second and drawing
// with the same operation and level. The final true selects the narrow draw, which keeps 0 out of
// level 1. The prediction holds as long as the problem makes no other draw before its operands.
Operands operandsAt(long long second, Operation operation, int level) {
    pc::srand(static_cast<unsigned>(second));
    return generateOperands(operation, level, true);
}

// Carries values out of the session callback, since state has to be read there, right after the
// problem returns. If the keys run out first, correct and praiseStep keep their 0, so check
// result.status before trusting them.
struct ProblemRun {
    SessionResult result;
    int correct = 0;  // 1 when the problem came back answered right
    int praiseStep = 0;
};

// Plays one sentence problem under a key script. The name and the praise step are set inside the
// callback, before the problem starts, because the praise texts depend on both.
ProblemRun runProblem(const std::string& keys, HiddenNumber hidden, Operation operation, int level,
                      int praiseStep = 0, const ScreenSetup& setup = {}) {
    ProblemRun run;
    run.result = runOnScreen(
        keys,
        [&]() {
            std::strcpy(state.studentFirst, "Ann");
            state.praiseStep = static_cast<int16_t>(praiseStep);
            run.correct = runSentenceProblem(hidden, operation, level) ? 1 : 0;
            run.praiseStep = state.praiseStep;
        },
        setup);
    return run;
}

// Finds draws by exact text, so "Yes!" does not match "Yes! Yes!" and "Ann" does not match the
// message that contains it. Colour 0 is how a text is erased; visible = false returns those
// erasing draws instead.
std::vector<TraceEvent> drawsOf(const SessionResult& result, const std::string& s, bool visible = true) {
    std::vector<TraceEvent> draws;
    for (const TraceEvent& e : eventsOf(result, "text"))
        if (e.text.at("s") == s && (e.number.at("colour") != 0) == visible)
            draws.push_back(e);
    return draws;
}

// Counts the 107 Hz tones, the buzz of a refused key, over the whole session.
int buzzes(const SessionResult& result) {
    const std::vector<int> tones = testing_support::tonesPlayed(result);
    return static_cast<int>(std::count(tones.begin(), tones.end(), 107));
}

// The script gives one empty answer, which reads as 0 and is wrong, and then has no keys for the
// second try. The frame is therefore examined with the box still open and the hidden number not
// yet written in.
TEST(SentenceProblemScreen, SentenceLineBoxAndMarkStandWhereTheLayoutPutsThem) {
    // u = 53, v = 47 on VGA: the sentence at y = 5v = 235.
    struct Case {
        int position;
        // The question mark has its own x: 326 and 537 for the second and third places, where a
        // shown number would stand at 328 and 530.
        int markX;
    };
    for (const Case& c : {Case{1, 116}, Case{2, 326}, Case{3, 537}}) {
        SCOPED_TRACE("position " + std::to_string(c.position));
        const Operands o = operandsAt(StartTime, Operation::Subtraction, 2);
        const ProblemRun run =
            runProblem("<wait 600> <Enter>", hiddenNumberAt(c.position), Operation::Subtraction, 2);
        const int numbers[3] = {o.first, o.second, o.result};
        const int xs[3] = {116, 328, 530};
        std::vector<PlacedText> expected = {
            {"Tallywhirl 1+2", 18, 9, 0, 3, 1, 0, 1},
            {"Fill in the box...", 319, 59, 63, 4, 1},
            {"-", 222, 235, 63, 8, 4},
            {"=", 434, 235, 63, 8, 4},
        };
        // The hidden number is left out of the expected texts; positions count from 1 and the
        // array from 0.
        for (int i = 0; i < 3; ++i) {
            if (i + 1 != c.position)
                expected.push_back({std::to_string(numbers[i]), xs[i], 235, 63, 8, 4});
        }
        expected.push_back({"?", c.markX, 235, 63, 8, 2});
        testing_support::expectPlacedTexts(eventsOf(run.result, "text"), expected);
        EXPECT_EQ(drawsOf(run.result, "Please try again.").size(), 1u);
        const auto asked = testing_support::problemsAsked(run.result);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].position, c.position);
        EXPECT_EQ(asked[0].operation, 2);
        EXPECT_EQ(asked[0].hidden(), numbers[c.position - 1]);

        // The box around the hidden number, from 4v + v/3 to 6v + v/4, and no other.
        const int lefts[3] = {70, 291, 490};
        const int rights[3] = {151, 361, 570};
        for (int box = 0; box < 3; ++box) {
            const bool drawn = box + 1 == c.position;
            // Both end columns belong to the box, hence the + 1: the first box is 151 - 70 + 1 =
            // 82 pixels wide. With v = 47 the edges are at 188 + 15 = 203 and 282 + 11 = 293, so a
            // side is 91 pixels high.
            const int width = rights[box] - lefts[box] + 1;
            // Comparing with drawn checks both ways: the hidden number's box needs its complete
            // edge in white, and the other two places must not have one.
            EXPECT_EQ(countPixels(run.result.frame, lefts[box], 203, rights[box], 203, 15) == width, drawn);
            EXPECT_EQ(countPixels(run.result.frame, lefts[box], 293, rights[box], 293, 15) == width, drawn);
            EXPECT_EQ(countPixels(run.result.frame, lefts[box], 203, lefts[box], 293, 15) == 91, drawn);
            EXPECT_EQ(countPixels(run.result.frame, rights[box], 203, rights[box], 293, 15) == 91, drawn);
        }
    }
}

// Letters and every code above 64 are refused with the buzz; other keys are taken.
TEST(SentenceProblemTries, KeysRefusedAndTaken) {
    // At level 2 the second addend is at least 1, so an entry that reads as 0 is wrong in the rows
    // below.
    const Operands o = operandsAt(StartTime, Operation::Addition, 2);
    const std::string right = std::to_string(o.second);
    struct Case {
        const char* name;
        std::string keys;
        int refused;
        int correct;
        bool secondTry;
    };
    // A row with correct 1 and a second try enters 0 first and the real answer afterwards. The row
    // that fails both tries needs a closing Space, because the counter groups then wait for the
    // space-bar. For a one-digit answer right.substr(1) is empty, so the letters simply follow the
    // digit.
    const Case cases[] = {
        {"a letter before the answer is refused", "a " + answerKeys(o.second), 1, 1, false},
        {"letters inside the answer are refused",
         "\"" + right.substr(0, 1) + "Qz" + right.substr(1) + "\" <Enter>", 2, 1, false},
        // The 0 an extended key starts with is a code below 65 and is taken, so the entry reads as empty.
        {"an extended key is refused by its second code", "<Up> <Enter> " + answerKeys(o.second), 1, 1, true},
        {"Esc is taken into the answer and reads as 0", "<Esc> <Enter> " + answerKeys(o.second), 0, 1, true},
        {"Esc before the digits makes the answer 0", "<Esc> \"" + right + "\" <Enter> <Esc> <Enter> <Space>",
         0, 0, true},
        {"an empty entry reads as 0, which is never the answer here", "<Enter> " + answerKeys(o.second), 0, 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProblemRun run = runProblem(c.keys, HiddenNumber::Second, Operation::Addition, 2);
        // Status 0 means the problem returned before the script ran out, so the keys of the row
        // were enough.
        ASSERT_EQ(run.result.status, 0);
        EXPECT_TRUE(eventsOf(run.result, "end").empty());
        EXPECT_EQ(buzzes(run.result), c.refused);
        EXPECT_EQ(run.correct, c.correct);
        EXPECT_EQ(drawsOf(run.result, "Please try again.").size(), c.secondTry ? 1u : 0u);
    }
}

// Each row starts at a given praise step and answers right on the first or second try. Step 3 is
// the fourth right answer of a set and brings the name and the tune; the floating name belongs to
// the first try alone.
TEST(SentenceProblemPraise, BothTriesPraiseByPraiseStep) {
    struct Case {
        int tryNumber;
        int praiseStep;
        const char* message;
        int y;
        bool streak;
        bool nameFloats;
    };
    // maxY / 6 x 5 = 395 after a first try, maxY / 4 x 3 = 357 after a second.
    const Case cases[] = {
        {1, 0, "Yes!", 395, false, false},           {1, 1, "Yes! Yes!", 395, false, false},
        {1, 2, "Yes! Yes! Yes!", 395, false, false}, {1, 3, "Yes! Yes! Yes! Ann !", 395, true, true},
        {2, 0, "Yes!", 357, false, false},           {2, 1, "Yes! Yes!", 357, false, false},
        {2, 2, "Yes! Yes! Yes!", 357, false, false}, {2, 3, "Yes! Yes! Yes! Ann !", 357, true, false},
    };
    const std::vector<int> streakTune = {261, 261, 392, 440, 466, 440, 523};
    for (const Case& c : cases) {
        SCOPED_TRACE("try " + std::to_string(c.tryNumber) + ", praiseStep " + std::to_string(c.praiseStep));
        const Operands o = operandsAt(StartTime, Operation::Subtraction, 3);
        // 99 is a sure miss: at level 3 the first number is at most 21, so no difference reaches
        // it.
        const std::string keys = (c.tryNumber == 2 ? answerKeys(99) : "") + answerKeys(o.result);
        const ProblemRun run =
            runProblem(keys, HiddenNumber::Result, Operation::Subtraction, 3, c.praiseStep);
        ASSERT_EQ(run.result.status, 0);
        EXPECT_EQ(run.correct, 1);
        // The problem only adds one, so step 3 comes back as 4; starting the next set is left to
        // the caller.
        EXPECT_EQ(run.praiseStep, c.praiseStep + 1);

        // The message in the foreground colour at scale 5, erased after 20 speed units.
        const std::vector<TraceEvent> shown = drawsOf(run.result, c.message);
        ASSERT_FALSE(shown.empty());
        // The last visible draw starts the interval used for both the display time and the tones.
        const TraceEvent& message = shown.back();
        EXPECT_EQ(message.number.at("x"), 319);
        EXPECT_EQ(message.number.at("y"), c.y);
        EXPECT_EQ(message.number.at("colour"), 63);
        EXPECT_EQ(message.number.at("mx"), 5 * 9);
        const std::vector<TraceEvent> erased = drawsOf(run.result, c.message, false);
        ASSERT_EQ(erased.size(), 1u);
        EXPECT_EQ(erased[0].number.at("y"), c.y);
        EXPECT_GE(erased[0].t - message.t, 1900);

        // The two tones, or the streak tune for the fourth right answer of a set.
        std::vector<int> tones;
        for (const testing_support::Tone& tone : testing_support::toneSpans(run.result)) {
            // The window runs from the message to its erasure, without the end itself. This keeps
            // out the tones of typing and of a wrong first try, and those of whatever follows the
            // praise.
            if (tone.startMs >= message.t && tone.startMs < erased[0].t)
                tones.push_back(tone.hertz);
        }
        EXPECT_EQ(tones, c.streak ? streakTune : std::vector<int>({880, 1080}));

        // After the fourth first-try answer "Yes! Yes!" stays and the name floats up and to the right
        // from (maxX / 2 + maxX / 5, maxY / 6 x 5), in 14 steps of (unitX / 5, -unitY / 7).
        const std::vector<TraceEvent> name = drawsOf(run.result, "Ann");
        if (c.nameFloats) {
            // With u = 53 and v = 47 a step is (10, -6). The start is 319 + 127 = 446 across and
            // 395 down, and the first draw is already one step on, at (456, 389). The fourteenth
            // is at 446 + 140 = 586.
            ASSERT_EQ(name.size(), 14u);
            EXPECT_EQ(name[0].number.at("x"), 446 + 10);
            EXPECT_EQ(name[0].number.at("y"), 395 - 6);
            EXPECT_GE(name[0].number.at("colour"), 58);
            EXPECT_LE(name[0].number.at("colour"), 63);
            EXPECT_EQ(name[13].number.at("x"), 446 + 140);
            EXPECT_EQ(drawsOf(run.result, "Ann", false).size(), 15u);  // the first erase finds nothing
            const std::vector<TraceEvent> stays = drawsOf(run.result, "Yes! Yes!");
            ASSERT_EQ(stays.size(), 1u);
            // Subtracting 1 lets the remaining text appear in the same millisecond as the erasure,
            // but not before it.
            EXPECT_GT(stays[0].t, erased[0].t - 1);
            EXPECT_TRUE(drawsOf(run.result, "Yes! Yes!", false).empty());
        } else {
            EXPECT_TRUE(name.empty());
        }
    }
}

// Level 4 subtraction starts from at most 27, so 99 and 98 both miss. Starting at praise step 1
// shows that a failure neither advances nor resets it.
TEST(SentenceProblemTries, TwoWrongTriesWriteTheNumberInAndShowTheCounterGroups) {
    const Operands o = operandsAt(StartTime, Operation::Subtraction, 4);
    const ProblemRun run = runProblem(answerKeys(99) + answerKeys(98) + "<Space>", HiddenNumber::First,
                                      Operation::Subtraction, 4, 1);
    ASSERT_EQ(run.result.status, 0);
    EXPECT_EQ(run.correct, 0);
    EXPECT_EQ(run.praiseStep, 1);
    ASSERT_EQ(drawsOf(run.result, "Please try again.", false).size(), 1u);
    testing_support::expectPlacedTexts(eventsOf(run.result, "text"),
                                       {
                                           {"Please try again.", 319, 380, 63, 4, 2},
                                           {std::to_string(o.first), 116, 235, 63, 8, 4},
                                           {"Press space-bar", 319, 445, 60, 3, 1},
                                       });
    const std::vector<int> tones = testing_support::tonesPlayed(run.result);
    const std::vector<int> expected = {230, 150, 187, 880, 1400};
    // Guards the end() - 5 below. Only the closing tones are compared, as typing and the first
    // miss sound earlier.
    ASSERT_GE(tones.size(), expected.size());
    EXPECT_EQ(std::vector<int>(tones.end() - 5, tones.end()), expected);
    // Light blue for the first number, light cyan for the other two.
    EXPECT_EQ(countPixels(run.result.frame, 0, 0, 639, 479, 9), 150 * o.first);
    EXPECT_EQ(countPixels(run.result.frame, 0, 0, 639, 479, 11), 150 * (o.second + o.result));
}

// The counter groups: five to a row, rightwards from 8u', 32u' and 54u' at 22v'.
TEST(SentenceProblemCounters, GroupsOfFiveAndTheLargestGroup) {
    struct Case {
        int first, second, result;
        int colourMode;
        int firstColour, otherColour;
    };
    // 27 is the largest total of level 4 and fills five rows and two places of a sixth, while the
    // 0 beside it must leave its group empty. 4, 5 and 9 fall short of a row, fill it and run over
    // it. The last case is monochrome, with every group in 15.
    for (const Case& c : {Case{27, 0, 27, 1, 9, 11}, Case{4, 5, 9, 1, 9, 11}, Case{6, 1, 7, 0, 15, 15}}) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second) + " " +
                     std::to_string(c.result));
        ScreenSetup setup;
        setup.colourMode = c.colourMode;
        const SessionResult result = runOnScreen(
            "<Space>", [&]() { drawCounterGroups(c.first, c.second, c.result); }, setup);
        ASSERT_EQ(result.status, 0);
        const int counts[3] = {c.first, c.second, c.result};
        const int lefts[3] = {72, 288, 486};
        const int colours[3] = {c.firstColour, c.otherColour, c.otherColour};
        for (int g = 0; g < 3; ++g) {
            // Checking 35 places, seven rows, goes past the largest group, so a surplus counter is
            // caught too. Counter 26 of the first group, for example, is at x = 72 + 18 = 90 and y
            // = 308 + 90 = 398.
            for (int k = 0; k < 35; ++k) {
                const int x = lefts[g] + 18 * (k % 5);
                const int y = 308 + 18 * (k / 5);
                const int lit = countPixels(result.frame, x, y, x + 9, y + 14, colours[g]);
                EXPECT_EQ(lit, k < counts[g] ? 150 : 0) << "group " << g << " counter " << k;
            }
        }
        // In monochrome the prompt box shares colour 15 with the counters, so whole-screen totals
        // are compared in colour mode only.
        if (c.colourMode == 1) {
            EXPECT_EQ(countPixels(result.frame, 0, 0, 639, 479, 9), 150 * c.first);
            EXPECT_EQ(countPixels(result.frame, 0, 0, 639, 479, 11), 150 * (c.second + c.result));
        }
    }
}

// Level 1 draws a total of 3 to 7 and a part from 1 to one less than the total, so the remainder
// is at least 1 as well. An empty entry, read as 0, therefore cannot be a right answer.
TEST(SentenceProblemScreen, ALevelOneSentenceNeverShowsZero) {
    // Each second is a separate seed, so this covers 400 consecutive start times for both
    // operations.
    for (long long second = StartTime; second < StartTime + 400; ++second) {
        for (Operation operation : {Operation::Addition, Operation::Subtraction}) {
            const Operands o = operandsAt(second, operation, 1);
            ASSERT_GT(o.first, 0);
            ASSERT_GT(o.second, 0);
            ASSERT_GT(o.result, 0);
        }
    }
}

}  // namespace
