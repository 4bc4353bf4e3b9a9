// A fresh graphics screen for the text tests, and the bounding box of what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics_fixture.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace text_test {

using graphics_test::startGraphics;

inline void clearScreen() {
    pc::Framebuffer& f = pc::machine().frame;
    std::memset(f.pixels.data(), 0, f.pixels.size());
}

// The scaled stroked font as the program selects it: scale x numerator / 40 each way.
inline void setScale(int scale, int widthNumerator, int heightNumerator) {
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 0);
    pc::setusercharsize(scale * widthNumerator, 40, scale * heightNumerator, 40);
}

struct Box {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    long pixels = 0;
    bool empty() const { return pixels == 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The smallest rectangle holding every non-zero pixel of the framebuffer.
inline Box drawnBox() {
    const pc::Framebuffer& f = pc::machine().frame;
    Box b;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            if (f.pixels[size_t(y) * size_t(f.width) + size_t(x)] == 0)
                continue;
            if (b.pixels == 0) {
                b.left = b.right = x;
                b.top = b.bottom = y;
            }
            if (x < b.left)
                b.left = x;
            if (x > b.right)
                b.right = x;
            if (y < b.top)
                b.top = y;
            if (y > b.bottom)
                b.bottom = y;
            ++b.pixels;
        }
    }
    return b;
}

}  // namespace text_test
