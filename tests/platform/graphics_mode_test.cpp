// Adapters, initgraph and its results, and the switches between graphics and the text screen.
#include <set>
#include <string>

#include "graphics_fixture.h"
#include "platform/trace.h"

using namespace graphics_test;

namespace {

// Checks how graphics mode is entered, left and entered again for different adapters. A test that
// needs a machine first installs an adapter, through resetMachine or startGraphics, and then calls
// initgraph, which reports its outcome through graphresult and leaves its effects in the shared
// state behind pc::machine(). The table below feeds the detection test. One test also reads the
// trace back, to see which switches and clears were recorded and in which order.
struct AdapterCase {
    const char* name;
    int driver;
    int mode;
    int maxX;
    int maxY;
    int maxColour;
    int xAspect;
};

// xAspect is the width of a pixel against a height of 10000 on a 4:3 screen. For 640 by 350, (4 /
// 640) / (3 / 350) = 0.7292, hence 7292; at 640 by 480 the pixels are square, hence 10000. maxX
// and maxY are the last column and row, one less than the size.
const AdapterCase AdapterCases[] = {
    {"vga", pc::Vga, 2, 639, 479, 15, 10000},         {"ega", pc::Ega, 1, 639, 349, 15, 7292},
    {"ega-mono", pc::EgaMono, 3, 639, 349, 1, 7292},  {"cga", pc::Cga, 4, 639, 199, 1, 4167},
    {"hercules", pc::HercMono, 0, 719, 347, 1, 6444}, {"ibm8514", pc::Ibm8514, 1, 1023, 767, 15, 10000},
    {"mcga", pc::Mcga, 5, 639, 479, 1, 10000},        {"ega64", pc::Ega64, 1, 639, 199, 15, 4167},
    {"att400", pc::Att400, 5, 639, 399, 1, 8333},     {"pc3270", pc::Pc3270, 0, 719, 349, 1, 6481},
};

}  // namespace

TEST(GraphicsMode, DetectionReportsEachAdapterAndItsMode) {
    for (const AdapterCase& c : AdapterCases) {
        SCOPED_TRACE(c.name);
        pc::resetMachine(*pc::findAdapter(c.name), nullptr);
        // Detect asks initgraph to choose, and -1 is no mode in the table, so both variables must
        // be overwritten for the checks to pass.
        int driver = pc::Detect, mode = -1;
        pc::initgraph(&driver, &mode, "");
        EXPECT_EQ(pc::graphresult(), pc::GrOk);
        EXPECT_EQ(driver, c.driver);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(pc::getmaxx(), c.maxX);
        EXPECT_EQ(pc::getmaxy(), c.maxY);
        EXPECT_EQ(pc::getmaxcolor(), c.maxColour);
        EXPECT_EQ(pc::getgraphmode(), c.mode);
        int xasp = 0, yasp = 0;
        pc::getaspectratio(&xasp, &yasp);
        EXPECT_EQ(xasp, c.xAspect);
        EXPECT_EQ(yasp, 10000);
        // The frame holds one element per pixel: 640 * 480 = 307200 for vga.
        EXPECT_EQ(pc::machine().frame.pixels.size(), size_t(c.maxX + 1) * size_t(c.maxY + 1));
    }
    EXPECT_EQ(pc::findAdapter("tandy"), nullptr);
    EXPECT_EQ(pc::findAdapter(nullptr), nullptr);
}

TEST(GraphicsMode, NoHardwareFailsWithItsMessage) {
    pc::resetMachine(*pc::findAdapter("none"), nullptr);
    int driver = pc::Detect, mode = 0;
    pc::initgraph(&driver, &mode, "");
    const int result = pc::graphresult();
    EXPECT_EQ(result, pc::GrNotDetected);
    EXPECT_STREQ(pc::grapherrormsg(result), "Graphics hardware not detected");
    EXPECT_EQ(pc::graphresult(), pc::GrOk) << "reading the result resets it";
    EXPECT_TRUE(pc::machine().textMode);
}

TEST(GraphicsMode, AskingForAbsentDriverOrOtherModeFails) {
    pc::resetMachine(*pc::findAdapter("ega"), nullptr);
    int driver = pc::Vga, mode = 2;
    pc::initgraph(&driver, &mode, "");
    EXPECT_EQ(pc::graphresult(), pc::GrNotDetected);
    driver = pc::Ega;
    mode = 0;
    pc::initgraph(&driver, &mode, "");
    EXPECT_EQ(pc::graphresult(), pc::GrInvalidMode);
    driver = pc::Ega;
    mode = 1;
    pc::initgraph(&driver, &mode, "");
    EXPECT_EQ(pc::graphresult(), pc::GrOk);
}

TEST(GraphicsMode, EveryErrorCodeHasItsOwnMessage) {
    // Equal messages collapse in the set, so it reaches nine entries only when no two codes share
    // a text.
    std::set<std::string> messages;
    const int codes[] = {pc::GrOk,           pc::GrNoInitGraph,   pc::GrNotDetected,
                         pc::GrFileNotFound, pc::GrInvalidDriver, pc::GrNoLoadMem,
                         pc::GrInvalidMode,  pc::GrError,         pc::GrInvalidFont};
    for (int code : codes) {
        const std::string message = pc::grapherrormsg(code);
        EXPECT_FALSE(message.empty()) << code;
        messages.insert(message);
    }
    EXPECT_EQ(messages.size(), std::size(codes));
    EXPECT_NE(std::string(pc::grapherrormsg(-99)).find("-99"), std::string::npos);
}

