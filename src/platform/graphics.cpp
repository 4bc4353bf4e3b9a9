// Graphics mode: driver registration, initgraph and its result codes, the mode queries, and the
// switches between graphics and the text screen.
//
// The drivers and the stroked font are built into the kernel, so initgraph works whether or not they
// were registered; registration only records the call (and answers as the program expects), because
// a program that forgets a registration would otherwise fail only on some adapters.
#include <cstdio>
#include <cstring>

#include "platform/kernel.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {

namespace kernel {

void resetGraphicsState() {
    Machine& m = machine();
    const int maxColour = m.adapter.colours - 1;
    m.graphics = GraphicsState{};
    m.graphics.colour = maxColour;
    m.graphics.fillColour = maxColour;
    std::memset(m.graphics.userFill, 0xFF, sizeof m.graphics.userFill);
}

}  // namespace kernel

namespace {

// A screen cleared again before anything is drawn on it is left as it is: the menus clear it often,
// and a clear is the widest write there is.
void clearFrame() {
    Framebuffer& f = machine().frame;
    if (f.clearGeneration == f.generation)
        return;
    std::memset(f.pixels.data(), 0, f.pixels.size());
    frameChanged();
    f.clearGeneration = f.generation;
}

void enterGraphics() {
    Machine& m = machine();
    Framebuffer& f = m.frame;
    f.width = m.adapter.width;
    f.height = m.adapter.height;
    f.pixels.assign(size_t(f.width) * size_t(f.height), 0);
    frameChanged();
    f.clearGeneration = f.generation;
    kernel::resetGraphicsState();
    m.textMode = false;
    trace::event("mode", {trace::str("to", "graphics")});
    stopSpeaking();
}

void leaveGraphics() {
    machine().textMode = true;
    ++machine().text.generation;
    trace::event("mode", {trace::str("to", "text")});
    stopSpeaking();
}

}  // namespace

int registerbgidriver(int driver) {
    // The kernel holds the CGA, Hercules, EGA/VGA and IBM 8514 drivers.
    if (driver != Cga && driver != HercMono && driver != Ega && driver != Vga && driver != Ibm8514) {
        machine().graphResult = GrInvalidDriver;
        return GrInvalidDriver;
    }
    machine().driverRegistered[driver] = true;
    if (driver == Ega || driver == Vga) {  // one driver serves both
        machine().driverRegistered[Ega] = true;
        machine().driverRegistered[Vga] = true;
    }
    return driver;
}

int registerbgifont(int font) {
    if (font != TriplexFont) {
        machine().graphResult = GrInvalidFont;
        return GrInvalidFont;
    }
    machine().triplexRegistered = true;
    return font;
}

void initgraph(int* driver, int* mode, const char* /*path: nothing is loaded from disk*/) {
    Machine& m = machine();
    if (m.adapter.initFails) {
        m.graphResult = GrNotDetected;
        if (driver != nullptr)
            *driver = GrNotDetected;
        return;
    }
    if (driver == nullptr || mode == nullptr) {
        m.graphResult = GrError;
        return;
    }
    if (*driver == Detect) {
        *driver = m.adapter.driver;
        *mode = m.adapter.mode;
    } else if (*driver != m.adapter.driver) {
        // Asking for a driver whose hardware is not there fails as on the PC.
        m.graphResult = GrNotDetected;
        *driver = GrNotDetected;
        return;
    } else if (*mode != m.adapter.mode) {
        // Each adapter offers only its highest-resolution mode.
        m.graphResult = GrInvalidMode;
        return;
    }
    enterGraphics();
    m.graphicsInitialised = true;
    m.graphResult = GrOk;
}

int graphresult() {
    const int result = machine().graphResult;
    machine().graphResult = GrOk;
    return result;
}

const char* grapherrormsg(int code) {
    switch (code) {
        case GrOk:
            return "No error";
        case GrNoInitGraph:
            return "Graphics not initialized (use initgraph)";
        case GrNotDetected:
            return "Graphics hardware not detected";
        case GrFileNotFound:
            return "Device driver file not found";
        case GrInvalidDriver:
            return "Invalid device driver file";
        case GrNoLoadMem:
            return "Not enough memory to load driver";
        case -6:
            return "Out of memory in scan fill";
        case -7:
            return "Out of memory in flood fill";
        case -8:
            return "Font file not found";
        case -9:
            return "Not enough memory to load font";
        case GrInvalidMode:
            return "Invalid graphics mode for selected driver";
        case GrError:
            return "Graphics error";
        case -12:
            return "Graphics I/O error";
        case GrInvalidFont:
            return "Invalid font file";
        case -14:
            return "Invalid font number";
        case -18:
            return "Invalid version of file";
        default:
            break;
    }
    static char unknown[48];
    std::snprintf(unknown, sizeof unknown, "Graphics error #%d", code);
    return unknown;
}

int getmaxx() {
    return machine().adapter.width - 1;
}
int getmaxy() {
    return machine().adapter.height - 1;
}
int getmaxcolor() {
    return machine().adapter.colours - 1;
}

void getaspectratio(int* xasp, int* yasp) {
    if (xasp != nullptr)
        *xasp = machine().adapter.xAspect;
    if (yasp != nullptr)
        *yasp = machine().adapter.yAspect;
}

void closegraph() {
    Machine& m = machine();
    if (!m.graphicsInitialised)
        return;
    m.graphicsInitialised = false;
    if (!m.textMode)
        leaveGraphics();
}

void restorecrtmode() {
    if (!machine().graphicsInitialised) {
        machine().graphResult = GrNoInitGraph;
        return;
    }
    if (!machine().textMode)
        leaveGraphics();
}

int getgraphmode() {
    if (!machine().graphicsInitialised) {
        machine().graphResult = GrNoInitGraph;
        return GrNoInitGraph;
    }
    return machine().adapter.mode;
}

void setgraphmode(int mode) {
    Machine& m = machine();
    if (!m.graphicsInitialised) {
        m.graphResult = GrNoInitGraph;
        return;
    }
    if (mode != m.adapter.mode) {
        m.graphResult = GrInvalidMode;
        return;
    }
    enterGraphics();
}

void cleardevice() {
    clearFrame();
    machine().graphics.currentX = 0;
    machine().graphics.currentY = 0;
    trace::event("clear");
    // What was said of the screen before goes with it.
    stopSpeaking();
}

void clearviewport() {
    // The viewport is always the whole screen.
    cleardevice();
}

}  // namespace pc
