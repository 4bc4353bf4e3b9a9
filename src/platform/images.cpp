// Saved screen rectangles: imagesize, getimage and putimage.
//
// An image is a 4-byte header - width and height, each 16 bits, low byte first - followed by one
// byte per pixel, row by row, in the adapter's physical colours. The layout is the kernel's own: a
// program only sizes a buffer with imagesize and hands it back to putimage.
//
// On the platform an image of 64K - 1 bytes or more cannot be had and imagesize answers 0xFFFF. That
// cap is not kept: one byte a pixel reaches it at a 256 x 256 area, and a caller that allocated the
// 0xFFFF bytes it was told would then be overrun by getimage. Sizes are exact whatever the area, and
// only an area too wide or high for the header is refused (0).
#include <algorithm>
#include <cstring>

#include "platform/machine.h"

namespace pc {

namespace {

constexpr unsigned HeaderBytes = 4;

void normalise(int& left, int& top, int& right, int& bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

uint8_t colourMask() {
    return machine().adapter.colours == 2 ? 0x01 : 0x0F;
}

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
    normalise(left, top, right, bottom);
    const int64_t width = int64_t(right) - left + 1;
    const int64_t height = int64_t(bottom) - top + 1;
    if (width > 0xFFFF || height > 0xFFFF)
        return 0;  // cannot be described by the header
    return unsigned(HeaderBytes + width * height);
}

void getimage(int left, int top, int right, int bottom, void* image) {
    if (image == nullptr)
        return;
    normalise(left, top, right, bottom);
    const int64_t width = int64_t(right) - left + 1;
    const int64_t height = int64_t(bottom) - top + 1;
    if (width > 0xFFFF || height > 0xFFFF)
        return;
    auto* out = static_cast<uint8_t*>(image);
    out[0] = uint8_t(width & 0xFF);
    out[1] = uint8_t(width >> 8);
    out[2] = uint8_t(height & 0xFF);
    out[3] = uint8_t(height >> 8);
    uint8_t* pixels = out + HeaderBytes;
    const Framebuffer& f = machine().frame;
    // Whatever lies off the screen reads as colour 0.
    std::memset(pixels, 0, size_t(width * height));
    const int x1 = std::max(left, 0), x2 = std::min(right, f.width - 1);
    const int y1 = std::max(top, 0), y2 = std::min(bottom, f.height - 1);
    if (x1 > x2 || y1 > y2)
        return;
    for (int y = y1; y <= y2; ++y) {
        std::memcpy(pixels + size_t(y - top) * size_t(width) + size_t(x1 - left),
                    &f.pixels[size_t(y) * size_t(f.width) + size_t(x1)], size_t(x2 - x1 + 1));
    }
}

void putimage(int left, int top, const void* image, int op) {
    if (image == nullptr || op < CopyPut || op > NotPut)
        return;
    const auto* in = static_cast<const uint8_t*>(image);
    const int width = in[0] | (in[1] << 8);
    const int height = in[2] | (in[3] << 8);
    const uint8_t* pixels = in + HeaderBytes;
    Framebuffer& f = machine().frame;
    const int64_t x1 = std::max<int64_t>(left, 0),
                  x2 = std::min<int64_t>(int64_t(left) + width - 1, f.width - 1);
    const int64_t y1 = std::max<int64_t>(top, 0),
                  y2 = std::min<int64_t>(int64_t(top) + height - 1, f.height - 1);
    if (x1 > x2 || y1 > y2) {
        frameChanged();
        return;
    }
    const uint8_t mask = colourMask();
    const size_t count = size_t(x2 - x1 + 1);
    for (int64_t y = y1; y <= y2; ++y) {
        const uint8_t* src = pixels + size_t(y - top) * size_t(width) + size_t(x1 - left);
        uint8_t* dst = &f.pixels[size_t(y) * size_t(f.width) + size_t(x1)];
        switch (op) {
            case CopyPut:
                std::memcpy(dst, src, count);
                break;
            case OrPut:
                for (size_t i = 0; i < count; ++i) dst[i] = uint8_t(dst[i] | src[i]);
                break;
            case XorPut:
                for (size_t i = 0; i < count; ++i) dst[i] = uint8_t(dst[i] ^ src[i]);
                break;
            case AndPut:
                for (size_t i = 0; i < count; ++i) dst[i] = uint8_t(dst[i] & src[i]);
                break;
            case NotPut:
                for (size_t i = 0; i < count; ++i) dst[i] = uint8_t(~src[i] & mask);
                break;
            default:
                break;
        }
    }
    frameChanged();
}

}  // namespace pc
