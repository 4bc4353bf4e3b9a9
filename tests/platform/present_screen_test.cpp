// The screen as RGB pixels and PNG files of it.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/fonts/fonts.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "platform/present.h"

namespace {

// Makes a zero-filled frame and sets its leading pixels from first, row by row. The list must hold
// at most width * height values, because they are stored by index into a buffer that does not
// grow.
pc::Framebuffer frameOf(int width, int height, std::initializer_list<uint8_t> first) {
    pc::Framebuffer frame;
    frame.width = width;
    frame.height = height;
    // The cast comes before the multiplication so that the product is worked out as size_t, not
    // int.
    frame.pixels.assign(static_cast<size_t>(width) * height, 0);
    size_t i = 0;
    for (uint8_t v : first) frame.pixels[i++] = v;
    return frame;
}

// The process id keeps test processes running side by side from overwriting each other's files.
// Within one process the same name gives the same path, so each test passes its own name and
// removes the file it made.
std::string tempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/tw_present_" + std::to_string(::getpid()) + "_" +
           name;
}

TEST(PresentPalette, StandardSixteenColours) {
    // A few that are easy to get wrong: brown's halved green, the dark grey and the intense colours.
    EXPECT_EQ(pc::Palette16[0], 0xFF000000u);
    // Entries are opaque 0xAARRGGBB values, so blue sets just the lowest byte.
    EXPECT_EQ(pc::Palette16[1], 0xFF0000AAu);
    EXPECT_EQ(pc::Palette16[6], 0xFFAA5500u);
    EXPECT_EQ(pc::Palette16[7], 0xFFAAAAAAu);
    EXPECT_EQ(pc::Palette16[8], 0xFF555555u);
    EXPECT_EQ(pc::Palette16[9], 0xFF5555FFu);
    EXPECT_EQ(pc::Palette16[14], 0xFFFFFF55u);
    EXPECT_EQ(pc::Palette16[15], 0xFFFFFFFFu);
}

TEST(PresentPalette, TheDefaultPaletteIsTheDocumentedRegisterValues) {
    // The documented register value of each colour 0 to 15, and the colour that value shows.
    const struct {
        // A six-bit value: bits 0 to 2 add 0xAA to blue, green and red, and bits 3 to 5 add 0x55
        // to the same three. So 20 = 4 + 16 is red 0xAA with green 0x55, which is brown, and 57 =
        // 56 + 1 is dark grey with its blue raised to 0xFF.
        int reg;
        uint32_t rgb;
    } documented[16] = {
        {0, 0xFF000000u},  {1, 0xFF0000AAu},  {2, 0xFF00AA00u},  {3, 0xFF00AAAAu},
        {4, 0xFFAA0000u},  {5, 0xFFAA00AAu},  {20, 0xFFAA5500u}, {7, 0xFFAAAAAAu},
        {56, 0xFF555555u}, {57, 0xFF5555FFu}, {58, 0xFF55FF55u}, {59, 0xFF55FFFFu},
        {60, 0xFFFF5555u}, {61, 0xFFFF55FFu}, {62, 0xFFFFFF55u}, {63, 0xFFFFFFFFu},
    };
    // Each row ties the register table, the register conversion and the finished palette to one
    // written-out value, so a mistake shared by two of them still fails.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pc::DefaultPaletteRegisters[i], documented[i].reg);
        EXPECT_EQ(pc::egaRegisterRgb(documented[i].reg), documented[i].rgb);
        EXPECT_EQ(pc::Palette16[i], documented[i].rgb);
    }
    // The program's bright colour numbers are register values too: 57 to 63 show, by their low four
    // bits, the very colours those registers hold.
    for (int colour = 57; colour <= 63; ++colour) {
        // For example 57 = 0x39 has the low bits 9, and 63 = 0x3F has 15.
        EXPECT_EQ(pc::Palette16[colour & 0x0F], pc::egaRegisterRgb(colour)) << colour;
    }
}

TEST(PresentConvert, SixteenColourAdaptersUseThePalette) {
    for (const char* name : {"vga", "ega", "ibm8514", "ega64"}) {
        const pc::Adapter* adapter = pc::findAdapter(name);
        ASSERT_NE(adapter, nullptr) << name;
        // Twenty pixels: the sixteen colours, one value above 15, and three left at zero.
        pc::Framebuffer frame = frameOf(4, 5, {});
        for (int i = 0; i < 16; ++i) frame.pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        frame.pixels[16] = 57;  // only the low four bits count: light blue
        // The conversion is given a bare pointer, so the caller provides one element for each
        // pixel of the frame.
        std::vector<uint32_t> out(20, 0);
        pc::convertFramebuffer(frame, *adapter, out.data());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[static_cast<size_t>(i)], pc::Palette16[i]) << name << " " << i;
        EXPECT_EQ(out[16], pc::Palette16[9]) << name;
        // Pixel 17 was never set, so it shows colour 0 and proves that the masked value before it
        // did not spill over.
        EXPECT_EQ(out[17], pc::Palette16[0]) << name;
    }
}

