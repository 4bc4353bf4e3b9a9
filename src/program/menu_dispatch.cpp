// The item routines of the menus, each a row-by-row transcription of its level table, and the tables
// that put them behind their keys.
#include "program/menu_dispatch.h"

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
#include "model/word.h"
#include "options/options_menu.h"
#include "platform/pc.h"
#include "toolkit/keys.h"
#include "toolkit/level_praise.h"

// Each item routine reads the level as stored (currentRecord().categories[slot].level) when it is
// chosen, and runs the row of its table for that level; a level with no row runs and scores nothing.

namespace {

// ---- Add and Subtract ----------------------------------------------------------------------------
// The hidden position of a problem: a fresh draw for each call, made just before it, in call order.
int randomPositionOf2() {
    return pc::rand() % 2 + 1;
}
int randomPositionOf3() {
    return pc::rand() % 3 + 1;
}

void runAddItem() {
    pc::clearviewport();
    state.praiseStep = 0;
    state.setCorrect = 0;
    const int half = state.problemsPerSet / 2;
    switch (currentRecord().categories[AddSlot].level) {
        case 1:
            for (int n = 0; n < state.problemsPerSet; ++n) runSentenceProblem(2, 1, 1);
            break;
        case 2:
            for (int n = 0; n < half; ++n) {
                runSentenceProblem(randomPositionOf2(), 1, 1);
                runStackedProblem(2, 1, 1);
            }
            break;
        case 3:
            for (int n = 0; n < half; ++n) {
                runStackedProblem(randomPositionOf2(), 1, 2);
                runSentenceProblem(randomPositionOf2(), 1, 2);
            }
            break;
        case 4:
            for (int n = 0; n < half; ++n) {
                runSentenceProblem(randomPositionOf3(), 1, 3);
                runStackedProblem(randomPositionOf3(), 1, 2);
            }
            break;
        case 5:
            for (int n = 0; n < half; ++n) {
                runStackedProblem(randomPositionOf3(), 1, 3);
                runSentenceProblem(randomPositionOf3(), 1, 3);
            }
            break;
        case 6:
        case 7:
            for (int n = 0; n < state.problemsPerSet; ++n) runStackedProblem(randomPositionOf3(), 1, 4);
            break;
        case 8:
        case 9:
            for (int n = 0; n < state.problemsPerSet; ++n) runColumnAddition(3);
            break;
        default:
            return;
    }
    scoreProblemSet(AddSlot);
}

void runSubtractItem() {
    pc::clearviewport();
    state.praiseStep = 0;
    state.setCorrect = 0;
    const int half = state.problemsPerSet / 2;
    switch (currentRecord().categories[SubtractSlot].level) {
        case 1:
            for (int n = 0; n < state.problemsPerSet; ++n) runSentenceProblem(2, 2, 1);
            break;
        case 2:
            for (int n = 0; n < half; ++n) {
                runSentenceProblem(randomPositionOf2(), 2, 1);
                runStackedProblem(2, 2, 1);
            }
            break;
        case 3:
            for (int n = 0; n < half; ++n) {
                runStackedProblem(randomPositionOf3(), 2, 2);
                runSentenceProblem(randomPositionOf3(), 2, 2);
            }
            break;
        case 4:
            for (int n = 0; n < half; ++n) {
                runSentenceProblem(randomPositionOf3(), 2, 3);
                runStackedProblem(randomPositionOf3(), 2, 2);
            }
            break;
        case 5:
            for (int n = 0; n < half; ++n) {
                runStackedProblem(randomPositionOf3(), 2, 3);
                runSentenceProblem(randomPositionOf3(), 2, 4);
            }
            break;
        case 6:
            for (int n = 0; n < state.problemsPerSet; ++n) runStackedProblem(randomPositionOf3(), 2, 4);
            break;
        case 7:
            for (int n = 0; n < state.problemsPerSet; ++n) runStackedProblem(3, 2, 4);
            break;
        default:
            return;
    }
    scoreProblemSet(SubtractSlot);
}

// ---- Multiply ------------------------------------------------------------------------------------
// The stepper comes first at every level; at the first level it is the whole item, after which the
// stored level is raised straight to the next, without scoring or praise.
void runMultiplyItem() {
    pc::clearviewport();
    state.praiseStep = 0;
    state.setCorrect = 0;
    SkillCategory& multiply = currentRecord().categories[MultiplySlot];
    const int half = state.problemsPerSet / 2;
    switch (multiply.level) {
        case 1:
            runTimesTables();
            multiply.level = static_cast<uint16_t>(multiply.level + 1);
            return;
        case 2:
            runTimesTables();
            for (int n = 0; n < state.problemsPerSet; ++n) runSentenceProblem(2, 3, 1);
            break;
        case 3:
            runTimesTables();
            for (int n = 0; n < half; ++n) {
                runSentenceProblem(randomPositionOf3(), 3, 2);
                runStackedProblem(2, 3, 1);
            }
            break;
        case 4:
            runTimesTables();
            for (int n = 0; n < state.problemsPerSet; ++n) runStackedProblem(randomPositionOf3(), 3, 2);
            break;
        default:
            return;
    }
    scoreProblemSet(MultiplySlot);
}

// ---- Word problems -------------------------------------------------------------------------------
// One set of the operation (0 addition, 1 subtraction, 2 multiplication) scored into slot. For each
// problem the object, then the second child (names 6 to 11), then the first child (names 0 to 5) are
// drawn, the names read from the signed-in student's record as it stands, so that a name changed in the
// options appears in the very next problem. The level goes to the activity as stored.
void runWordProblemSet(int slot, int operation) {
    pc::clearviewport();
    state.setCorrect = 0;
    const int level = currentRecord().categories[slot].level;
    for (int n = 0; n < state.problemsPerSet; ++n) {
        const int object = pc::rand() % WordProblemObjectCount;
        const int second = pc::rand() % 6;
        const int first = pc::rand() % 6;
        const StudentRecord& record = currentRecord();
        runWordProblem(level, operation, record.problemNames[first], record.problemNames[6 + second],
                       WordProblemObjects[object]);
    }
    scoreProblemSet(slot);
}

void runWordProblemsAddItem() {
    runWordProblemSet(WordProblemsAddSlot, 0);
}
void runWordProblemsSubtractItem() {
    runWordProblemSet(WordProblemsSubtractSlot, 1);
}
void runWordProblemsMultiplyItem() {
    runWordProblemSet(WordProblemsMultiplySlot, 2);
}

// ---- Tell Time and Fractions ---------------------------------------------------------------------
// ---- Counting and More or Less ----------------------------------------------------------------------

int storedLevel(int slot) {
    return currentRecord().categories[slot].level;
}

// The tens-and-ones display counts to t x 5 + 12, anchored where its guide lines cross.
void showTensAndOnesAtLevel(int t) {
    showTensAndOnes(word(t * 5 + 13), state.maxX / 70 * 40, state.maxY / 34 * 16);
}

// Main menu '1': shape patterns a level below the Counting level (practice, unscored), the counting
// set with its own scoring, demonstration and explorer, then tens and ones at the level it left.
void runCountingEntry() {
    const int level = storedLevel(CountingSlot);
    int patternLevel = level;
    if (patternLevel > 1)
        --patternLevel;
    if (patternLevel > 5 || patternLevel < 1)
        patternLevel = 1;
    for (int i = 0; i < state.problemsPerSet; ++i) runShapePatternProblem(patternLevel);

    pc::clearviewport();
    state.setCorrect = 0;
    // Past the last counting level the counting starts again at counting by 2's; the patterns above
    // already ran at the old level.
    if (level >= 6)
        currentRecord().categories[CountingSlot].level = 2;
    runCountingActivity();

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
    state.setCorrect = 0;
    state.praiseStep = 0;
    for (int i = 0; i < state.problemsPerSet; ++i) runWhichIsMoreProblem(level);
    scoreProblemSet(MoreOrLessSlot);
}

// Tell Time ('3' then '2'): the set runs the demonstration step for the level and scores slot 5 itself;
// a level outside 1 to 4 gets only the demonstration question.
void runTellTimeItem() {
    runTellTimeSet(currentRecord().categories[TellTimeSlot].level);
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
