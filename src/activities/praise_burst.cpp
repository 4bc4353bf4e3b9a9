#include "activities/praise_burst.h"

#include <cstring>

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// Five words of 7 bytes each, picked at random.
constexpr int PraiseWordCount = 5;
constexpr int PraiseWordBytes = 7;
const char PraiseWords[PraiseWordCount][PraiseWordBytes] = {"Go!", "Yes!", "Okay!", "Yay!", "Good!"};

// The burst text is held in 25 bytes; the longest, "Okay! " three times, is 18 characters.
constexpr int BurstTextBytes = 25;
constexpr int MaxRepeats = 3;
constexpr int BurstSteps = 7;
constexpr int FirstToneHz = 880;
constexpr int ToneStepHz = 80;
constexpr int ToneMs = 40;
// A single word holds each step longer than a repeated one.
constexpr double SingleWordStepUnits = 7;
constexpr double RepeatedWordStepUnits = 4;

}  // namespace

void praiseBurst(int x, int y, int scale, int repeats) {
    pc::srand(static_cast<unsigned>(pc::time()));
    const int pick = pc::rand() % PraiseWordCount;

    // Callers pass 1 to 3; anything else is held to that range so the text always fits its 25 bytes.
    const int count = repeats < 1 ? 1 : (repeats > MaxRepeats ? MaxRepeats : repeats);
    char text[BurstTextBytes] = {};
    for (int i = 0; i < count; ++i) {
        std::strcat(text, PraiseWords[pick]);
        std::strcat(text, " ");
    }

    say(text);
    const int step = word(word(drawing.maxX - x) / BurstSteps);
    setTextScale(scale);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    int burstColour = 0;
    if (drawing.colourMode == 1) {
        burstColour = 57 + pc::rand() % 6;
        pc::setcolor(burstColour);
    }
    const double holdUnits = count == 1 ? SingleWordStepUnits : RepeatedWordStepUnits;
    for (int i = 0; i < BurstSteps; ++i) {
        const int at = word(x + word(i * step));
        pc::outtextxy(at, y, text);
        pauseUnits(holdUnits);
        beep(FirstToneHz + ToneStepHz * i, ToneMs);
        pc::setcolor(0);
        pc::outtextxy(at, y, text);
        pc::setcolor(drawing.colourMode == 1 ? burstColour : drawing.foregroundColour);
    }
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::setcolor(drawing.foregroundColour);
}