TEST(PresentConvert, TwoColourAdaptersShowBlackAndWhite) {
    for (const char* name : {"cga", "hercules", "ega-mono", "mcga", "att400", "pc3270"}) {
        const pc::Adapter* adapter = pc::findAdapter(name);
        ASSERT_NE(adapter, nullptr) << name;
        // The value 2 matters most: its lowest bit is clear, yet it must show white. Any non-zero
        // pixel counts as lit, not just an odd one.
        const pc::Framebuffer frame = frameOf(2, 2, {0, 1, 2, 15});
        uint32_t out[4] = {};
        pc::convertFramebuffer(frame, *adapter, out);
        EXPECT_EQ(out[0], 0xFF000000u) << name;
        EXPECT_EQ(out[1], 0xFFFFFFFFu) << name;
        EXPECT_EQ(out[2], 0xFFFFFFFFu) << name;
        EXPECT_EQ(out[3], 0xFFFFFFFFu) << name;
    }
}

// The first code at or above start whose 8 x 16 glyph has both lit and dark pixels.
int codeWithInkAndPaper(int start) {
    for (int code = start; code < 256; ++code) {
        bool lit = false;
        bool dark = false;
        for (int y = 0; y < 16; ++y) {
            const uint8_t bits = pc::fonts::Bitmap8x16[code][y];
            // One row can settle both questions: 0x18 has set bits and clear bits, while 0x00 is
            // only dark and 0xFF only lit.
            lit = lit || bits != 0;
            dark = dark || bits != 0xFF;
        }
        if (lit && dark)
            return code;
    }
    // Not a usable glyph index, so callers have to rule it out before looking up the bitmap.
    return -1;
}

TEST(PresentText, CellDrawnWithItsGlyphAndAttribute) {
    // Every cell is first made a blank with attribute 0x07, so the cell changed below is the one
    // place where other colours can come from.
    pc::TextScreen text;
    for (auto& row : text.chars)
        for (auto& c : row) c = ' ';
    for (auto& row : text.attrs)
        for (auto& a : row) a = 0x07;
    const int code = codeWithInkAndPaper('A');
    ASSERT_GE(code, 0);
    const int row = 24;
    const int column = 79;  // the last cell: any offset error leaves it or runs off the image
    text.chars[row][column] = static_cast<uint8_t>(code);
    // The low four bits choose the ink, 0xE = 14, and the bits above them the paper, 1.
    text.attrs[row][column] = 0x1E;  // yellow on blue
    std::vector<uint32_t> out(static_cast<size_t>(pc::TextScreenWidth) * pc::TextScreenHeight, 0);
    pc::renderTextScreen(text, out.data());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The highest bit of a glyph row is its leftmost pixel: x = 0 tests 0x80 and x = 7
            // tests 0x01. A mirrored glyph would fail here.
            const bool ink = (pc::fonts::Bitmap8x16[code][y] & (0x80 >> x)) != 0;
            const uint32_t pixel =
                out[static_cast<size_t>(row * 16 + y) * pc::TextScreenWidth + column * 8 + x];
            EXPECT_EQ(pixel, ink ? pc::Palette16[14] : pc::Palette16[1]) << "x " << x << " y " << y;
        }
    }
    // Its neighbour is a blank in light grey on black: all black.
    const int neighbourX = (column - 1) * 8;
    // The neighbour covers x 624 to 631 and the drawn cell starts at 632, so a glyph shifted left
    // by even one pixel could show up here.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(out[static_cast<size_t>(row * 16 + y) * pc::TextScreenWidth + neighbourX + x],
                      pc::Palette16[0]);
        }
    }
}

