// The item routines of the menus, each a row-by-row transcription of its level table, and the tables
// that put them behind their keys.
#include "program/menu_dispatch.h"

#include <optional>

#include "activities/column_addition.h"
#include "activities/counting.h"
#include "activities/fraction_pictures.h"
#include "activities/sentence_problem.h"
#include "activities/shape_patterns.h"
#include "activities/stacked_problem.h"
#include "activities/tell_time.h"
#include "activities/tens_and_ones.h"
#include "activities/times_tables.h"
#include "activities/which_is_more.h"
#include "activities/word_problem.h"
#include "activities/word_problem_table.h"
#include "model/program_state.h"
#include "model/scoring.h"
#include "model/word.h"
#include "options/options_menu.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/keys.h"
#include "toolkit/level_praise.h"

// Each item routine reads the level as stored (currentRecord().categories[slot].level) when it is
// chosen, and runs the row of its table for that level; a level with no row runs and scores nothing.

namespace {

// ---- Add and Subtract ----------------------------------------------------------------------------
// The hidden number of a problem: a fresh draw for each call, made just before it, in call order.
HiddenNumber randomFirstOrSecond() {
    return pc::rand() % 2 == 0 ? HiddenNumber::First : HiddenNumber::Second;
}
HiddenNumber randomHiddenNumber() {
    switch (pc::rand() % 3) {
        case 0:
            return HiddenNumber::First;
        case 1:
            return HiddenNumber::Second;
        default:
            return HiddenNumber::Result;
    }
}

void runAddItem() {
    pc::clearviewport();
    state.praiseStep = 0;
    SetOutcome set = newProblemSet();
    const int half = state.problemsPerSet / 2;
    switch (currentRecord().categories[AddSlot].level) {
        case 1:
            for (int n = 0; n < state.problemsPerSet; ++n)
                countAnswer(set, runSentenceProblem(HiddenNumber::Second, Operation::Addition, 1));
            break;
        case 2:
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runSentenceProblem(randomFirstOrSecond(), Operation::Addition, 1));
                countAnswer(set, runStackedProblem(HiddenNumber::Second, Operation::Addition, 1));
            }
            break;
        case 3:
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runStackedProblem(randomFirstOrSecond(), Operation::Addition, 2));
                countAnswer(set, runSentenceProblem(randomFirstOrSecond(), Operation::Addition, 2));
            }
            break;
        case 4:
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runSentenceProblem(randomHiddenNumber(), Operation::Addition, 3));
                countAnswer(set, runStackedProblem(randomHiddenNumber(), Operation::Addition, 2));
            }
            break;
        case 5:
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runStackedProblem(randomHiddenNumber(), Operation::Addition, 3));
                countAnswer(set, runSentenceProblem(randomHiddenNumber(), Operation::Addition, 3));
            }
            break;
        case 6:
        case 7:
            for (int n = 0; n < state.problemsPerSet; ++n)
                countAnswer(set, runStackedProblem(randomHiddenNumber(), Operation::Addition, 4));
            break;
        case 8:
        case 9:
            for (int n = 0; n < state.problemsPerSet; ++n) runColumnAddition(3);
            break;
        default:
            return;
    }
    scoreProblemSet(AddSlot, set);
}

