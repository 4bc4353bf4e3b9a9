#include "options/list_editors.h"

#include <cstdio>
#include <cstring>

#include "model/program_state.h"
#include "model/records.h"
#include "model/word.h"
#include "options/new_student.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/sounds.h"

namespace {

constexpr int MaximumChanges = 12;
// The item number takes up to four characters, a new name up to ten; one buffer serves both.
constexpr int ItemNumberMaxLen = 3;
constexpr int NewNameMaxLen = 9;
constexpr int EntryBytes = NewNameMaxLen + 2;
static_assert(EntryBytes <= ProblemNameBytes, "a new name always fits its field with its NUL");

// Room for "12) " and a first and last name at full length.
constexpr int LineBytes = 64;

enum class ListKind { WordProblemNames, Students };

// The list at the left and the title beside its first line; leaves unitX at the prompt column.
void drawListScreen(ListKind kind) {
    int maxX = drawing.maxX;
    pc::cleardevice();
    setTextScale(3);
    drawing.unitX = word(maxX / 16);
    drawing.unitY = word(drawing.maxY / 12);
    pc::settextjustify(pc::LeftText, pc::BottomText);
    const int count = kind == ListKind::WordProblemNames ? ProblemNameCount : StudentSlotCount;
    for (int i = 0; i < count; ++i) {
        char line[LineBytes];
        if (kind == ListKind::WordProblemNames) {
            char name[ProblemNameBytes + 1];
            copyField(name, sizeof name, currentRecord().problemNames[i], ProblemNameBytes);
            std::snprintf(line, sizeof line, "%d) %s", i + 1, name);
        } else {
            const StudentRecord& record = state.records[i];
            char first[NameFieldBytes + 1];
            char last[NameFieldBytes + 1];
            copyField(first, sizeof first, record.firstName, NameFieldBytes);
            copyField(last, sizeof last, record.lastName, NameFieldBytes);
            // A free slot shows only its number.
            if (first[0] == '\0') {
                std::snprintf(line, sizeof line, "%d) ", i + 1);
            } else {
                std::snprintf(line, sizeof line, "%d) %s %s", i + 1, first, last);
            }
        }
        pc::outtextxy(drawing.unitX, (i + 1) * drawing.unitY, line);
    }
    setTextScale(3);
    drawing.unitX = word(maxX / 7 * 4);
    const char* title =
        kind == ListKind::WordProblemNames ? "<-- Current Word Problem Names" : "<-- Current Students' Names";
    pc::outtextxy(drawing.unitX / 2 + drawing.unitX / 7, drawing.unitY, title);
}

// A name typed as nothing, or as blanks only (Backspace leaves blanks), is no name.
bool blankEntry(const char* entry) {
    for (const char* c = entry; *c != '\0'; ++c) {
        if (*c != ' ')
            return false;
    }
    return true;
}

void copyName(char* field, const char* name) {
    // The bytes after the NUL are left as they were.
    const size_t length = std::strlen(name);
    std::memcpy(field, name, length);
    field[length] = '\0';
}

}  // namespace

void editWordProblemNames() {
    drawListScreen(ListKind::WordProblemNames);
    int maxX = drawing.maxX;
    int unitY = drawing.unitY;
    int column = drawing.unitX;
    pc::outtextxy(column, unitY * 4, "Enter number of");
    pc::outtextxy(column, unitY * 5, "item to change,");
    pc::outtextxy(column, unitY * 6, "or just press");
    pc::outtextxy(column, unitY * 7, "<Enter> to quit:");
    pc::outtextxy(column - column / 8, unitY * 9, ">");

    char entry[EntryBytes] = {};
    for (int change = 0; change < MaximumChanges; ++change) {
        drawing.unitX = word(maxX / 7 * 4);
        int unitX = drawing.unitX;
        // The one buffer shows the last new name here and erases it at the first key.
        blinkQuestionMark(unitX + unitX / 10, unitY * 9);
        readText(unitX + unitX / 10, unitY * 9, 3, ItemNumberMaxLen, entry);
        const int item = entryValue(entry);
        if (item < 1 || item > ProblemNameCount)
            break;

        clearBox(unitX + unitX / 20, unitY * 8, maxX, unitY * 9);
        pc::settextjustify(pc::LeftText, pc::BottomText);
        pc::outtextxy(unitX, unitY * 11, "Enter new item.");
        // An empty new name keeps the old one (below), so the item number is not taken for a name.
        entry[0] = '\0';
        blinkQuestionMark(unitX + unitX / 5, unitY * 9);
        readText(unitX + unitX / 5, unitY * 9, 3, NewNameMaxLen, entry);
        clearBox(unitX - unitX / 12, unitY * 10, maxX, unitY * 11);
        if (blankEntry(entry))
            continue;  // the name stays as it was

        drawing.unitX = word(maxX / 15);
        unitX = drawing.unitX;
        clearBox(maxX / 28 + unitX, item * unitY - unitY / 2 - unitY / 8, maxX / 3 + unitX,
                 item * unitY + unitY / 3);
        pc::settextjustify(pc::LeftText, pc::BottomText);
        copyName(currentRecord().problemNames[item - 1], entry);
        pc::outtextxy(maxX / 20 + unitX, item * unitY, entry);
    }
    pc::settextjustify(pc::CenterText, pc::VCenterText);
}

void deleteStudents() {
    drawListScreen(ListKind::Students);
    int unitY = drawing.unitY;
    int column = drawing.unitX;
    pc::outtextxy(column, unitY * 4, "Delete name #:");
    pc::outtextxy(column, unitY * 5, "Press 1, 2, 3, or");
    pc::outtextxy(column, unitY * 6, "press 4 to delete all,");
    pc::outtextxy(column, unitY * 7, "<Esc> to quit:");
    pc::outtextxy(column - column / 8, unitY * 9, "IF YOU DELETE A NAME,");
    pc::outtextxy(column - column / 8, unitY * 10, "STUDENT RECORDS WILL");
    pc::outtextxy(column - column / 8, unitY * 11, "  ALSO BE DELETED !");

    // Only these keys mean anything here; any other waits for one of them, so that no key can hand one
    // child's records to newly typed names.
    for (;;) {
        const int key = pc::getch();
        if (key == KeyEsc) {
            pauseUnits(1);
            pc::settextjustify(pc::CenterText, pc::VCenterText);
            return;
        }
        if (key >= '1' && key <= '3') {
            const int slot = key - '1';
            state.currentStudent = word(slot);
            state.newNamePrompt = 1;
            resetStudentRecord(slot);
            break;
        }
        if (key == '4') {
            state.currentStudent = 0;
            for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
            break;
        }
    }
    enterNewStudent();
    pc::settextjustify(pc::CenterText, pc::VCenterText);
}
