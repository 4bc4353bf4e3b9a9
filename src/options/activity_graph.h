// The signed-in student's activity graph: each tracked category's level beside the axis and a bar for
// the problems attempted, a marker moved with the up and down arrows, and Enter to set a level by hand.
#pragma once

// Draws the graph for currentRecord() (a level above its category's maximum, compared unsigned, is
// stored as the maximum as the graph is drawn), then runs the key loop until Esc. Enter asks for the
// marked category's new level and takes only a level from 1 to the maximum. Levels set here stay in
// the records in memory until the next save. Leaves unitY = maxY / 12, unitX = maxX / 4, Triplex at
// scale 3, justification centred horizontally with the baseline at y, a solid thin line and the
// colour foregroundColour.
void runActivityGraph();

// What a bar of v problems attempted looks like: the fill pattern and the pixels per problem for an
// axis unit of unitX. Up to 80 problems a bar is cross-hatched at unitX / 34, above 80 slashed at
// unitX / 68, above 150 back-slashed at unitX / 140.
struct BarBand {
    int pattern = 0;
    int pixelsPerProblem = 0;
};
BarBand barBandFor(int attempted, int unitX);
