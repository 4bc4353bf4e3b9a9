/*
 * Renders the emulated screen and either stores it as the golden image or compares it with the
 * stored one. Size is compared before pixels, and a mismatch saves the actual image for
 * inspection. Failures are non-fatal, so the calling test carries on.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "platform/png.h"
#include "platform/present.h"

namespace testing_support {

void expectMatchesGolden(const char* name) {
    const std::string path = std::string(TALLYWHIRL_SOURCE_DIR) + "/tests/golden/" + name + ".png";
    pc::RgbImage actual;
    pc::renderScreen(pc::machine(), actual);
    const char* regenerate = std::getenv("TALLYWHIRL_REGENERATE_GOLDEN");
    // Only the exact value "1" rewrites the image; the function then returns without comparing
    // anything.
    if (regenerate != nullptr && std::strcmp(regenerate, "1") == 0) {
        EXPECT_TRUE(pc::writePng(path.c_str(), actual)) << "cannot write " << path;
        return;
    }
    pc::RgbImage golden;
    if (!pc::readPng(path.c_str(), golden)) {
        ADD_FAILURE() << "no golden image " << path << " (run with TALLYWHIRL_REGENERATE_GOLDEN=1)";
        return;
    }
    // Equal sizes must be established first: the loop below uses one index for both images.
    bool same = golden.width == actual.width && golden.height == actual.height;
    size_t firstDifference = 0;
    if (same) {
        for (size_t i = 0; i < actual.pixels.size(); ++i) {
            // Compare colours only: a PNG read back may or may not carry the alpha channel.
            if ((actual.pixels[i] & 0xFFFFFF) != (golden.pixels[i] & 0xFFFFFF)) {
                same = false;
                // The first differing index is enough, as it is turned into a position for the
                // message.
                firstDifference = i;
                break;
            }
        }
    }
    if (same)
        return;
    // Written only on a mismatch, under the golden's name plus ".actual.png", so the golden file
    // itself stays untouched.
    const std::string actualPath = testing::TempDir() + name + ".actual.png";
    pc::writePng(actualPath.c_str(), actual);
    if (golden.width != actual.width || golden.height != actual.height) {
        ADD_FAILURE() << name << ": size " << actual.width << "x" << actual.height << ", golden "
                      << golden.width << "x" << golden.height << "; actual image in " << actualPath;
    } else {
        // Pixels are stored row by row, so at width 640 index 1300 is x = 1300 % 640 = 20 and y =
        // 1300 / 640 = 2.
        const int x = int(firstDifference % size_t(actual.width)),
                  y = int(firstDifference / size_t(actual.width));
        ADD_FAILURE() << name << ": first difference at (" << x << ", " << y << "); actual image in "
                      << actualPath;
    }
}

}  // namespace testing_support