void runSubtractItem() {
    pc::clearviewport();
    state.praiseStep = 0;
    SetOutcome set = newProblemSet();
    const int half = state.problemsPerSet / 2;
    switch (currentRecord().categories[SubtractSlot].level) {
        case 1:
            for (int n = 0; n < state.problemsPerSet; ++n)
                countAnswer(set, runSentenceProblem(HiddenNumber::Second, Operation::Subtraction, 1));
            break;
        case 2:
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runSentenceProblem(randomFirstOrSecond(), Operation::Subtraction, 1));
                countAnswer(set, runStackedProblem(HiddenNumber::Second, Operation::Subtraction, 1));
            }
            break;
        case 3:
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runStackedProblem(randomHiddenNumber(), Operation::Subtraction, 2));
                countAnswer(set, runSentenceProblem(randomHiddenNumber(), Operation::Subtraction, 2));
            }
            break;
        case 4:
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runSentenceProblem(randomHiddenNumber(), Operation::Subtraction, 3));
                countAnswer(set, runStackedProblem(randomHiddenNumber(), Operation::Subtraction, 2));
            }
            break;
        case 5:
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runStackedProblem(randomHiddenNumber(), Operation::Subtraction, 3));
                countAnswer(set, runSentenceProblem(randomHiddenNumber(), Operation::Subtraction, 4));
            }
            break;
        case 6:
            for (int n = 0; n < state.problemsPerSet; ++n)
                countAnswer(set, runStackedProblem(randomHiddenNumber(), Operation::Subtraction, 4));
            break;
        case 7:
            for (int n = 0; n < state.problemsPerSet; ++n)
                countAnswer(set, runStackedProblem(HiddenNumber::Result, Operation::Subtraction, 4));
            break;
        default:
            return;
    }
    scoreProblemSet(SubtractSlot, set);
}

// ---- Multiply ------------------------------------------------------------------------------------
// The stepper comes first at every level; at the first level it is the whole item, after which the
// stored level is raised straight to the next, without scoring or praise.
void runMultiplyItem() {
    pc::clearviewport();
    state.praiseStep = 0;
    SetOutcome set = newProblemSet();
    SkillCategory& multiply = currentRecord().categories[MultiplySlot];
    const int half = state.problemsPerSet / 2;
    switch (multiply.level) {
        case 1:
            runTimesTables();
            multiply.level = static_cast<uint16_t>(multiply.level + 1);
            return;
        case 2:
            runTimesTables();
            for (int n = 0; n < state.problemsPerSet; ++n)
                countAnswer(set, runSentenceProblem(HiddenNumber::Second, Operation::Multiplication, 1));
            break;
        case 3:
            runTimesTables();
            for (int n = 0; n < half; ++n) {
                countAnswer(set, runSentenceProblem(randomHiddenNumber(), Operation::Multiplication, 2));
                countAnswer(set, runStackedProblem(HiddenNumber::Second, Operation::Multiplication, 1));
            }
            break;
        case 4:
            runTimesTables();
            for (int n = 0; n < state.problemsPerSet; ++n)
                countAnswer(set, runStackedProblem(randomHiddenNumber(), Operation::Multiplication, 2));
            break;
        default:
            return;
    }
    scoreProblemSet(MultiplySlot, set);
}

// ---- Word problems -------------------------------------------------------------------------------
// One set of the operation scored into slot. For each
// problem the object, then the second child (names 6 to 11), then the first child (names 0 to 5) are
// drawn, the names read from the signed-in student's record as it stands, so that a name changed in the
// options appears in the very next problem. The level goes to the activity as stored.
void runWordProblemSet(int slot, Operation operation) {
    pc::clearviewport();
    SetOutcome set = newProblemSet();
    const int level = currentRecord().categories[slot].level;
    for (int n = 0; n < state.problemsPerSet; ++n) {
        const int object = pc::rand() % WordProblemObjectCount;
        const int second = pc::rand() % 6;
        const int first = pc::rand() % 6;
        const StudentRecord& record = currentRecord();
        countAnswer(set, runWordProblem(level, operation, record.problemNames[first],
                                        record.problemNames[6 + second], WordProblemObjects[object]));
    }
    scoreProblemSet(slot, set);
}

void runWordProblemsAddItem() {
    runWordProblemSet(WordProblemsAddSlot, Operation::Addition);
}
void runWordProblemsSubtractItem() {
    runWordProblemSet(WordProblemsSubtractSlot, Operation::Subtraction);
}
void runWordProblemsMultiplyItem() {
    runWordProblemSet(WordProblemsMultiplySlot, Operation::Multiplication);
}

