// Shape patterns: a row of coloured outline shapes repeating a pattern, and "Which shape comes next?".
// The child cycles the dotted shape in the empty place with Space and picks it with Enter; a wrong
// choice gets one more try, a second wrong one shows the right shape. Practice only: nothing is scored.
#pragma once

// The five shapes, numbered as the pattern tables use them; each is drawn in colour 57 + its number.
enum PatternShape : int {
    SquareShape = 1,
    CircleShape = 2,
    TriangleShape = 3,
    ParallelogramShape = 4,
    TallRectangleShape = 5,
};
constexpr int PatternShapeCount = 5;

// One problem at pattern level 1 to 5 (another level plays as level 1), from the cleared screen to
// the end of its feedback. Leaves justification centred both ways (centred horizontally, bottom
// vertically after a second wrong choice), the colour foregroundColour and the line thick.
void runShapePatternProblem(int level);

// One shape in the slot of size s whose bottom-left corner is (x, y), with a thick line, solid or
// dotted, in the shape's colour (through setColourIfColourMode); a dotted circle is 24 short arcs,
// dashes in foregroundColour with gaps drawn in colour 0. Leaves the colour foregroundColour and the
// line style it set.
void drawPatternShape(int shape, int x, int y, int s, bool dotted);
