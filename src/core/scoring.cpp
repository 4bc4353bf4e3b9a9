#include "core/scoring.h"

#include <cstdint>
#include <cstring>

#include "core/program_state.h"
#include "platform/pc.h"
#include "toolkit/layout.h"
#include "toolkit/sounds.h"
#include "toolkit/word.h"

namespace {

// A set passes at 74 percent: three or four right of four.
constexpr int PassPercent = 74;
constexpr int PraiseScale = 4;
constexpr int PraiseMarginPixels = 40;
constexpr int PraiseFramePattern = 7;
constexpr int PraiseFrameColour = 58;
constexpr double PraisePauseUnits = 40;

void praise() {
    char message[sizeof "Very good, " + NameFieldBytes] = "Very good, ";
    size_t prefix = std::strlen(message);
    copyField(message + prefix, static_cast<int>(sizeof message - prefix), state.studentFirst,
              NameFieldBytes);

    pc::srand(static_cast<unsigned>(pc::time()));
    state.unitX = word(state.maxX / 10);
    state.unitY = word(state.maxY / 12);
    int tune = pc::rand() % 4;

    setTextScale(PraiseScale);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    int16_t width = word(pc::textwidth(message) + PraiseMarginPixels);
    int16_t unitY = state.unitY;
    int16_t middle = word(state.maxX / 2);
    drawColourFrame(word(middle - width / 2), word(word(unitY * 9) + unitY / 2), word(middle + width / 2),
                    word(state.maxY - unitY / 4), PraiseFramePattern, PraiseFrameColour);
    pc::outtextxy(middle, word(word(unitY * 10) + unitY / 2), message);

    if (tune == 0) {
        playTune(FanfareTune);
    } else {
        playTune(LevelUpTune);
    }
}

}  // namespace

void scoreProblemSet(int category) {
    // Only the fourteen slots of a record exist; anything else is a caller's fault, not a record.
    if (category < 0 || category >= CategorySlotCount)
        return;
    // problemsPerSet is 4 for the whole run; a zero must not stop the program.
    int16_t percent =
        state.problemsPerSet == 0 ? int16_t{0} : word(word(state.setCorrect * 100) / state.problemsPerSet);

    SkillCategory& counts = currentRecord().categories[category];
    counts.correct = static_cast<uint16_t>(counts.correct + state.setCorrect);
    counts.attempted = static_cast<uint16_t>(counts.attempted + state.problemsPerSet);
    state.lastSetPercent = percent;
    if (percent < PassPercent)
        return;

    counts.level = static_cast<uint16_t>(counts.level + 1);
    praise();
    pauseUnits(PraisePauseUnits);
}
