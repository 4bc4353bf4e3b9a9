// <shot NAME>: what the screen shows, as DIR/NAME.png.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hosts/headless_outputs.h"
#include "platform/hosts/key_script.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/trace.h"

namespace pc {

namespace {

// Repeats rows (nearest row) so that the picture is 4:3.
void stretchToFourByThree(RgbImage& image) {
    const int height = image.width * 3 / 4;
    if (image.width <= 0 || image.height <= 0 || height == image.height)
        return;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int from = static_cast<int>(static_cast<int64_t>(y) * image.height / height);
        std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(from) * image.width, image.width,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * image.width);
    }
    image.height = height;
    image.pixels.swap(pixels);
}

}  // namespace

bool takeShot(const std::string& dir, const std::string& name, std::string& error, bool fourByThree) {
    // The name comes from the script; checked again here so that no caller can write outside dir.
    if (!keyscript::validShotName(name)) {
        error = "refused shot name \"" + name + "\"";
        return false;
    }
    if (dir.empty()) {
        trace::event("shot", {trace::str("name", name.c_str()), trace::str("file", "")});
        return true;
    }
    const std::string file = dir + "/" + name + ".png";
    RgbImage image;
    renderScreen(machine(), image);
    if (fourByThree)
        stretchToFourByThree(image);
    const bool written = writePng(file.c_str(), image);
    trace::event("shot", {trace::str("name", name.c_str()), trace::str("file", file.c_str()),
                          trace::num("ok", written ? 1 : 0)});
    if (!written)
        error = "cannot write the shot " + file;
    return written;
}

}  // namespace pc
