// Draws the tutor's icon from its own picture: the pie of the fraction activities, cut in quarters
// with one quarter shaded, drawn by the tutor's own drawPie on the emulated PC (IBM 8514, square
// pixels). Writes tallywhirl-N.png for each size given (RGBA, transparent outside the pie, each an
// area average of the drawn pixels) and tallywhirl.svg (the same pie as vector shapes, its shading
// pattern read back from the drawing).
//   tallywhirl_icons OUTPUT_DIR SIZE...        (the build runs it: see CMakeLists.txt)
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "activities/pie_pictures.h"
#include "platform/hosts/headless.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/present.h"
#include "program/startup.h"
#include "toolkit/drawing_state.h"

namespace {

constexpr int CentreX = 512;
constexpr int CentreY = 384;
constexpr int Radius = 340;
constexpr int Half = 360;  // the icon's square: the pie and a margin for its thick outline
constexpr int Slices = 4;
constexpr int OutlineColour = 58;
// The pie's lines, thickened for an icon: seen at 48 pixels, the screen's 3-pixel lines would vanish.
// The rim grows inwards by RimPixels, the cuts by CutHalfPixels on each side (each line 3 pixels).
constexpr int RimPixels = 14;
constexpr int CutHalfPixels = 5;
constexpr int ShadeColour = 62;

std::string outputDir;
std::vector<int> sizes;
bool written = false;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

bool writeRgbaPng(const std::string& path, int size, const std::vector<uint8_t>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, rgba.data() + static_cast<size_t>(y) * size * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// The drawn square at SIZE x SIZE: each icon pixel the average of the drawn pixels it covers,
// those outside the pie transparent (colour 0 inside the pie is its black face).
std::vector<uint8_t> resample(const pc::RgbImage& image, int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    const double step = 2.0 * Half / size;
    for (int oy = 0; oy < size; ++oy) {
        for (int ox = 0; ox < size; ++ox) {
            Rgba sum;
            int count = 0;
            for (int sy = static_cast<int>(oy * step); sy < static_cast<int>((oy + 1) * step); ++sy) {
                for (int sx = static_cast<int>(ox * step); sx < static_cast<int>((ox + 1) * step); ++sx) {
                    const int x = CentreX - Half + sx;
                    const int y = CentreY - Half + sy;
                    ++count;
                    if (std::hypot(x - CentreX, y - CentreY) > Radius + 2.5)
                        continue;
                    const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
                    sum.r += (p >> 16) & 0xFF;
                    sum.g += (p >> 8) & 0xFF;
                    sum.b += p & 0xFF;
                    sum.a += 1;
                }
            }
            uint8_t* px = out.data() + (static_cast<size_t>(oy) * size + ox) * 4;
            if (sum.a > 0) {
                px[0] = static_cast<uint8_t>(std::lround(sum.r / sum.a));
                px[1] = static_cast<uint8_t>(std::lround(sum.g / sum.a));
                px[2] = static_cast<uint8_t>(std::lround(sum.b / sum.a));
            }
            px[3] = static_cast<uint8_t>(std::lround(255.0 * sum.a / (count > 0 ? count : 1)));
        }
    }
    return out;
}

std::string hexColour(uint32_t p) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", p & 0xFFFFFF);
    return text;
}

// The pie as shapes in the drawn square's own pixels: the black face, the shaded first quarter
// (0 to 90 degrees, counter-clockwise from three o'clock, as pieslice draws it), the cuts and the rim.
bool writeSvg(const std::string& path, const pc::RgbImage& image) {
    const auto at = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; };
    const uint32_t outline = at(CentreX, CentreY + Radius);
    // The shading pattern, read back from an 8 x 8 cell inside the shaded quarter.
    const int cellX = (CentreX + Radius / 3) / 8 * 8;
    const int cellY = (CentreY - Radius / 3) / 8 * 8;
    uint32_t shade = 0;
    std::string cell;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t p = at(cellX + x, cellY + y);
            if ((p & 0xFFFFFF) == 0)
                continue;
            shade = p;
            cell += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                    "\" width=\"1\" height=\"1\"/>";
        }
    }
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const int c = Half;
    const int r = Radius;
    std::fprintf(
        file,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 %d %d\">\n"
        "  <defs><pattern id=\"shade\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\" "
        "x=\"%d\" y=\"%d\"><g fill=\"%s\">%s</g></pattern></defs>\n"
        "  <circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"#000000\"/>\n"
        "  <path d=\"M %d %d L %d %d A %d %d 0 0 0 %d %d Z\" fill=\"url(#shade)\"/>\n"
        "  <g stroke=\"%s\" fill=\"none\">\n"
        "    <circle cx=\"%d\" cy=\"%d\" r=\"%d\" stroke-width=\"%d\"/>\n"
        "    <path d=\"M %d %d H %d M %d %d V %d\" stroke-width=\"%d\"/>\n"
        "  </g>\n"
        "</svg>\n",
        2 * c, 2 * c, (cellX - (CentreX - Half)) % 8, (cellY - (CentreY - Half)) % 8,
        hexColour(shade).c_str(), cell.c_str(), c, c, r, c, c, c + r, c, r, r, c, c - r,
        hexColour(outline).c_str(), c, c, r - RimPixels / 2, RimPixels + 3, c - r, c, c + r, c, c - r, c + r,
        2 * CutHalfPixels + 3);
    return std::fclose(file) == 0;
}

int drawIcons() {
    setupGraphics();
    pc::cleardevice();
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::setcolor(OutlineColour);
    drawing.foregroundColour = ShadeColour;
    drawPie(CentreX, CentreY, Radius, 1, Slices);
    for (int inset = 1; inset <= RimPixels; ++inset) pc::circle(CentreX, CentreY, Radius - inset);
    for (int offset = -CutHalfPixels; offset <= CutHalfPixels; ++offset) {
        pc::line(CentreX - Radius, CentreY + offset, CentreX + Radius, CentreY + offset);
        pc::line(CentreX + offset, CentreY - Radius, CentreX + offset, CentreY + Radius);
    }
    pc::RgbImage image;
    pc::renderScreen(pc::machine(), image);
    if (image.width < CentreX + Half || image.height < CentreY + Half)
        return 1;
    bool ok = true;
    for (int size : sizes) {
        const std::string path = outputDir + "/tallywhirl-" + std::to_string(size) + ".png";
        ok = writeRgbaPng(path, size, resample(image, size)) && ok;
    }
    ok = writeSvg(outputDir + "/tallywhirl.svg", image) && ok;
    written = ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tallywhirl_icons OUTPUT_DIR SIZE...\n");
        return 64;
    }
    outputDir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 2 * Half) {
            std::fprintf(stderr, "tallywhirl_icons: a size from 16 to %d, not %s\n", 2 * Half, argv[i]);
            return 64;
        }
        sizes.push_back(size);
    }
    pc::RunOptions run;
    run.adapter = "ibm8514";
    const int status = pc::runHeadless(run, pc::HeadlessOptions{}, drawIcons);
    if (status != 0 || !written) {
        std::fprintf(stderr, "tallywhirl_icons: could not write the icons into %s\n", outputDir.c_str());
        return 1;
    }
    return 0;
}
