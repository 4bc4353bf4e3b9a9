// Reads the stacked and number-sentence problems a run asked back out of its trace: which kind, which
// operation, which number was hidden, the numbers shown, and when the problem started (its reseed).
// Tests use it to answer problems they cannot know in advance and to check what the menus asked for.
#pragma once

#include <string>
#include <vector>

#include "activities/stacked_problem.h"
#include "support/session.h"

namespace testing_support {

enum class ProblemKind { Stacked, Sentence };

struct AskedProblem {
    ProblemKind kind = ProblemKind::Stacked;
    int operation = 0;      // 1 +, 2 -, 3 x
    int position = 0;       // 1 first, 2 second, 3 result hidden; 0 when it could not be told
    int numbers[3] = {};    // first, second, result; the hidden one as the shown two give it
    long long startMs = 0;  // the screen clear that began the problem
    size_t firstEvent = 0;  // trace indices: the clear, and the next problem's clear (or the end)
    size_t endEvent = 0;

    int hidden() const { return position == 0 ? 0 : numbers[position - 1]; }
    // The calendar second the problem reseeded the random generator with.
    long reseedSecond(long long startTime) const { return static_cast<long>(startTime + startMs / 1000); }
};

// The operation of a code as AskedProblem gives it (1 +, 2 -, 3 x).
inline Operation operationAt(int code) {
    return code == 2 ? Operation::Subtraction : code == 3 ? Operation::Multiplication : Operation::Addition;
}

// The hidden number of a position as AskedProblem gives it (1 to 3).
inline HiddenNumber hiddenNumberAt(int position) {
    return position == 1 ? HiddenNumber::First : position == 2 ? HiddenNumber::Second : HiddenNumber::Result;
}

// Every problem of the run in order, read with the layout of the screen the run ended on (state's
// maxX and maxY).
std::vector<AskedProblem> problemsAsked(const SessionResult& result);

// A key-script fragment that types the number and presses Enter.
std::string answerKeys(int value);

}  // namespace testing_support
