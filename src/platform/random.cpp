// The C standard's example generator, so every host draws the same numbers from the same seed.
#include "platform/machine.h"

namespace pc {

void srand(unsigned seed) {
    machine().randNext = static_cast<uint32_t>(seed);
}

int rand() {
    uint32_t& next = machine().randNext;
    next = next * 1103515245u + 12345u;
    return static_cast<int>((next / 65536u) % 32768u);
}

}  // namespace pc
