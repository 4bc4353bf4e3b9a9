#include "model/scoring.h"

#include <cstdint>
#include <cstring>

#include "model/program_state.h"
#include "model/word.h"

namespace {

// A set passes at 74 percent: three or four right of four.
constexpr int PassPercent = 74;

}  // namespace

bool countProblemSet(int category) {
    // Only the fourteen slots of a record exist; anything else is a caller's fault, not a record.
    if (category < 0 || category >= CategorySlotCount)
        return false;
    // problemsPerSet is 4 for the whole run; a zero must not stop the program.
    int16_t percent =
        state.problemsPerSet == 0 ? int16_t{0} : word(word(state.setCorrect * 100) / state.problemsPerSet);

    SkillCategory& counts = currentRecord().categories[category];
    counts.correct = static_cast<uint16_t>(counts.correct + state.setCorrect);
    counts.attempted = static_cast<uint16_t>(counts.attempted + state.problemsPerSet);
    state.lastSetPercent = percent;
    if (percent < PassPercent)
        return false;

    counts.level = static_cast<uint16_t>(counts.level + 1);
    return true;
}
