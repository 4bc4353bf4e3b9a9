/*
 * Counts from 1 to one less than a limit, adding a square and a tone per number, and turns the row
 * of ten squares into a framed rod at 10, 20 and 30. showTensAndOnes sets the cell size, draws the
 * guides and runs the count, handing over to makeTenRod at those three numbers. Both work out
 * positions from the same anchor and the same TensLayout, so they have to agree on where the row
 * lies. The shared grid units hold the cell size during the count and return to the standard grid
 * before the closing key.
 */
#include "activities/tens_and_ones.h"

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/image_memory.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

constexpr int BannerColour = 57;
constexpr int TensColour = 60;
constexpr int HeadingScale = 5;
constexpr int DigitScale = 9;
constexpr int OnesPerTen = 10;

// The sizes of the display: a ones square is u by r; w and h place the digits and the guide lines.
struct TensLayout {
    int u = 0;
    int r = 0;
    int w = 0;
    int h = 0;
};

TensLayout layoutOf() {
    return TensLayout{drawing.maxX / 70, drawing.maxY / 34, drawing.maxX / 20, drawing.maxY / 24};
}

void drawDigit(int x, int y, char digit) {
    const char text[2] = {digit, '\0'};
    drawHeavyText(x, y, 0, text);
}

// Erases by drawing the same digit in colour 0, so position, text scale and justification must
// still be those it was drawn with.
void eraseDigit(int x, int y, char digit) {
    pc::setcolor(0);
    drawDigit(x, y, digit);
    pc::setcolor(drawing.foregroundColour);
}

// Where the rod of the kind-th ten settles, stacking downwards in the tens column.
int rodTop(int kind, int top, int r) {
    // The rods lie 3r apart: with r = 14 their tops are 28 above the row's top, then 14 and 56
    // below it. Any kind other than 1 or 2 gets the third place.
    if (kind == 1)
        return word(top - 2 * r);
    if (kind == 2)
        return word(top + r);
    return word(top + 4 * r);
}

// The ten squares of a rod drawn where no copy of the ones row could be had: each as the ones row
// shows it, the background inverted.
void drawRodSquares(int left, int top, const TensLayout& layout) {
    pc::setfillstyle(pc::SolidFill, pc::getmaxcolor());
    // Squares start at even multiples of u, leaving gaps one u wide; the tenth starts at 18u, so
    // the rod is 19u long.
    for (int k = 0; k < OnesPerTen; ++k) {
        const int x = word(left + word(2 * k * layout.u));
        pc::bar(x, top, word(x + layout.u), word(top + layout.r));
    }
    pc::setfillstyle(pc::EmptyFill, 0);
}

}  // namespace

void makeTenRod(int kind, int x0, int y0) {
    const TensLayout layout = layoutOf();
    const int left = word(x0 + 8 * layout.u);
    const int top = word(y0 + 7 * layout.r);
    // The ten squares end 19u from the left edge, so a strip of 23u takes in the whole row with
    // some background to spare.
    const int stripRight = word(left + 23 * layout.u);
    const int stripBottom = word(top + drawing.maxY / 32);

    void* strip = allocateImage(pc::imagesize(left, top, stripRight, stripBottom));
    if (strip != nullptr)
        pc::getimage(left, top, stripRight, stripBottom, strip);
    // The row is wiped only after the copy is taken, because from here on the strip is the sole
    // record of it.
    clearBox(left, top, drawing.maxX, stripBottom);

    if (strip != nullptr) {
        const int slideTop = word(top + 6 * layout.r);
        // Eleven stops carry the strip half the screen width to the left: with maxX = 639 the
        // offsets run 0, 31, 63 and so on to 319.
        for (int i = 0; i <= OnesPerTen; ++i) {
            // i x maxX / 20, evaluated left to right.
            const int x = word(left - word(i * drawing.maxX) / 20);
            pc::putimage(x, slideTop, strip, pc::CopyPut);
            beep(200, 20);
            pauseUnits(1);
            // Putting the strip over its own copy with XOR turns its pixels to 0, which clears
            // this stop before the next one is drawn.
            pc::putimage(x, slideTop, strip, pc::XorPut);
        }
    }
    // Sweeps the track of the slide before the rod is placed. The box reaches one step further
    // left than the last stop and starts a little above slideTop: with maxY = 479 that is 78 below
    // top against 84.
    clearBox(word(left - word(11 * drawing.maxX) / 20), word(top + word(drawing.maxY / 35 * 6)),
             drawing.maxX / 10 * 9, drawing.maxY / 34 * 31);

    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    const int rodY = rodTop(kind, top, layout.r);
    const int rodX = word(x0 - 29 * layout.u);
    if (strip != nullptr) {
        pc::putimage(rodX, rodY, strip, pc::CopyPut);
    } else {
        drawRodSquares(rodX, rodY, layout);
    }
    // The frame has to follow the rod: the copied strip reaches to x0 - 6u and would paint over
    // the frame's right side at x0 - 9u. The squares span x0 - 29u to x0 - 10u, which leaves one u
    // of margin at either end.
    setColourIfColourMode(TensColour);
    pc::rectangle(word(x0 - 30 * layout.u), word(rodY - 2), word(x0 - 9 * layout.u),
                  word(rodY + layout.r + 2));
    pc::setcolor(drawing.foregroundColour);
    releaseImage(strip);
}

