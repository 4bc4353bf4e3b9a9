/*
 * Shows fixed help pages on the text console and lets the reader move between a menu and its
 * topics by number key. Each page is one string with line breaks, which showPage() cuts into lines
 * and writes from the top of a cleared screen. The key loop in showInstructions() and the lookup
 * in instructionPage() draw on the same table of topics, so both follow its order and size.
 * Nothing here is stored between calls.
 */
#include "options/instructions.h"

#include "platform/pc.h"
#include "toolkit/keys.h"

namespace {

// Every page is written on a cleared screen, one line per line break, and fits its 25 rows without
// scrolling. Titles and prompts are centred by leading blanks, body lines indented by four.
const char* const MenuPage =
    "             INSTRUCTIONS FOR PARENTS AND TEACHERS\n"
    "\n"
    "    (If the disk already holds other students' names and records, select\n"
    "    DELETING NAMES below to learn how to delete them, so that your\n"
    "    student(s) start with new records.)\n"
    "\n"
    "        The Num Lock key must be ON if the number key pad is used!\n"
    "\n"
    "    1.)  GETTING STARTED\n"
    "\n"
    "    2.)  RECORDS\n"
    "\n"
    "    3.)  LEVELS OF DIFFICULTY\n"
    "\n"
    "    4.)  DELETING NAMES\n"
    "\n"
    "    5.)  CHANGING NAMES IN WORD PROBLEMS\n"
    "\n"
    "    6.)  PROGRAM SPEED\n"
    "\n"
    "    7.)  IF YOU NEED ADDITIONAL HELP\n"
    "\n"
    "                       (Select a number or press Esc)\n";

// The 23 lines each end in a line break, which leaves the cursor on row 24. A page can hold 24
// lines at most: the break after a 25th would scroll the title off the screen.
const char* const GettingStartedPage =
    "\n"
    "                                GETTING STARTED\n"
    "\n"
    "    Tallywhirl 1+2 is easy to use, but young children will need some\n"
    "    guidance at first. The program covers four broad areas:\n"
    "\n"
    "    1.) Counting and Patterns\n"
    "\n"
    "    2.) Addition, Subtraction, Multiplication\n"
    "\n"
    "    3.) Telling Time, Fractions\n"
    "\n"
    "    4.) Word Problems\n"
    "\n"
    "    Each area has sub-sections with problems at different levels of\n"
    "    difficulty. In each sub-section the program moves from easier to harder\n"
    "    problems by itself, so nothing has to be changed. Beginners should start\n"
    "    with counting and addition; more advanced students can start anywhere\n"
    "    (they can always go back) if suitable levels are set on the Student's\n"
    "    Activity Graph.\n"
    "\n"
    "                                Press any key\n"
    "\n";

// The rule told here must agree with countProblemSet(): three right of four gives 300 / 4 = 75,
// which reaches its pass mark of 74, while two give 50 and leave the level alone. The file name is
// fixed text, so it stays the default name even when the run uses another path.
const char* const RecordsPage =
    "\n"
    "\n"
    "                                    RECORDS\n"
    "\n"
    "    The program keeps track of each student's use. A student who correctly\n"
    "    completes at least three of four problems of a given type moves on to\n"
    "    harder levels automatically; otherwise further problems of that type\n"
    "    stay at the same level until at least 75% are done correctly.\n"
    "\n"
    "    An overview of a student's progress is the Student's Activity Graph,\n"
    "    reached by pressing ALT-F9 at the Main Menu. The records exist so that\n"
    "    the program can change levels properly and progress at different rates\n"
    "    in different areas; the graph also shows students and instructors what\n"
    "    has been covered.\n"
    "\n"
    "    The records are kept in the TW12RECS.DAT file, which must be on the\n"
    "    floppy disk or in the directory from which the program is run: a good\n"
    "    reason to copy all of the program's files to the disk used to run it.\n"
    "\n"
    "\n"
    "                                Press any key\n"
    "\n";

// These steps describe runActivityGraph(): the arrows move the marker, and Enter asks for a level
// from 1 to the category's maximum. Change the text along with those keys.
const char* const LevelsPage =
    "\n"
    "\n"
    "                              LEVELS OF DIFFICULTY\n"
    "\n"
    "    In each area a student works at a particular level. It is possible to\n"
    "    go down a level or levels (to repeat certain problems) or up (for\n"
    "    students who begin at an advanced level).\n"
    "\n"
    "    The Student's Activity Graph (ALT-F9 at the Main Menu) shows the current\n"
    "    level of each area. Use the up-down arrow keys to highlight the category\n"
    "    level to change, and follow the prompts.\n"
    "\n"
    "    Changes can always be reversed later; this is a convenient way to go\n"
    "    back a level and repeat certain kinds of problems.\n"
    "\n"
    "\n"
    "\n"
    "                                Press any key\n"
    "\n";

// The choices behind this page are in deleteStudents(), where 1 to 3 reset one slot and 4 resets
// all of them before new names are asked for.
const char* const DeletingNamesPage =
    "\n"
    "\n"
    "                                 DELETING NAMES\n"
    "\n"
    "    The program prompts for up to three students' names and keeps records\n"
    "    for them. Students can be deleted (with a WARNING that their records\n"
    "    are deleted as well); keep a CURRENT BACKUP copy in case a deletion is\n"
    "    regretted. The program also keeps the records file as it was before\n"
    "    each save as TW12RECS.BAK beside TW12RECS.DAT.\n"
    "\n"
    "    Press <ALT><F9> at the main menu to show the setting choices, select\n"
    "    number 3) Students & Records, and answer the prompts to delete any or\n"
    "    all names and records.\n"
    "\n"
    "\n"
    "\n"
    "                                Press any key\n"
    "\n";

// The limit of ten characters is tied to EntryBytes in list_editors.cpp: 11 bytes, ten for the
// name and one for its NUL.
const char* const ChangingNamesPage =
    "\n"
    "\n"
    "                        CHANGING NAMES IN WORD PROBLEMS\n"
    "\n"
    "    Each word problem uses one or more names, which can be changed\n"
    "    (children may like to see the names of friends or acquaintances).\n"
    "\n"
    "    To list or change them, press <ALT><F9> at the main menu and select\n"
    "    number 2) Word Problem Names.\n"
    "\n"
    "    You can use UP TO 10 CHARACTERS for each name.\n"
    "\n"
    "\n"
    "\n"
    "                                Press any key\n"
    "\n";

const char* const SpeedPage =
    "\n"
    "\n"
    "                                 PROGRAM SPEED\n"
    "\n"
    "    Performance on the oldest (slowest) PCs and XTs may be sluggish. On XTs\n"
    "    use the fastest turbo setting, and set the turbo switch before loading\n"
    "    the program.\n"
    "\n"
    "\n"
    "\n"
    "                                Press any key\n"
    "\n";

const char* const HelpPage =
    "\n"
    "\n"
    "                          IF YOU NEED ADDITIONAL HELP\n"
    "\n"
    "    If a problem cannot be solved after carefully reading these\n"
    "    instructions and technical assistance is needed, please include all\n"
    "    relevant information when asking for it:\n"
    "\n"
    "    - the computer system (CPU, disk drives, video adapter),\n"
    "    - the DOS version and other system software,\n"
    "    - the details of the problem,\n"
    "    - the exact part of the program in use, and the keystrokes entered\n"
    "    just before the difficulty.\n"
    "\n"
    "\n"
    "\n"
    "                                Press any key\n"
    "\n";

// The order is the numbering of the menu page: entry 0 is topic 1, so key 4 shows entry 3,
// DeletingNamesPage. A topic moved or added here needs the same change in the menu's text.
const char* const TopicPages[] = {
    GettingStartedPage, RecordsPage, LevelsPage, DeletingNamesPage, ChangingNamesPage, SpeedPage, HelpPage,
};
// Taken from the table, so the accepted keys and page numbers grow with it. Keys are single
// digits, so nine topics are the most this scheme can reach.
constexpr int TopicCount = sizeof TopicPages / sizeof TopicPages[0];

// Console output moves down a line on '\n' without returning to the first column; each line starts
// there.
void showPage(const char* page) {
    pc::clrscr();
    // An empty line still passes through the loop with length 0 and writes just its line break,
    // which is how the pages get their vertical spacing.
    for (const char* line = page; *line != '\0';) {
        const char* end = line;
        while (*end != '\0' && *end != '\n') ++end;
        // Zero-filled, and at most 95 characters are copied in, so the text always ends in a NUL.
        char text[96] = {};
        int length = static_cast<int>(end - line);
        // A line longer than the buffer is cut, not wrapped: the next line starts from end, so the
        // surplus characters are dropped.
        if (length > static_cast<int>(sizeof text) - 1)
            length = static_cast<int>(sizeof text) - 1;
        for (int i = 0; i < length; ++i) text[i] = line[i];
        pc::cputs(text);
        pc::cputs("\r\n");
        // Steps over the line break, but stays on the closing NUL when the last line has none, so
        // the loop ends there instead of reading past the string.
        line = *end == '\n' ? end + 1 : end;
    }
}

}  // namespace

const char* instructionPage(int page) {
    if (page == 0)
        return MenuPage;
    // Topics count from 1 and the table from 0, hence the shift by one; page 7 is entry 6.
    if (page >= 1 && page <= TopicCount)
        return TopicPages[page - 1];
    return nullptr;
}

void showInstructions() {
    showPage(MenuPage);
    for (;;) {
        const int key = pc::getch();
        if (key == KeyEsc)
            return;
        // With seven topics this accepts '1' to '7'; the upper bound keeps the index below inside
        // the table.
        if (key >= '1' && key < '1' + TopicCount) {
            showPage(TopicPages[key - '1']);
            // The key is thrown away, so Esc on a topic page only goes back to the menu, and a
            // second Esc is needed to leave.
            pc::getch();
            showPage(MenuPage);
        }
    }
}
