// The program's arithmetic is signed 16-bit: layout formulas and arithmetic results are cut to a word
// wherever the 16-bit machine would have cut them. One helper does it, so the cut is visible and alike.
#pragma once

#include <cstdint>

constexpr int16_t word(int value) {
    return static_cast<int16_t>(value);
}
