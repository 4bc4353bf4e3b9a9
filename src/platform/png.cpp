// PNG files through libpng's simplified interface, which reports errors by return value (no longjmp
// through our frames).
#include "platform/png.h"

#include <png.h>

#include <bit>
#include <cstring>

namespace pc {

namespace {

// 0xFFRRGGBB words in memory are B, G, R, A bytes on a little-endian machine.
constexpr png_uint_32 WordFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

}  // namespace

bool writePng(const char* path, const RgbImage& image) {
    if (path == nullptr || image.width <= 0 || image.height <= 0)
        return false;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (image.pixels.size() < count)
        return false;
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = image.pixels[i];
        rgb[i * 3 + 0] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&png, path, 0, rgb.data(), image.width * 3, nullptr);
    png_image_free(&png);
    return ok != 0;
}

bool readPng(const char* path, RgbImage& image) {
    if (path == nullptr)
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path) == 0)
        return false;
    // Only 8-bit colour images, with or without alpha (a palette of 8-bit colours counts as one):
    // grey and 16-bit files are refused.
    const png_uint_32 source = png.format;
    const bool eightBitColour =
        (source & PNG_FORMAT_FLAG_COLOR) != 0 && (source & PNG_FORMAT_FLAG_LINEAR) == 0;
    if (!eightBitColour || png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        png_image_free(&png);
        return false;
    }
    png.format = WordFormat;
    std::vector<uint32_t> pixels(static_cast<size_t>(png.width) * png.height);
    if (png_image_finish_read(&png, nullptr, pixels.data(), static_cast<png_int_32>(png.width * 4),
                              nullptr) == 0) {
        png_image_free(&png);
        return false;
    }
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels = std::move(pixels);
    png_image_free(&png);
    return true;
}

}  // namespace pc
