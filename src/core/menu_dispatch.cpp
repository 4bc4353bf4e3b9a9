// The item routines of the menus, each a row-by-row transcription of its level table, and the tables
// that put them behind their keys.
#include "core/menu_dispatch.h"

#include "activities/counting.h"
#include "activities/fraction_pictures.h"
#include "activities/shape_patterns.h"
#include "activities/tell_time.h"
#include "activities/tens_and_ones.h"
#include "activities/which_is_more.h"
#include "core/program_state.h"
#include "core/scoring.h"
#include "platform/pc.h"
#include "toolkit/word.h"

// Each item routine reads the level as stored (currentRecord().categories[slot].level) when it is
// chosen, and runs the row of its table for that level; a level with no row runs and scores nothing.

// ---- Counting and More or Less ----------------------------------------------------------------------

static int storedLevel(int slot) {
    return currentRecord().categories[slot].level;
}

// The tens-and-ones display counts to t x 5 + 12, anchored where its guide lines cross.
static void showTensAndOnesAtLevel(int t) {
    showTensAndOnes(word(t * 5 + 13), state.maxX / 70 * 40, state.maxY / 34 * 16);
}

// Main menu '1': shape patterns a level below the Counting level (practice, unscored), the counting
// set with its own scoring, demonstration and explorer, then tens and ones at the level it left.
static void runCountingEntry() {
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
static void runMoreOrLessItem() {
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
static void runTellTimeItem() {
    runTellTimeSet(currentRecord().categories[TellTimeSlot].level);
}

// Fractions ('3' then '3'): the picture show and Cut the Pie; no level, no scoring.
static void runFractionsItem() {
    runFractionsSequence();
}

const MenuTable MainMenuItems = {{
    {'1', runCountingEntry},
}};
const MenuTable OperationMenuItems = {{}};
const MenuTable MoreTimeFractionsMenuItems = {{
    {'1', runMoreOrLessItem},
    {'2', runTellTimeItem},
    {'3', runFractionsItem},
}};
const MenuTable WordProblemMenuItems = {{}};

MenuRoutine findMenuItem(const MenuTable& table, int key) {
    for (const MenuItem& item : table.items) {
        if (item.run != nullptr && item.key == key)
            return item.run;
    }
    return nullptr;
}
