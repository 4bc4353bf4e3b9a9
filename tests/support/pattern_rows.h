// Reading a shape-pattern row off a VGA screen: which shapes stand in which slot, told apart by their
// colours (57 + shape, shown by the low four bits), and which level's layout the row has.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "activities/shape_pattern_rows.h"
#include "support/session.h"

namespace testing_support {

// A level's pattern as the letters of its four shapes F, G, H, J: the shown ones, then the answer.
struct PatternLayout {
    int level;
    int variant;  // level 1 only: the draw rand % 2
    std::string letters;
    int divisor;  // the slot size is maxX / divisor
};

// The activity's rows (activities/shape_pattern_rows.h) as letters.
inline const std::vector<PatternLayout>& patternLayouts() {
    static const std::vector<PatternLayout> layouts = [] {
        const auto layout = [](int level, int variant, const ShapePatternRow& row) {
            PatternLayout l{level, variant, "", row.sizeDivisor};
            for (int k = 0; k <= row.shown; ++k) l.letters += "FGHJ"[row.entries[k]];
            return l;
        };
        std::vector<PatternLayout> all;
        for (int variant = 0; variant < 2; ++variant)
            all.push_back(layout(1, variant, FirstLevelPatternRows[variant]));
        for (int level = 2; level <= 5; ++level)
            all.push_back(layout(level, -1, HigherLevelPatternRows[level - 2]));
        return all;
    }();
    return layouts;
}

constexpr int PatternRowY = 479 / 10 * 6;

// The shapes whose colour lies in slot k of a row of slot size s.
inline std::set<int> shapesInSlot(const SessionResult& result, int k, int s) {
    const int x = s + k * (s + s / 2);
    std::set<int> found;
    for (int shape = 1; shape <= 5; ++shape) {
        if (countPixels(result.frame, x - s / 8 - 2, PatternRowY - s - 2, x + s + s / 8 + 2,
                        PatternRowY + s / 8 + 2, (57 + shape) & 15) > 0)
            found.insert(shape);
    }
    return found;
}

// The levels whose layout the row on the screen fits: one shape in each shown slot, repeating as the
// level's letters do, something (the dotted offer) in the answer slot and nothing after it.
inline std::set<int> patternLevelsFitting(const SessionResult& result) {
    std::set<int> levels;
    for (const PatternLayout& layout : patternLayouts()) {
        const std::string& letters = layout.letters;
        const int m = static_cast<int>(letters.size()) - 1;
        const int s = 639 / layout.divisor;
        bool fits = true;
        std::vector<int> shapes;
        for (int k = 0; k < m && fits; ++k) {
            const std::set<int> in = shapesInSlot(result, k, s);
            fits = in.size() == 1;
            if (fits)
                shapes.push_back(*in.begin());
        }
        for (int i = 0; i < m && fits; ++i)
            for (int j = 0; j < m && fits; ++j) fits = (letters[i] == letters[j]) == (shapes[i] == shapes[j]);
        const int answerX = s + m * (s + s / 2);
        const int nextX = s + (m + 1) * (s + s / 2);
        auto anything = [&](int x) {
            int lit = 0;
            for (int colour = 10; colour <= 15; ++colour)
                lit +=
                    countPixels(result.frame, x - s / 8, PatternRowY - s, x + s, PatternRowY + s / 8, colour);
            return lit > 0;
        };
        fits = fits && anything(answerX) && !anything(nextX);
        if (fits)
            levels.insert(layout.level);
    }
    return levels;
}

}  // namespace testing_support
