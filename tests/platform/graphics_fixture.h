// A freshly initialised graphics screen for the kernel's tests, and pixel queries over regions.
#pragma once

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/pc.h"

namespace graphics_test {

// Resets the machine with the adapter and switches to graphics with detection.
inline void startGraphics(const char* adapterName) {
    const pc::Adapter* adapter = pc::findAdapter(adapterName);
    ASSERT_NE(adapter, nullptr) << adapterName;
    pc::resetMachine(*adapter, nullptr);
    int driver = pc::Detect;
    int mode = 0;
    pc::initgraph(&driver, &mode, "");
    ASSERT_EQ(pc::graphresult(), pc::GrOk) << adapterName;
}

// Pixels of the colour in the rectangle (both corners included, clipped to the screen).
inline int countColour(int left, int top, int right, int bottom, int colour) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (x >= 0 && y >= 0 && x <= pc::getmaxx() && y <= pc::getmaxy() && pc::getpixel(x, y) == colour)
                ++n;
        }
    }
    return n;
}

inline int countNonZero(int left, int top, int right, int bottom) {
    return (right - left + 1) * (bottom - top + 1) - countColour(left, top, right, bottom, 0);
}

// Topmost and bottommost rows holding a non-zero pixel in column x (-1 when none).
inline std::pair<int, int> columnExtent(int x) {
    int top = -1, bottom = -1;
    for (int y = 0; y <= pc::getmaxy(); ++y) {
        if (pc::getpixel(x, y) != 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return {top, bottom};
}

inline std::pair<int, int> rowExtent(int y) {
    int left = -1, right = -1;
    for (int x = 0; x <= pc::getmaxx(); ++x) {
        if (pc::getpixel(x, y) != 0) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    return {left, right};
}

class GraphicsVga : public ::testing::Test {
protected:
    void SetUp() override { startGraphics("vga"); }
};

}  // namespace graphics_test
