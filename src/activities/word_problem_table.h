// What word problems draw and tell: by operation the level rows of the two counts and the three lines
// of the story, and the things the children of a story own. The activity and the set draw and write
// from this table; the tests read it to know a problem.
#pragma once

#include "activities/word_problem.h"

// One level's counts: a = rand() % aRange + aBase, then b = rand() % bRange + bBase.
struct WordProblemRow {
    int aRange, aBase, bRange, bBase;
};

// An operation's rows from level 1 (a level past the last row uses it, a level below 1 the first),
// its story and the sign of its worked sentence. In the story %1 and %2 stand for the first and the
// second name, %a and %b for the two counts and %o for the object word.
struct WordProblemKind {
    WordProblemRow rows[4];
    int rowCount;
    const char* story[3];
    const char* sign;
};

// In the order of Operation: addition, subtraction, multiplication.
constexpr int WordProblemOperationCount = 3;
inline constexpr WordProblemKind WordProblemKinds[WordProblemOperationCount] = {
    {{{3, 2, 3, 2}, {5, 2, 5, 2}, {8, 2, 8, 2}, {14, 2, 13, 2}},
     4,
     {"%1 has %a %o.", "%2 has %b %o.", "How many %o do they have together?"},
     " + "},
    {{{5, 2, 5, 2}, {8, 2, 8, 2}, {14, 2, 14, 2}, {24, 2, 24, 2}},
     4,
     {"%1 had %a %o.", "%1 gave %b %o to %2", "How many %o does %1 have left?"},
     " - "},
    {{{3, 2, 2, 2}, {4, 1, 4, 2}, {5, 1, 5, 2}},
     3,
     {"%1 has %a %o.", "%2 has %b times as many.", "How many %o does %2 have?"},
     " x "},
};

// The table's entry for the operation.
inline const WordProblemKind& wordProblemKind(Operation operation) {
    return WordProblemKinds[static_cast<int>(operation)];
}

// The things the children of a story own, one drawn for each problem of a set.
constexpr int WordProblemObjectCount = 10;
inline constexpr char WordProblemObjects[WordProblemObjectCount][WordProblemObjectBytes] = {
    "crayons", "candies", "marbles", "pencils", "stickers", "puppets", "pens", "books", "pastels", "posters",
};
