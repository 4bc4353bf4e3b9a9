// Text drawn at several offsets at once (the passes of bold and heavy text) against the same passes
// drawn one by one: the same pixels and the same trace, the first time a string is drawn (line by
// line), when its spans are kept and when the merged passes are kept, on the screen, at its edges
// and across them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/trace.h"
#include "text_fixture.h"

namespace {

constexpr int Bold[4][2] = {{0, 0}, {-1, 0}, {0, 1}, {-1, 1}};
constexpr int Heavy[7][2] = {{0, 0}, {-1, 0}, {-2, 0}, {0, 1}, {0, 2}, {-2, 1}, {-2, 2}};
constexpr int Far[2][2] = {{0, 0}, {200, 90}};  // too far apart to merge: drawn pass by pass

struct Drawn {
    std::vector<uint8_t> pixels;
    std::vector<std::string> trace;
};

template <size_t N>
Drawn draw(bool atOnce, int x, int y, const char* text, const int (&offsets)[N][2]) {
    pc::trace::captureInMemory(true);
    if (atOnce) {
        pc::outtextxyOffsets(x, y, text, offsets, int(N));
    } else {
        for (const auto& offset : offsets) pc::outtextxy(x + offset[0], y + offset[1], text);
    }
    Drawn d{pc::machine().frame.pixels, pc::trace::capturedLines()};
    pc::trace::captureInMemory(false);
    return d;
}

template <size_t N>
void expectSame(int x, int y, const char* text, const int (&offsets)[N][2], const char* what) {
    // Three times over: the string is new, then its spans are kept, then the merged passes too.
    for (int round = 0; round < 3; ++round) {
        text_test::clearScreen();
        const Drawn passes = draw(false, x, y, text, offsets);
        text_test::clearScreen();
        const Drawn atOnce = draw(true, x, y, text, offsets);
        EXPECT_EQ(atOnce.pixels, passes.pixels) << what << " at " << x << "," << y << ", round " << round;
        EXPECT_EQ(atOnce.trace, passes.trace) << what << " at " << x << "," << y << ", round " << round;
    }
}

TEST(TextPasses, AtOnceTheyDrawAndTraceWhatTheirPassesDoOneByOne) {
    text_test::startGraphics("vga");
    pc::setcolor(14);
    struct Place {
        int x, y;
        const char* what;
    };
    const Place places[] = {
        {320, 240, "inside"},   {1, 240, "at the left edge"}, {-30, 240, "across the left edge"},
        {320, 2, "at the top"}, {320, 478, "at the bottom"},  {630, 240, "across the right edge"},
    };
    for (int scale : {3, 8}) {
        text_test::setScale(scale, 36, 52);
        for (int hj : {pc::LeftText, pc::CenterText}) {
            pc::settextjustify(hj, pc::VCenterText);
            for (const Place& p : places) {
                expectSame(p.x, p.y, "Counting", Bold, p.what);
                expectSame(p.x, p.y, "4", Heavy, p.what);
                expectSame(p.x, p.y, "+  =", Far, p.what);
            }
        }
    }
    // The bitmap font has no kept spans: its passes are drawn one by one.
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 2);
    expectSame(100, 100, "Counting", Bold, "bitmap font");
}

}  // namespace
