// Saved rectangles: sizes and the put operations.
#include <vector>

#include "graphics_fixture.h"

using namespace graphics_test;

namespace {

// Saves rectangles with getimage, puts them back with the different operations and compares the
// result with the original screen or with values computed per pixel. screen returns a copy of the
// frame, so a state kept before a put is not changed by it. drawScene supplies a busy background,
// and the image buffers belong to the tests, sized by imagesize.
std::vector<uint8_t> screen() {
    return pc::machine().frame.pixels;
}

void drawScene() {
    for (int i = 0; i < 16; ++i) {
        // i % 12 stays below the user pattern. The bars are 31 wide but only 20 apart, so each
        // later one covers part of the one before.
        pc::setfillstyle(i % 12, i);
        pc::bar(i * 20, 0, i * 20 + 30, 200);
    }
    pc::setcolor(13);
    pc::circle(150, 100, 60);
}

}  // namespace

TEST_F(GraphicsVga, ImageSizeIsHeaderAndOneBytePerPixel) {
    EXPECT_EQ(pc::imagesize(0, 0, 63, 63), 4u + 64 * 64);
    EXPECT_EQ(pc::imagesize(10, 10, 10, 10), 5u);
    EXPECT_EQ(pc::imagesize(20, 30, 10, 10), 4u + 11 * 21) << "corners in either order";
    // Sixteen guard bytes of 0xAB follow the image, so an overrun would show.
    std::vector<unsigned char> image(pc::imagesize(5, 6, 24, 16) + 16, 0xAB);
    pc::getimage(5, 6, 24, 16, image.data());
    // Width and height are stored low byte first: 24 - 5 + 1 = 20 and 16 - 6 + 1 = 11.
    EXPECT_EQ(image[0] | (image[1] << 8), 20);
    EXPECT_EQ(image[2] | (image[3] << 8), 11);
    EXPECT_EQ(image[pc::imagesize(5, 6, 24, 16)], 0xAB) << "nothing written past the size";
    // Past 64K the size stays exact, so a buffer of that size always holds the image.
    std::vector<unsigned char> large(pc::imagesize(0, 0, 299, 299));
    EXPECT_EQ(large.size(), 4u + 300 * 300);
    pc::putpixel(299, 299, 9);
    pc::getimage(0, 0, 299, 299, large.data());
    EXPECT_EQ(large.back(), 9);
    // An area the header cannot describe has no size.
    EXPECT_EQ(pc::imagesize(0, 0, 70000, 10), 0u);
}

TEST_F(GraphicsVga, XorTwiceRestoresTheScreen) {
    drawScene();
    std::vector<unsigned char> image(pc::imagesize(100, 50, 180, 140));
    pc::getimage(100, 50, 180, 140, image.data());
    const std::vector<uint8_t> before = screen();
    for (const auto& at : {std::pair{37, 81}, std::pair{-30, -20}, std::pair{600, 440}, std::pair{100, 50}}) {
        pc::putimage(at.first, at.second, image.data(), pc::XorPut);
        EXPECT_NE(screen(), before);
        pc::putimage(at.first, at.second, image.data(), pc::XorPut);
        EXPECT_EQ(screen(), before) << at.first << "," << at.second;
    }
    // Put on itself, once, XOR blanks the rectangle.
    pc::putimage(100, 50, image.data(), pc::XorPut);
    EXPECT_EQ(countNonZero(100, 50, 180, 140), 0);
}

TEST(GraphicsImages, NotPutsTheInverseWithinTheColourMask) {
    for (const char* adapter : {"vga", "cga"}) {
        SCOPED_TRACE(adapter);
        startGraphics(adapter);
        const int max = pc::getmaxcolor();
        for (int x = 0; x < 16; ++x) pc::putpixel(x, 0, x);
        std::vector<unsigned char> image(pc::imagesize(0, 0, 15, 0));
        pc::getimage(0, 0, 15, 0, image.data());
        pc::putimage(0, 5, image.data(), pc::NotPut);
        // The largest colour has all its bits set, so subtracting from it inverts: 5 becomes 10 on
        // vga and 1 becomes 0 on cga.
        for (int x = 0; x < 16; ++x) EXPECT_EQ(pc::getpixel(x, 5), max - pc::getpixel(x, 0)) << x;
    }
}

TEST_F(GraphicsVga, CopyOrAndCombineAsNamed) {
    for (int x = 0; x < 16; ++x) pc::putpixel(x, 0, x);
    std::vector<unsigned char> image(pc::imagesize(0, 0, 15, 0));
    pc::getimage(0, 0, 15, 0, image.data());
    const struct {
        int op;
        int (*combine)(int screen, int image);
    } cases[] = {
        {pc::CopyPut, [](int, int i) { return i; }},
        {pc::OrPut, [](int s, int i) { return s | i; }},
        {pc::AndPut, [](int s, int i) { return s & i; }},
        {pc::XorPut, [](int s, int i) { return s ^ i; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // The row is refilled for each operation because the last put changed it. Ten is binary
        // 1010: with 6, OR gives 14, AND gives 2 and XOR gives 12.
        for (int x = 0; x < 16; ++x) pc::putpixel(x, 2, 10);
        pc::putimage(0, 2, image.data(), c.op);
        for (int x = 0; x < 16; ++x) EXPECT_EQ(pc::getpixel(x, 2), c.combine(10, x)) << x;
    }
}
