// What a word problem started in a given second asks: the two counts its level draws and the three
// lines of its story, so that tests can choose a start time and know the problem in advance. The
// rows and the stories are the activity's table; word_problem_test.cpp pins them with worked cases.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "activities/word_problem_table.h"
#include "support/random_draws.h"

namespace testing_support {

struct WordCounts {
    int a = 0;
    int b = 0;
    int answer = 0;
};

// The counts drawn from draws (already seeded) for the operation (0 +, 1 -, 2 x) at the level, by the
// activity's own table: levels past the last row use it, levels below 1 the first.
inline WordCounts drawWordCounts(Draws& draws, int level, int operation) {
    const WordProblemKind& kind = WordProblemKinds[operation];
    const int row = level < 1 ? 0 : level > kind.rowCount ? kind.rowCount - 1 : level - 1;
    const WordProblemRow& r = kind.rows[row];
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

// The three story lines, from the activity's story patterns.
inline std::vector<std::string> wordStory(int operation, const WordCounts& c, const std::string& n1,
                                          const std::string& n2, const std::string& object) {
    std::vector<std::string> lines;
    for (const char* pattern : WordProblemKinds[operation].story) {
        std::string line;
        for (const char* p = pattern; *p != '\0'; ++p) {
            if (*p != '%') {
                line += *p;
                continue;
            }
            ++p;
            line += *p == '1'   ? n1
                    : *p == '2' ? n2
                    : *p == 'a' ? std::to_string(c.a)
                    : *p == 'b' ? std::to_string(c.b)
                                : object;
        }
        lines.push_back(line);
    }
    return lines;
}

// A key-script fragment with an answer that is wrong (and one character when the right one is 0).
inline std::string wrongWordAnswer(const WordCounts& c) {
    return std::to_string(c.answer == 0 ? 1 : c.answer + 1) + " <Enter> ";
}

}  // namespace testing_support
