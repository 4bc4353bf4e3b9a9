// How a records file stores an image and how a file reads back, written apart from the program's own
// translation so that a fault there shows. Shared by the robustness tests and the records fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/program_state.h"

namespace records_oracle {

using Bytes = std::vector<uint8_t>;

// The file bytes of an image: a CR before every LF, nothing else changed.
inline Bytes storedFileOf(const Bytes& image) {
    Bytes file;
    for (uint8_t byte : image) {
        if (byte == 0x0A)
            file.push_back(0x0D);
        file.push_back(byte);
    }
    return file;
}

// The image a file reads as, on top of what the image held before: a CR directly followed by an LF
// is dropped, every other byte is data, and reading stops after 1524 image bytes.
inline Bytes imageReadFrom(const Bytes& file, Bytes image) {
    image.resize(RecordsImageBytes);
    size_t in = 0;
    size_t out = 0;
    while (out < image.size() && in < file.size()) {
        if (file[in] == 0x0D && in + 1 < file.size() && file[in + 1] == 0x0A)
            ++in;
        image[out++] = file[in++];
    }
    return image;
}

}  // namespace records_oracle
