// Counting a finished problem set: counts, percentage and level rise, with no screen.
#pragma once

// What a problem set came to, as the activity that ran it hands it back: the dispatch of the menus
// scores it. problems is the size of the set as the run defines it (problemsPerSet), so a set whose
// problems count no answers (column addition) is still tried in full.
struct SetOutcome {
    int problems = 0;
    int correct = 0;  // answered right within their tries
};

// A set of the run's size (problemsPerSet) with nothing answered yet.
SetOutcome newProblemSet();

// Adds one problem's result to its set: right counts one more correct answer.
void countAnswer(SetOutcome& set, bool right);

// Adds the set's correct answers and problems to the category's counts and records lastSetPercent; at
// 74 percent or more raises the level and returns true. A category outside the record's slots changes
// nothing (false); a set of no problems counts as 0 percent.
bool countProblemSet(int category, const SetOutcome& set);
