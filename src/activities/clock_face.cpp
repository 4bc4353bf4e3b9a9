#include "activities/clock_face.h"

#include <cstdio>

#include "model/program_state.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"

namespace {

struct DialPoint {
    int x = 0;
    int y = 0;
};

// The end point of an arc of radius r about the centre ending at the angle. Drawn in colour 0 on the
// black background it stays invisible; the kernel corrects it for pixels that are not square.
DialPoint dialPoint(int cx, int cy, int radius, int angle) {
    pc::setcolor(0);
    pc::arc(cx, cy, angle - 30, angle, radius);
    pc::ArcCoords coords;
    pc::getarccoords(&coords);
    return DialPoint{coords.xend, coords.yend};
}

int handColour(int draw) {
    if (draw != 1) {
        return 0;
    }
    return drawing.colourMode == 1 ? 60 : drawing.foregroundColour;
}

void drawLineFrom(int x, int y, DialPoint tip) {
    pc::line(x, y, tip.x, tip.y);
}

// The two side lines that give a hand its body: from either side of the centre, across the hand's
// direction (left and right of it for hands that point mostly up or down, above and below otherwise).
void drawHandSides(int cx, int cy, int offset, bool upOrDown, DialPoint tip) {
    if (upOrDown) {
        drawLineFrom(cx - offset, cy, tip);
        drawLineFrom(cx + offset, cy, tip);
    } else {
        drawLineFrom(cx, cy + offset, tip);
        drawLineFrom(cx, cy - offset, tip);
    }
}

// Every hand ends with the thick centre circle, thin lines and the ordinary colour.
void finishHand(int cx, int cy) {
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::circle(cx, cy, 6);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::setcolor(drawing.foregroundColour);
}

}  // namespace

void drawClockFace(int cx, int cy, int radius, int scale) {
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    DialPoint marks[13];
    DialPoint numerals[13];
    for (int n = 12; n >= 1; --n) {
        marks[n] = dialPoint(cx, cy, radius - radius / 5, 480 - 30 * n);
        numerals[n] = dialPoint(cx, cy, radius, 450 - 30 * n);
        pc::setcolor(drawing.foregroundColour);
    }
    setTextScale(scale);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setColourIfColourMode(59);
    for (int i = 1; i <= 12; ++i) {
        pc::circle(marks[i].x, marks[i].y, 3);
        pc::circle(marks[i].x, marks[i].y, 2);
        char numeral[8];
        std::snprintf(numeral, sizeof numeral, "%d", i);
        if (scale <= 2) {
            pc::outtextxy(numerals[i].x, numerals[i].y, numeral);
        } else {
            drawBoldText(numerals[i].x, numerals[i].y, 0, numeral);
        }
    }
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::circle(cx, cy, 6);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::setcolor(drawing.foregroundColour);
}

void drawHourHand(int draw, int cx, int cy, int radius, int hour, int minutes) {
    // Half a degree per minute, truncated: 15, 30 and 45 minutes add 7, 15 and 22 degrees.
    DialPoint tip = dialPoint(cx, cy, radius - radius / 2, 450 - 30 * hour - minutes / 2);
    pc::setcolor(handColour(draw));
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    drawLineFrom(cx, cy, tip);
    bool upOrDown = hour == 1 || hour == 5 || hour == 6 || hour == 7 || hour == 11 || hour == 12;
    drawHandSides(cx, cy, 3, upOrDown, tip);
    finishHand(cx, cy);
}

void drawMinuteHand(int draw, int cx, int cy, int radius, int position) {
    DialPoint tip = dialPoint(cx, cy, radius - radius / 4, 450 - 30 * position);
    pc::setcolor(handColour(draw));
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    drawLineFrom(cx, cy, tip);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    bool upOrDown = position == 0 || position == 1 || position == 5 || position == 6 || position == 7 ||
                    position == 11 || position == 12;
    drawHandSides(cx, cy, 2, upOrDown, tip);
    finishHand(cx, cy);
}

void drawClockSmile(int cx, int cy, int radius) {
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    setColourIfColourMode(62);
    int eyeOffset = radius / 3;
    int browRadius = radius / 4;
    const int eyeXs[2] = {cx - eyeOffset, cx + eyeOffset};
    for (int x : eyeXs) {
        pc::arc(x, cy - radius / 8, 40, 140, browRadius);
        pc::arc(x, cy - radius / 5, 40, 140, browRadius);
        pc::arc(x, cy - eyeOffset, 220, 320, browRadius);
        pc::circle(x, cy - (radius / 40) * 11, 12);
        pc::circle(x, cy - (radius / 40) * 11, 6);
    }
    pc::arc(cx, cy, 210, 336, radius / 2);
    pc::arc(cx, cy - (radius / 10) * 2, 232, 316, radius - eyeOffset);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::setcolor(drawing.foregroundColour);
}