// ---- Tell Time and Fractions ---------------------------------------------------------------------
// ---- Counting and More or Less ----------------------------------------------------------------------

int storedLevel(int slot) {
    return currentRecord().categories[slot].level;
}

// The tens-and-ones display counts to t x 5 + 12, anchored where its guide lines cross.
void showTensAndOnesAtLevel(int t) {
    showTensAndOnes(word(t * 5 + 13), drawing.maxX / 70 * 40, drawing.maxY / 34 * 16);
}

// Main menu '1': shape patterns a level below the Counting level (practice, unscored), the counting
// set and its scoring, the demonstration (after a set that raised no level) and the explorer, then tens
// and ones at the level it left.
void runCountingEntry() {
    const int level = storedLevel(CountingSlot);
    int patternLevel = level;
    if (patternLevel > 1)
        --patternLevel;
    if (patternLevel > 5 || patternLevel < 1)
        patternLevel = 1;
    for (int i = 0; i < state.problemsPerSet; ++i) runShapePatternProblem(patternLevel);

    pc::clearviewport();
    // Past the last counting level the counting starts again at counting by 2's; the patterns above
    // already ran at the old level.
    if (level >= 6)
        currentRecord().categories[CountingSlot].level = 2;
    const SetOutcome set = runCountingSet();
    runCountingAfterSet(scoreProblemSet(CountingSlot, set));

    int tensLevel = storedLevel(CountingSlot);
    if (tensLevel > 1)
        --tensLevel;
    if (tensLevel > 5)
        tensLevel = 5;
    pc::clearviewport();
    showTensAndOnesAtLevel(tensLevel);
}

// More-time-fractions menu '1': tens and ones, then four scored which-is-more problems. Levels past 5
// play as 5; the stored level is left as it is.
void runMoreOrLessItem() {
    pc::clearviewport();
    int level = storedLevel(MoreOrLessSlot);
    if (level > 5)
        level = 5;
    showTensAndOnesAtLevel(level);
    SetOutcome set = newProblemSet();
    state.praiseStep = 0;
    for (int i = 0; i < state.problemsPerSet; ++i) countAnswer(set, runWhichIsMoreProblem(level));
    scoreProblemSet(MoreOrLessSlot, set);
}

// Tell Time ('3' then '2'): the demonstration step for the level and the set, scored into slot 5; a
// level outside 1 to 4 gets only the demonstration question and no scoring.
void runTellTimeItem() {
    if (const std::optional<SetOutcome> set = runTellTimeSet(currentRecord().categories[TellTimeSlot].level))
        scoreProblemSet(TellTimeSlot, *set);
}

// Fractions ('3' then '3'): the picture show and Cut the Pie; no level, no scoring.
void runFractionsItem() {
    runFractionsSequence();
}

// ---- Options -------------------------------------------------------------------------------------
// Main menu key 112 (Alt-F9, or p): the options; the main menu is drawn again after it.
void runOptionsItem() {
    runOptionsMenu();
}

}  // namespace

const MenuTable MainMenuItems = {{{'1', runCountingEntry}, {KeyOptions, runOptionsItem}}};
const MenuTable OperationMenuItems = {{{'1', runAddItem}, {'2', runSubtractItem}, {'3', runMultiplyItem}}};
const MenuTable MoreTimeFractionsMenuItems = {
    {{'1', runMoreOrLessItem}, {'2', runTellTimeItem}, {'3', runFractionsItem}}};
const MenuTable WordProblemMenuItems = {
    {{'1', runWordProblemsAddItem}, {'2', runWordProblemsSubtractItem}, {'3', runWordProblemsMultiplyItem}}};

MenuRoutine findMenuItem(const MenuTable& table, int key) {
    for (const MenuItem& item : table.items) {
        if (item.run != nullptr && item.key == key)
            return item.run;
    }
    return nullptr;
}
