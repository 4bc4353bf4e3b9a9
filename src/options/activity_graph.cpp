#include "options/activity_graph.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/sounds.h"

namespace {

constexpr int LastRow = TrackedCategoryCount - 1;
// A level entry takes up to four characters ("0003") and its terminator.
constexpr int LevelEntryBytes = 5;

// Where the graph's texts stand on the bitmap font's baseline, row by row.
int rowBaseline(int row) {
    return (row + 1) * drawing.unitY - drawing.unitY / 3;
}

// The marker is a cell two blanks wide over the end of the row's label, where its level stands.
int markerX(int blanksWidth) {
    int maxX = drawing.maxX;
    return maxX / 4 - maxX / 80 - blanksWidth / 2 - blanksWidth / 3;
}

void invertMarker(int row, int blanksWidth) {
    drawing.unitX = word(blanksWidth);
    invertCell(markerX(blanksWidth), row * drawing.unitY);
    drawing.unitX = word(drawing.maxX / 4);
}

void drawTitle() {
    char title[64];
    std::snprintf(title, sizeof title, "Activity Graph for:     %s", state.studentFirst);
    setTextScale(3);
    pc::settextjustify(pc::CenterText, pc::BottomText);
    pc::outtextxy(drawing.maxX / 2 + (drawing.maxX / 2) / 5, (drawing.maxY / 13) * 13, title);
}

// The label of each row: the category name and its level, right-justified against the axis. A level
// above the category's maximum is stored as the maximum here.
void drawLabels() {
    StudentRecord& record = currentRecord();
    for (int i = 0; i < TrackedCategoryCount; ++i) {
        SkillCategory& category = record.categories[i];
        const auto maximum = static_cast<uint16_t>(CategoryMaximumLevels[i]);
        if (category.level > maximum)
            category.level = maximum;
        char label[32];
        std::snprintf(label, sizeof label, "%s %u", CategoryNames[i], static_cast<unsigned>(category.level));
        pc::outtextxy(drawing.unitX - drawing.unitX / 20, rowBaseline(i), label);
    }
}

// The bars of problems attempted, each with its count (or "none yet") just past its end.
void drawBars(int blanksWidth) {
    StudentRecord& record = currentRecord();
    int unitX = drawing.unitX;
    int unitY = drawing.unitY;
    pc::settextjustify(pc::CenterText, pc::BottomText);
    for (int i = 0; i < TrackedCategoryCount; ++i) {
        const int attempted = record.categories[i].attempted;
        const BarBand band = barBandFor(attempted, unitX);
        pc::setfillstyle(band.pattern, drawing.foregroundColour);
        char count[8];
        std::snprintf(count, sizeof count, "%d", attempted);
        // Counts are unsigned and grow without bound: a bar that would run past the screen stops where
        // its count still fits beside it.
        const int longest = drawing.maxX - blanksWidth - pc::textwidth(count) / 2 - unitX;
        int length = attempted * band.pixelsPerProblem;
        if (length > longest)
            length = longest > 0 ? longest : 0;
        const int right = unitX + length;
        setColourIfColourMode(58);
        pc::bar(unitX, i * unitY + unitY / 3, right, rowBaseline(i));
        pc::rectangle(unitX, i * unitY + unitY / 3, right, rowBaseline(i));
        pc::setcolor(drawing.foregroundColour);
        if (attempted == 0) {
            pc::outtextxy(unitX + unitX / 4, rowBaseline(i), "none yet");
        } else {
            pc::outtextxy(right + blanksWidth, rowBaseline(i), count);
        }
    }
}

void drawLevelPromptFrame() {
    int maxX = drawing.maxX;
    int unitY = drawing.unitY;
    drawColourFrame(maxX / 12 * 5, unitY * 9 + unitY / 4, maxX / 12 * 11, unitY * 11, 11, 58);
}

// The marked category's new level: only a level from 1 to the maximum ends the entry.
void changeLevel(int row, int blanksWidth) {
    int maxX = drawing.maxX;
    int unitY = drawing.unitY;
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    beep(880, 40);
    drawLevelPromptFrame();
    pc::outtextxy(maxX / 12 * 7 - (maxX / 100) * 3, unitY * 10 - unitY / 12, "New level =");
    const int maximum = CategoryMaximumLevels[row];
    char range[24];
    std::snprintf(range, sizeof range, "( 1 - %d )", maximum);
    pc::outtextxy(maxX / 12 * 10 - maxX / 100 - 3, unitY * 10 - unitY / 12, range);

    const int entryX = maxX / 24 * 17;
    const int entryY = unitY * 10 - unitY / 12;
    char entry[LevelEntryBytes] = {};
    blinkQuestionMark(entryX, entryY);
    readDigits(entryX, entryY, 0, 3, entry);
    int level = entryValue(entry);
    while (level > maximum || level < 1) {
        beep(380, 60);
        blinkQuestionMark(entryX, entryY);
        readDigits(entryX, entryY, 0, 3, entry);
        level = entryValue(entry);
    }
    currentRecord().categories[row].level = static_cast<uint16_t>(level);

    // The label's number is replaced by the entry as it was typed.
    invertMarker(row, blanksWidth);
    clearBox(markerX(blanksWidth), row * unitY, maxX / 20 * 5, (row + 1) * unitY);
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 1);
    pc::settextjustify(pc::RightText, pc::BottomText);
    pc::outtextxy(maxX / 4 - (maxX / 4) / 20, rowBaseline(row), entry);
    pc::settextjustify(pc::CenterText, pc::BottomText);
    invertMarker(row, blanksWidth);
    setTextScale(3);
}

}  // namespace

BarBand barBandFor(int attempted, int unitX) {
    if (attempted > 150)
        return BarBand{pc::BkSlashFill, unitX / 140};
    if (attempted > 80)
        return BarBand{pc::SlashFill, unitX / 68};
    return BarBand{pc::XHatchFill, unitX / 34};
}

void runActivityGraph() {
    int maxX = drawing.maxX;
    int maxY = drawing.maxY;
    drawing.unitY = word(maxY / 12);
    pc::clearviewport();
    drawTitle();

    pc::settextjustify(pc::RightText, pc::BottomText);
    drawing.unitX = word(maxX / 4);
    setColourIfColourMode(62);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::line(drawing.unitX, 0, drawing.unitX, drawing.unitY * 9);
    pc::setcolor(drawing.foregroundColour);

    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 1);
    const int blanksWidth = pc::textwidth("  ");
    drawLabels();
    drawBars(blanksWidth);
    pauseUnits(30);

    clearBox(0, drawing.unitY * 10, maxX / 3 * 2 + 10, maxY);
    setTextScale(3);
    pc::outtextxy(maxX / 4 + maxX / 8, (maxY / 13) * 13, "(Use up-down arrows, or Esc to exit)");
    beep(880, 40);

    int row = 0;
    invertMarker(row, blanksWidth);
    for (;;) {
        const int key = pc::getch();
        if (key == KeyEsc)
            return;
        if (key == pc::ScanDown && row < LastRow) {
            invertMarker(row, blanksWidth);
            ++row;
            invertMarker(row, blanksWidth);
        } else if (key == pc::ScanUp && row > 0) {
            invertMarker(row, blanksWidth);
            --row;
            invertMarker(row, blanksWidth);
        } else if (key == KeyEnter) {
            changeLevel(row, blanksWidth);
        }
        drawLevelPromptFrame();
        pc::outtextxy(maxX / 6 * 4, drawing.unitY * 10 + drawing.unitY / 4, "Press Enter to change level.");
    }
}
