// Counting by steps: four "What number comes next?" problems at the Counting level, scored into the
// Counting category; after a failed set a demonstration along a row of multiples and on a hundred
// chart; then the free explorer, where the child types a step from 1 to 20 and watches its multiples
// light up on the hundred chart, until Esc.
//
// Text is Triplex at the scales named below, centred both ways unless said. Every routine leaves the
// colour foregroundColour.
#pragma once

#include "model/scoring.h"

// The step of each Counting level, levels 1 to 5.
constexpr int CountingLevelCount = 5;
extern const int CountingSteps[CountingLevelCount];

// The step the counting set uses at a level. A level outside 1 to 5 (the menu stores 6 and above back
// as 2 before the set; a level of 0 only a damaged record has) counts as the nearest level of the table.
int countingStepForLevel(int level);

// The problem set at the signed-in student's Counting level: problemsPerSet problems whose rows start at
// 1, 3, 5 and 7 times the level's step. Returns the set for the caller to score into the Counting category.
SetOutcome runCountingSet();

// What follows the scored set: the demonstration at the Counting level when the set did not raise it,
// then the explorer until Esc. Leaves unitX = maxX / 2, unitY = maxY / 10 and the explorer's last
// screen for the caller to clear.
void runCountingAfterSet(bool levelRaised);

// One problem on a cleared screen (grid maxX / 10 by maxY / 10): the terms start, start + step, ...
// appear one at a time, the fifth is asked for in a green box; two tries, then the worked explanation
// and "Press space-bar". Returns whether the answer was right on either try. Leaves the line thick,
// the grid maxX / 10 by maxY / 10.
bool askWhatComesNext(int start, int step);

// Over the last problem's screen: the first eleven multiples of step lit one after another, then (for
// a step other than 1) the multiples on a hundred chart; waits for a key after each picture. Leaves
// unitX = maxX / 2, unitY = maxY / 10; the text scale is 3 (4 for step 1), the line solid and thin.
void showCountByDemonstration(int step);

// Explorer screens until Esc is pressed after one. Leaves unitX = maxX / 2.
void runCountByExplorer();

// One explorer screen: the hundred chart, a step typed in (1 to 20; anything else gets a low tone and
// a new entry), its multiples lit. Leaves unitX = maxX / 9, unitY = maxY / 10, text scale 3.
void askCountByNumber();

// The ten by ten chart of 1 to 100 in the cells maxX / 14 wide and maxY / 10 high, the grid's left
// edge at three cells. Leaves unitX = maxX / 2, unitY = maxY / 10, the line solid and thin, text scale
// 4 and the justification right horizontally, centred vertically.
void drawHundredChart();

// Inverts the chart cells of n, 2n, ... up to 100 one after another, with a tone and a half-second
// pause each; they stay inverted. Steps outside 1 to 20 light nothing. Leaves unitX = maxX / 2,
// unitY = maxY / 10.
void flashMultiples(int n);

// The green tick that swings up from the answer box's corner (x, y), then "Yes!" in a random bright
// colour at text scale 8 and a rising run of tones. Leaves the line solid and thick.
void drawYesSweep(int x, int y);

// The worked explanation under the problem's terms: hop marks between the numbers with the step under
// the first three, "Counting by N's" and "N between each.". Leaves unitX = maxX / 10, text scale 6.
void explainCountingSteps(int step);

// A shallow V of the given size whose point is the current position; the line solid and thin after.
void drawHopMark(int size);
