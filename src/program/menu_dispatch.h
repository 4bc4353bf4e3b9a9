// What each menu key runs: one routine per menu item, each reading the signed-in student's level in its
// skill category and running that level's problem set (or demonstration) with its scoring. The menus
// (main_menu.cpp) read keys and draw their screens; these tables are the only link from a key to an
// activity.
//
// An item routine starts on whatever screen its menu left and leaves the screen to the menu, which
// draws itself again afterwards. A level outside an item's table runs nothing and scores nothing.
#pragma once

using MenuRoutine = void (*)();

// A menu item: the key that chooses it and the routine it runs.
struct MenuItem {
    int key = 0;
    MenuRoutine run = nullptr;
};

// The items of one menu screen. A key with no item (or an item without a routine) is ignored.
constexpr int MenuItemCapacity = 3;
struct MenuTable {
    MenuItem items[MenuItemCapacity] = {};
};

// The main menu's own items: '1' the counting entry and 112 the options (Alt-F9 or p). Its keys
// '2', '3' and '4' open the second-level menus and are the menu loop's own.
extern const MenuTable MainMenuItems;
// The second-level menus, keys '1' to '3'.
extern const MenuTable OperationMenuItems;          // Add, Subtract, Multiply
extern const MenuTable MoreTimeFractionsMenuItems;  // More or Less, Tell Time, Fractions
extern const MenuTable WordProblemMenuItems;        // Word Problems +, -, x

// The routine behind key in the table, or nullptr.
MenuRoutine findMenuItem(const MenuTable& table, int key);
