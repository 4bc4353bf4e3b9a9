// What a word problem started in a given second asks: the two counts its level draws and the three
// lines of its story, so that tests can choose a start time and know the problem in advance.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/random_draws.h"

namespace testing_support {

struct WordCounts {
    int a = 0;
    int b = 0;
    int answer = 0;
};

// The counts drawn from draws (already seeded) for the operation (0 +, 1 -, 2 x) at the level: rows
// by level, levels past the last row use it, levels below 1 the first.
inline WordCounts drawWordCounts(Draws& draws, int level, int operation) {
    struct Row {
        int aRange, aBase, bRange, bBase;
    };
    const Row rows[3][4] = {
        {{3, 2, 3, 2}, {5, 2, 5, 2}, {8, 2, 8, 2}, {14, 2, 13, 2}},
        {{5, 2, 5, 2}, {8, 2, 8, 2}, {14, 2, 14, 2}, {24, 2, 24, 2}},
        {{3, 2, 2, 2}, {4, 1, 4, 2}, {5, 1, 5, 2}, {5, 1, 5, 2}},
    };
    const int row = level < 1 ? 0 : level > 4 ? 3 : level - 1;
    const Row& r = rows[operation][row];
    WordCounts c;
    c.a = draws.rand() % r.aRange + r.aBase;
    c.b = draws.rand() % r.bRange + r.bBase;
    if (operation == 1 && c.a < c.b)
        std::swap(c.a, c.b);
    c.answer = operation == 0 ? c.a + c.b : operation == 1 ? c.a - c.b : c.a * c.b;
    return c;
}

inline WordCounts wordCountsAt(long long second, int level, int operation) {
    Draws draws(second);
    return drawWordCounts(draws, level, operation);
}

// The three story lines.
inline std::vector<std::string> wordStory(int operation, const WordCounts& c, const std::string& n1,
                                          const std::string& n2, const std::string& object) {
    const std::string a = std::to_string(c.a);
    const std::string b = std::to_string(c.b);
    switch (operation) {
        case 0:
            return {n1 + " has " + a + " " + object + ".", n2 + " has " + b + " " + object + ".",
                    "How many " + object + " do they have together?"};
        case 1:
            return {n1 + " had " + a + " " + object + ".", n1 + " gave " + b + " " + object + " to " + n2,
                    "How many " + object + " does " + n1 + " have left?"};
        default:
            return {n1 + " has " + a + " " + object + ".", n2 + " has " + b + " times as many.",
                    "How many " + object + " does " + n2 + " have?"};
    }
}

// A key-script fragment with an answer that is wrong (and one character when the right one is 0).
inline std::string wrongWordAnswer(const WordCounts& c) {
    return std::to_string(c.answer == 0 ? 1 : c.answer + 1) + " <Enter> ";
}

}  // namespace testing_support
