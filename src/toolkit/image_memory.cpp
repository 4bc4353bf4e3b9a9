/*
 * Hands out malloc buffers under an optional cap, tested per request and not against the total in
 * use.
 */
#include "toolkit/image_memory.h"

#include <cstdlib>

namespace {

// Kept apart from limitBytes so that a limit of 0 differs from no limit.
bool limited = false;
unsigned limitBytes = 0;

}  // namespace

void* allocateImage(unsigned bytes) {
    if (bytes == 0 || (limited && bytes > limitBytes))
        return nullptr;
    return std::malloc(bytes);
}

void releaseImage(void* image) {
    std::free(image);
}

void setImageMemoryLimit(unsigned bytes) {
    limited = true;
    limitBytes = bytes;
}

void clearImageMemoryLimit() {
    limited = false;
    limitBytes = 0;
}
