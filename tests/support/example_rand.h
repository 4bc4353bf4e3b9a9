// The C standard's example random generator, as the emulated PC has it, so a test can tell in advance
// what a screen seeded from the clock will draw.
#pragma once

#include <cstdint>

namespace testing_support {

struct ExampleRand {
    uint32_t next = 1;

    explicit ExampleRand(long long seed) : next(static_cast<uint32_t>(seed)) {}

    int operator()() {
        next = next * 1103515245u + 12345u;
        return static_cast<int>((next / 65536u) % 32768u);
    }
};

}  // namespace testing_support
