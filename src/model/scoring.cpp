#include "model/scoring.h"

#include <cstdint>
#include <cstring>

#include "model/program_state.h"
#include "model/word.h"

namespace {

// A set passes at 74 percent: three or four right of four.
constexpr int PassPercent = 74;

}  // namespace

SetOutcome newProblemSet() {
    return SetOutcome{state.problemsPerSet, 0};
}

void countAnswer(SetOutcome& set, bool right) {
    if (right)
        set.correct = word(set.correct + 1);
}

bool countProblemSet(int category, const SetOutcome& set) {
    // Only the fourteen slots of a record exist; anything else is a caller's fault, not a record.
    if (category < 0 || category >= CategorySlotCount)
        return false;
    // A set of no problems must not stop the program.
    int16_t percent = set.problems == 0 ? int16_t{0} : word(word(set.correct * 100) / set.problems);

    SkillCategory& counts = currentRecord().categories[category];
    counts.correct = static_cast<uint16_t>(counts.correct + set.correct);
    counts.attempted = static_cast<uint16_t>(counts.attempted + set.problems);
    state.lastSetPercent = percent;
    if (percent < PassPercent)
        return false;

    counts.level = static_cast<uint16_t>(counts.level + 1);
    return true;
}
