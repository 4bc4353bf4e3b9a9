/*
 * Counts a finished set through countProblemSet and, when that returns true, stages the praise:
 * the box and message are drawn first, so they are on the screen while the speech and tune start,
 * and a pause follows.
 */
#include "toolkit/level_praise.h"

#include <cstdint>
#include <cstring>

#include "model/program_state.h"
#include "model/scoring.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

constexpr int PraiseScale = 4;
constexpr int PraiseMarginPixels = 40;
constexpr int PraiseFramePattern = 7;
constexpr int PraiseFrameColour = 58;
constexpr double PraisePauseUnits = 40;

void praise() {
    // sizeof counts the literal's terminator, so after the 11 prefix characters NameFieldBytes + 1
    // bytes remain: a name that fills its field still has room for a terminator.
    char message[sizeof "Very good, " + NameFieldBytes] = "Very good, ";
    size_t prefix = std::strlen(message);
    copyField(message + prefix, static_cast<int>(sizeof message - prefix), state.studentFirst,
              NameFieldBytes);

    pc::srand(static_cast<unsigned>(pc::time()));
    drawing.unitX = word(drawing.maxX / 10);
    drawing.unitY = word(drawing.maxY / 12);
    // Only a draw of 0 picks the fanfare; 1 to 3 give the level-up tune.
    int tune = pc::rand() % 4;

    // Must come before textwidth, which measures at the current text size.
    setTextScale(PraiseScale);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    int16_t width = word(pc::textwidth(message) + PraiseMarginPixels);
    int16_t unitY = drawing.unitY;
    int16_t middle = word(drawing.maxX / 2);
    // With maxY 479, unitY is 39: the box runs from 351 + 19 = 370 to 479 - 9 = 470.
    drawColourFrame(word(middle - width / 2), word(word(unitY * 9) + unitY / 2), word(middle + width / 2),
                    word(drawing.maxY - unitY / 4), PraiseFramePattern, PraiseFrameColour);
    pc::outtextxy(middle, word(word(unitY * 10) + unitY / 2), message);
    say(message);

    if (tune == 0) {
        playTune(FanfareTune);
    } else {
        playTune(LevelUpTune);
    }
}

}  // namespace

bool scoreProblemSet(int category, const SetOutcome& set) {
    if (!countProblemSet(category, set))
        return false;
    praise();
    pauseUnits(PraisePauseUnits);
    return true;
}