TEST(PresentScreen, ShowsTextScreenOrFramebufferByMode) {
    // The machine is shared by the whole process, so the test sets its own adapter before it fills
    // in the frame and the text.
    pc::resetMachine(*pc::findAdapter("ega"), nullptr);
    pc::Machine& m = pc::machine();
    m.frame = frameOf(640, 350, {4});
    m.text.chars[0][0] = static_cast<uint8_t>(codeWithInkAndPaper('A'));
    m.text.attrs[0][0] = 0x70;  // black on light grey

    // One image serves both renders, so the second also shows that an image already holding 400
    // rows is brought down to 350.
    pc::RgbImage image;
    m.textMode = true;
    pc::renderScreen(m, image);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 400);
    ASSERT_EQ(image.pixels.size(), 640u * 400u);
    // Counts pixels in the paper colour of the first cell. The chosen glyph has dark pixels, so at
    // least one must show colour 7. The exact shape is left to the cell test above.
    int grey = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x)
            grey += image.pixels[static_cast<size_t>(y) * 640 + x] == pc::Palette16[7];
    }
    EXPECT_GT(grey, 0);

    // Nothing but the mode flag changes; the text is still there and must no longer be shown.
    m.textMode = false;
    pc::renderScreen(m, image);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
    ASSERT_EQ(image.pixels.size(), 640u * 350u);
    EXPECT_EQ(image.pixels[0], pc::Palette16[4]);
    EXPECT_EQ(image.pixels[1], pc::Palette16[0]);
    // Leaves the shared machine without this test's frame, text and adapter.
    pc::resetMachine(*pc::findAdapter("vga"), nullptr);
}

TEST(PresentPng, RoundTripKeepsEveryPixel) {
    pc::RgbImage image;
    image.width = 37;  // odd sizes catch row stride mistakes
    image.height = 11;
    for (int i = 0; i < image.width * image.height; ++i) {
        // The product wraps at 32 bits and its low 24 bits become the colour: i = 1 gives
        // 0xFF3779B1. The multiplier is odd, so all 407 pixels differ and a swapped or shifted one
        // is noticed. The alpha is full because reading gives opaque pixels.
        image.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFFu));
    }
    const std::string path = tempPath("round.png");
    ASSERT_TRUE(pc::writePng(path.c_str(), image));
    pc::RgbImage back;
    ASSERT_TRUE(pc::readPng(path.c_str(), back));
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.pixels, image.pixels);
    std::remove(path.c_str());
}

TEST(PresentPng, FailuresAreReported) {
    pc::RgbImage image;
    image.width = 2;
    image.height = 2;
    // Four pixels for 2 x 2 make the image valid, so the missing directory is what makes the write
    // fail.
    image.pixels.assign(4, 0xFFFFFFFFu);
    EXPECT_FALSE(pc::writePng("/nonexistent-directory/x.png", image));

    pc::RgbImage back;
    EXPECT_FALSE(pc::readPng(tempPath("missing.png").c_str(), back));
    const std::string junk = tempPath("junk.png");
    {
        // The stream lives in its own block so that it is flushed and closed before readPng opens
        // the file.
        std::ofstream out(junk, std::ios::binary);
        out << "this is not a picture";
    }
    EXPECT_FALSE(pc::readPng(junk.c_str(), back));
    std::remove(junk.c_str());

    // An image whose pixels do not cover its size is not written.
    image.pixels.resize(3);
    EXPECT_FALSE(pc::writePng(tempPath("short.png").c_str(), image));
}

// Writes raw 8-bit samples in the given libpng format.
bool writeRaw(const std::string& path, png_uint_32 format, int width, int height,
              const std::vector<uint8_t>& data) {
    png_image png;
    // libpng's simplified interface needs the opaque pointer to be null before the first call;
    // clearing the whole struct sees to that.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = format;
    // A row stride of 0 means tightly packed rows, so data must hold width * height * channels
    // bytes. The first 0 asks for no conversion to 8 bits, and the null is the colour map, which
    // these formats do not have.
    const bool ok = png_image_write_to_file(&png, path.c_str(), 0, data.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

TEST(PresentPng, ReadsRgbaAsOpaqueAndRefusesGrey) {
    const std::string rgba = tempPath("rgba.png");
    // Red, half-transparent green, fully transparent blue.
    ASSERT_TRUE(writeRaw(rgba, PNG_FORMAT_RGBA, 3, 1, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}));
    pc::RgbImage back;
    ASSERT_TRUE(pc::readPng(rgba.c_str(), back));
    ASSERT_EQ(back.pixels.size(), 3u);
    // Alpha is dropped, not blended: the half-transparent green keeps its full 0xFF and even the
    // invisible blue comes back solid.
    EXPECT_EQ(back.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(back.pixels[1], 0xFF00FF00u);
    EXPECT_EQ(back.pixels[2], 0xFF0000FFu);
    std::remove(rgba.c_str());

    const std::string grey = tempPath("grey.png");
    // libpng wrote this file itself, so it is a sound PNG and the refusal below comes from its
    // grey format.
    ASSERT_TRUE(writeRaw(grey, PNG_FORMAT_GRAY, 2, 1, {0, 255}));
    EXPECT_FALSE(pc::readPng(grey.c_str(), back));
    std::remove(grey.c_str());
}

}  // namespace
