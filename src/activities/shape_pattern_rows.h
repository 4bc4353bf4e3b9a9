// The rows of shape-pattern levels: which of a problem's four shapes stand in each slot, and how large
// a slot is. The activity draws its row from this table; the tests read it to tell a level's row on
// the screen.
#pragma once

// Six shown and the answer, at the most.
constexpr int LongestShapePattern = 7;

// The problem's four different shapes, drawn in this order.
enum PatternLetter : int { PatternF = 0, PatternG = 1, PatternH = 2, PatternJ = 3 };

// A level's row: the first shown entries are on the screen and the entry after them is the answer.
// A slot is maxX / sizeDivisor wide.
struct ShapePatternRow {
    int entries[LongestShapePattern];
    int shown;
    int sizeDivisor;
};

// Level 1 (and any level outside 2 to 5) shows one of these two, by a draw % 2.
inline constexpr ShapePatternRow FirstLevelPatternRows[2] = {
    {{PatternF, PatternG, PatternF, PatternG, PatternF}, 4, 9},
    {{PatternF, PatternG, PatternF, PatternG, PatternF, PatternG}, 5, 11},
};
// Levels 2 to 5.
inline constexpr ShapePatternRow HigherLevelPatternRows[4] = {
    {{PatternF, PatternG, PatternH, PatternF, PatternG, PatternH}, 5, 11},
    {{PatternF, PatternG, PatternH, PatternF, PatternG, PatternH, PatternF}, 6, 13},
    {{PatternF, PatternG, PatternH, PatternF, PatternG}, 4, 9},
    {{PatternF, PatternG, PatternH, PatternJ, PatternF, PatternG, PatternH}, 6, 13},
};
