// The emulated PC's random generator replayed outside a run, so that a test can choose a start time
// whose draws give the problem it wants (a sum of 23, equal counts) and know them in advance. The
// only copy of the generator in the tests.
#pragma once

#include <cstdint>

namespace testing_support {

// The C standard's example generator, seeded as srand(seed) seeds the machine's; next is its state
// after the last draw.
struct Draws {
    uint32_t next = 0;

    explicit Draws(long long seed) : next(static_cast<uint32_t>(seed)) {}
    int rand() {
        next = next * 1103515245u + 12345u;
        return static_cast<int>((next / 65536u) % 32768u);
    }
};

}  // namespace testing_support