TEST(GraphicsMode, RegistrationIsRecordedButNotRequired) {
    pc::resetMachine(*pc::findAdapter("cga"), nullptr);
    EXPECT_EQ(pc::registerbgidriver(pc::Cga), pc::Cga);
    EXPECT_EQ(pc::registerbgidriver(pc::Ibm8514), pc::Ibm8514);
    // A refused registration returns a negative number, while an accepted one returns the number
    // it was given.
    EXPECT_LT(pc::registerbgidriver(pc::Mcga), 0);
    EXPECT_EQ(pc::registerbgifont(pc::TriplexFont), pc::TriplexFont);
    EXPECT_LT(pc::registerbgifont(7), 0);
    EXPECT_TRUE(pc::machine().driverRegistered[pc::Cga]);
    EXPECT_TRUE(pc::machine().triplexRegistered);
    // Reading the result clears whatever the refused calls left, so it cannot be taken for a
    // failure of the start below.
    pc::graphresult();
    // A machine where nothing was registered still starts graphics.
    startGraphics("hercules");
}

TEST(GraphicsMode, InitgraphResetsTheDrawingStateAndClears) {
    startGraphics("ega");
    pc::setcolor(3);
    pc::setlinestyle(pc::DashedLine, 0, pc::ThickWidth);
    pc::setfillstyle(pc::HatchFill, 4);
    pc::moveto(10, 20);
    pc::bar(0, 0, 100, 100);
    int driver = pc::Detect, mode = 0;
    pc::initgraph(&driver, &mode, "");
    const pc::GraphicsState& g = pc::machine().graphics;
    EXPECT_EQ(pc::getcolor(), 15);
    EXPECT_EQ(g.lineStyle, pc::SolidLine);
    EXPECT_EQ(g.lineThickness, pc::NormWidth);
    EXPECT_EQ(g.fillPattern, pc::SolidFill);
    EXPECT_EQ(g.fillColour, 15);
    EXPECT_EQ(g.font, pc::DefaultFont);
    EXPECT_EQ(g.charSize, 1);
    EXPECT_EQ(g.justifyH, pc::LeftText);
    EXPECT_EQ(g.justifyV, pc::TopText);
    EXPECT_EQ(pc::getx(), 0);
    EXPECT_EQ(pc::gety(), 0);
    // The bar filled this square before initgraph, so a count of zero shows that the frame was
    // cleared.
    EXPECT_EQ(countNonZero(0, 0, 100, 100), 0);
    startGraphics("cga");
    EXPECT_EQ(pc::getcolor(), 1) << "the highest colour of a two-colour mode";
}

TEST(GraphicsMode, TextInterludeAndReturnAreTracedAndReset) {
    // Capture starts before graphics does, or the first switch would be missing from the events.
    pc::trace::captureInMemory(true);
    startGraphics("vga");
    pc::setcolor(4);
    pc::putpixel(5, 5, 4);
    pc::restorecrtmode();
    EXPECT_TRUE(pc::machine().textMode);
    pc::setgraphmode(pc::getgraphmode());
    EXPECT_FALSE(pc::machine().textMode);
    EXPECT_EQ(pc::getpixel(5, 5), 0);
    EXPECT_EQ(pc::getcolor(), 15);
    pc::moveto(7, 7);
    pc::cleardevice();
    EXPECT_EQ(pc::getx(), 0);
    pc::clearviewport();
    pc::closegraph();
    EXPECT_TRUE(pc::machine().textMode);
    pc::setgraphmode(2);
    EXPECT_EQ(pc::graphresult(), pc::GrNoInitGraph) << "after closegraph only initgraph returns to graphics";
    std::vector<std::string> events;
    for (const std::string& line : pc::trace::capturedLines()) {
        // The search text is 6 characters long, so the value starts at at + 6 and runs to the next
        // quote.
        const size_t at = line.find("\"ev\":\"");
        std::string ev = line.substr(at + 6, line.find('"', at + 6) - at - 6);
        if (ev == "mode")
            ev += line.find("\"to\":\"text\"") != std::string::npos ? ":text" : ":graphics";
        events.push_back(ev);
    }
    pc::trace::close();
    // The return to graphics clears the frame without a clear event of its own; the two listed
    // come from cleardevice and clearviewport. The refused setgraphmode after closegraph adds
    // nothing.
    const std::vector<std::string> expected = {"mode:graphics", "mode:text", "mode:graphics",
                                               "clear",         "clear",     "mode:text"};
    EXPECT_EQ(events, expected);
}

TEST(GraphicsMode, DrawingBeforeInitgraphTouchesNothing) {
    pc::resetMachine(*pc::findAdapter("vga"), nullptr);
    pc::line(-5, -5, 700, 500);
    pc::bar(0, 0, 639, 479);
    pc::circle(100, 100, 50);
    pc::pieslice(100, 100, 0, 360, 50);
    pc::putpixel(1, 1, 15);
    EXPECT_EQ(pc::getpixel(1, 1), 0);
    // The frame has no pixels until graphics starts, so a drawing call must give up before it
    // indexes them.
    EXPECT_TRUE(pc::machine().frame.pixels.empty());
}
