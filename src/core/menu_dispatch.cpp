// The item routines of the menus, each a row-by-row transcription of its level table, and the tables
// that put them behind their keys.
#include "core/menu_dispatch.h"

#include "activities/column_addition.h"
#include "activities/sentence_problem.h"
#include "activities/stacked_problem.h"
#include "core/program_state.h"
#include "core/scoring.h"
#include "platform/pc.h"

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

}  // namespace

const MenuTable MainMenuItems = {{}};
const MenuTable OperationMenuItems = {{{'1', runAddItem}, {'2', runSubtractItem}}};
const MenuTable MoreTimeFractionsMenuItems = {{}};
const MenuTable WordProblemMenuItems = {{}};

MenuRoutine findMenuItem(const MenuTable& table, int key) {
    for (const MenuItem& item : table.items) {
        if (item.run != nullptr && item.key == key)
            return item.run;
    }
    return nullptr;
}
