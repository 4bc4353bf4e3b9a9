// The adapters the machine can be configured with, by their --adapter names.
//
// Only VGA and the IBM 8514 have square pixels. Every mode is shown on a 4:3 display area, so a pixel
// is (4 / W) wide and (3 / H) high: width over height = 4H / 3W. That ratio is the xAspect factor
// (yAspect 10000), and it is also what a circle's horizontal radius is multiplied by to get its
// vertical radius in pixels.
#include <cstring>

#include "platform/machine.h"

namespace pc {

namespace {

// 10000 * 4H / 3W, rounded to the nearest.
constexpr int aspectFor(int width, int height) {
    return (40000 * height + 3 * width / 2) / (3 * width);
}

constexpr Adapter makeAdapter(const char* name, int driver, int mode, int width, int height, int colours,
                              bool initFails = false) {
    Adapter a;
    a.driver = driver;
    a.mode = mode;
    a.width = width;
    a.height = height;
    a.colours = colours;
    a.xAspect = aspectFor(width, height);
    a.yAspect = 10000;
    a.initFails = initFails;
    a.name = name;
    return a;
}

// Mode numbers are each driver's highest-resolution mode, the one detection picks.
constexpr Adapter Adapters[] = {
    makeAdapter("vga", Vga, 2, 640, 480, 16),
    makeAdapter("ega", Ega, 1, 640, 350, 16),
    makeAdapter("ega-mono", EgaMono, 3, 640, 350, 2),
    makeAdapter("cga", Cga, 4, 640, 200, 2),
    makeAdapter("hercules", HercMono, 0, 720, 348, 2),
    makeAdapter("ibm8514", Ibm8514, 1, 1024, 768, 16),
    // Detectable, so that start-up can refuse them.
    makeAdapter("mcga", Mcga, 5, 640, 480, 2),
    makeAdapter("ega64", Ega64, 1, 640, 200, 16),
    makeAdapter("att400", Att400, 5, 640, 400, 2),
    makeAdapter("pc3270", Pc3270, 0, 720, 350, 2),
    // No graphics hardware at all: initgraph reports GrNotDetected.
    makeAdapter("none", Detect, 0, 640, 480, 16, true),
};

static_assert(aspectFor(640, 350) == 7292, "EGA pixels are taller than wide");
static_assert(aspectFor(640, 480) == 10000, "VGA pixels are square");

}  // namespace

const Adapter* findAdapter(const char* name) {
    if (name == nullptr)
        return nullptr;
    for (const Adapter& a : Adapters) {
        if (std::strcmp(a.name, name) == 0)
            return &a;
    }
    return nullptr;
}

}  // namespace pc
