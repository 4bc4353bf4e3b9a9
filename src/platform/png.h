// PNG files of RGB images (screenshots, golden images of the drawing kernel).
#pragma once

#include "platform/present.h"

namespace pc {

// Writes the image as an 8-bit RGB PNG; false when the file cannot be written.
bool writePng(const char* path, const RgbImage& image);
// Reads an 8-bit RGB or RGBA PNG; false when the file is missing or not such a PNG.
bool readPng(const char* path, RgbImage& image);

}  // namespace pc
