#include "activities/pie_pictures.h"

#include "model/program_state.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"

namespace {

// Walks the first count of the pie's slices: each takes the degrees left divided by the slices left,
// so the slices tile the circle and the last ones take the remainder (seven slices: 51 x 4, 52 x 3).
void drawSlices(int cx, int cy, int radius, int count, int slices) {
    int degreesLeft = 360;
    int start = 0;
    for (int i = 0; i < count; ++i) {
        int width = degreesLeft / (slices - i);
        pc::pieslice(cx, cy, start, start + width, radius);
        degreesLeft -= width;
        start += width;
    }
}

}  // namespace

void drawPie(int cx, int cy, int radius, int shaded, int slices) {
    if (slices < 1) {
        return;
    }
    // More shaded slices than slices would divide by zero on the walk; a whole pie is the most there is.
    if (shaded > slices) {
        shaded = slices;
    }
    pc::setfillstyle(pc::EmptyFill, 0);
    drawSlices(cx, cy, radius, slices, slices);
    pc::setfillstyle(pc::InterleaveFill, drawing.foregroundColour);
    drawSlices(cx, cy, radius, shaded, slices);
}

void drawFractionLabel(int column, int row, const char* numerator, const char* denominator) {
    int width = pc::textwidth(denominator);
    int height = pc::textheight(denominator);
    int x = column * drawing.unitX;
    int y = row * drawing.unitY;
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::line(x, y, x + 2 * width, y);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::outtextxy(x + width, y - (height / 4) * 3, numerator);
    pc::outtextxy(x + width, y + height / 2, denominator);
}
