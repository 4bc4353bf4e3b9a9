// The item routines of the menus, each a row-by-row transcription of its level table, and the tables
// that put them behind their keys.
#include "core/menu_dispatch.h"

#include "activities/fraction_pictures.h"
#include "activities/tell_time.h"
#include "core/program_state.h"
#include "core/scoring.h"
#include "platform/pc.h"

// Each item routine reads the level as stored (currentRecord().categories[slot].level) when it is
// chosen, and runs the row of its table for that level; a level with no row runs and scores nothing.

// Tell Time ('3' then '2'): the set runs the demonstration step for the level and scores slot 5 itself;
// a level outside 1 to 4 gets only the demonstration question.
static void runTellTimeItem() {
    runTellTimeSet(currentRecord().categories[TellTimeSlot].level);
}

// Fractions ('3' then '3'): the picture show and Cut the Pie; no level, no scoring.
static void runFractionsItem() {
    runFractionsSequence();
}

const MenuTable MainMenuItems = {{}};
const MenuTable OperationMenuItems = {{}};
const MenuTable MoreTimeFractionsMenuItems = {{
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
