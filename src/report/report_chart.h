// The report's bar chart: for one student, a horizontal bar per tracked category for the problems
// tried, with the part answered right drawn inside it, as inline SVG.
//
// Right is solid blue and tried is hatched light orange: the two differ in hue for the common
// colour-vision deficiencies, in lightness when printed in grey, in pattern, and each bar ends in its
// counts in words (counts that cannot be right say so, and get no bar). Bars share one scale per
// student, a whole-number axis from 0.
#pragma once

#include <string>

#include "model/program_state.h"

// Wide puts each skill's name left of its bar (screens and paper); Narrow puts it above the bar, so
// that the chart keeps a readable size on a phone.
enum class ChartLayout { Wide, Narrow };

// The SVG element of the chart, of class "chart wide" or "chart narrow"; chartIndex keeps the ids of
// its pattern and title unique in the page.
std::string chartSvg(const StudentRecord& record, int chartIndex, ChartLayout layout = ChartLayout::Wide);
// The axis end for the largest count: a round number of 1, 2 or 5 times a power of ten per step, with
// at most five steps (at least 4, one set of problems, so an empty chart still has an axis).
long axisMaximum(long largestCount, long& step);
