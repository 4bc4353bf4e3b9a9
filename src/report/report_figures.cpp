#include "report/report_figures.h"

namespace {

constexpr unsigned Unbounded = 0xFFFF;

// The highest level that playing can store in each category. Passing a set at the top level raises
// the level once more; from there Add, Subtract, Multiply and Tell Time have no problems and score
// nothing, Counting starts again at counting by 2's, and More or Less and the word problems play at
// their top level and go on raising it. Add's two top levels never count a problem right, so Add
// stops at its top. The options set only 1 to the top level.
constexpr unsigned HighestPlayedLevels[TrackedCategoryCount] = {
    6, 9, 8, 5, Unbounded, 5, Unbounded, Unbounded, Unbounded,
};

}  // namespace

LevelStanding levelStanding(int category, unsigned level) {
    if (category < 0 || category >= TrackedCategoryCount || level < 1 ||
        level > HighestPlayedLevels[category])
        return LevelStanding::NotValid;
    return level <= static_cast<unsigned>(CategoryMaximumLevels[category]) ? LevelStanding::InRange
                                                                           : LevelStanding::AllPassed;
}

double levelProgress(int category, unsigned level) {
    switch (levelStanding(category, level)) {
        case LevelStanding::InRange:
            return static_cast<double>(level - 1) / CategoryMaximumLevels[category];
        case LevelStanding::AllPassed:
            return 1.0;
        case LevelStanding::NotValid:
            break;
    }
    return 0.0;
}

bool countsValid(const SkillCategory& category) {
    return category.correct <= category.attempted;
}

int sharePercent(const SkillCategory& category) {
    if (category.attempted == 0 || !countsValid(category))
        return -1;
    const unsigned long right = category.correct;
    const unsigned long tried = category.attempted;
    const unsigned long nearest = (right * 200 + tried) / (2 * tried);
    if (nearest >= 100 && right < tried)
        return 99;
    if (nearest == 0 && right > 0)
        return 1;
    return static_cast<int>(nearest);
}