void showTensAndOnes(int limit, int x0, int y0) {
    const TensLayout layout = layoutOf();
    const int u = layout.u;
    const int r = layout.r;
    const int w = layout.w;
    const int h = layout.h;
    // The grid units become the size of one ones square for the invertCell calls of the count.
    drawing.unitX = word(u);
    drawing.unitY = word(r);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawHeadingBanner(BannerColour);

    pc::setlinestyle(pc::DashedLine, 0, pc::NormWidth);
    pc::line(x0, y0, x0, word(y0 + h * 8));
    const int guideY = word(y0 + word(h * 2) + h / 2);
    pc::line(word(x0 - word(w * 2) - w / 2), guideY, word(x0 + word(w * 2) + w / 2), guideY);

    setTextScale(HeadingScale);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 6, "Tens and Ones");
    say("Tens and ones.");
    setColourIfColourMode(TensColour);
    pc::outtextxy(word(x0 - w - w / 3), word(y0 + h), "Tens");
    pc::setcolor(drawing.foregroundColour);
    pc::outtextxy(word(x0 + w + w / 3), word(y0 + h), "Ones");
    pauseUnits(20);
    setTextScale(DigitScale);

    const int onesX = word(x0 + w);
    const int tensX = word(x0 - w);
    const int digitsY = word(y0 + h * 5);
    // This corner must match left and top in makeTenRod, which cuts its strip from there.
    const int rowLeft = word(x0 + 8 * u);
    const int rowTop = word(y0 + 7 * r);
    int place = 0;  // the next square of the ones row
    for (int n = 1; n <= limit - 1; ++n) {
        const char ones = static_cast<char>('0' + n % 10);
        drawDigit(onesX, digitsY, ones);
        const int squareX = word(rowLeft + word(place * 2 * u));
        // Below ten the square comes before its tone; from ten on the tone comes first.
        if (n < OnesPerTen) {
            invertCell(squareX, rowTop);
            beep(187 + 20 * n, 20);
        } else {
            beep(187 + 20 * n, 20);
            invertCell(squareX, rowTop);
        }
        ++place;
        // At 10, 20 and 30 the row is full and becomes a rod; n / 10 is then both the new tens
        // digit and the rod's kind. At 10 there is no earlier tens digit to erase.
        if (n % OnesPerTen == 0 && n / OnesPerTen <= 3) {
            const char tens = static_cast<char>('0' + n / 10);
            if (n > OnesPerTen)
                eraseDigit(tensX, digitsY, static_cast<char>(tens - 1));
            drawDigit(tensX, digitsY, tens);
            beep(1880, 40);
            pauseUnits(20);
            makeTenRod(n / OnesPerTen, x0, y0);
            // makeTenRod clears boxes and puts images on the tens side too, so the digit is drawn
            // once more after it.
            drawDigit(tensX, digitsY, tens);
            place = 0;
        }
        pauseUnits(5);
        eraseDigit(onesX, digitsY, ones);
    }

    drawing.unitX = word(drawing.maxX / 10);
    drawing.unitY = word(drawing.maxY / 12);
    // A limit of 1 or less skips the count and ends on 0. A limit of 40 ends on 39, spoken as 3
    // tens and 9 ones. The ones digit is drawn again because the loop erased it.
    const int last = limit - 1 > 0 ? limit - 1 : 0;
    drawDigit(onesX, digitsY, static_cast<char>('0' + last % 10));
    if (last >= OnesPerTen)
        drawDigit(tensX, digitsY, static_cast<char>('0' + last / 10 % 10));
    sayFormat("%d is %d %s and %d %s.", last, last / 10, last / 10 == 1 ? "ten" : "tens", last % 10,
              last % 10 == 1 ? "one" : "ones");
    pressSpaceBar(3);
}
