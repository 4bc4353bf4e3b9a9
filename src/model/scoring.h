// Counting a finished problem set: counts, percentage and level rise, with no screen.
#pragma once

// Adds setCorrect and problemsPerSet to the category's counts and records lastSetPercent; at 74
// percent or more raises the level and returns true. A category outside the record's slots changes
// nothing (false).
bool countProblemSet(int category);
