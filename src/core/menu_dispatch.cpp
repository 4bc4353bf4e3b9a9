// The item routines of the menus, each a row-by-row transcription of its level table, and the tables
// that put them behind their keys.
#include "core/menu_dispatch.h"

#include "core/program_state.h"
#include "core/scoring.h"
#include "options/options_menu.h"
#include "platform/pc.h"
#include "toolkit/keys.h"

// Each item routine reads the level as stored (currentRecord().categories[slot].level) when it is
// chosen, and runs the row of its table for that level; a level with no row runs and scores nothing.

namespace {

// Main menu key 112 (Alt-F9, or p): the options; the main menu is drawn again after it.
void runOptionsItem() { runOptionsMenu(); }

}  // namespace

const MenuTable MainMenuItems = {{
    {KeyOptions, runOptionsItem},
}};
const MenuTable OperationMenuItems = {{}};
const MenuTable MoreTimeFractionsMenuItems = {{}};
const MenuTable WordProblemMenuItems = {{}};

MenuRoutine findMenuItem(const MenuTable& table, int key) {
    for (const MenuItem& item : table.items) {
        if (item.run != nullptr && item.key == key) return item.run;
    }
    return nullptr;
}
