/*
 * Holds the single shared program state and the skill category tables, and copies fixed-width text
 * by measuring it within its width first.
 */
#include "model/program_state.h"

#include <cstring>

ProgramState state;

const char* const CategoryNames[TrackedCategoryCount] = {
    "Counting",        "Add",       "Subtract",        "Multiply",
    "More or Less",    "Tell Time", "Word Problems +", "Word Problems -",
    "Word Problems x",
};

// Same order as SkillSlot, so slot 5, Tell Time, stops at level 4.
const int CategoryMaximumLevels[TrackedCategoryCount] = {5, 9, 7, 4, 5, 4, 4, 4, 3};

void resetProgramState() {
    state = ProgramState{};
}

int fieldLength(const char* field, int width) {
    if (field == nullptr || width <= 0)
        return 0;
    const void* nul = std::memchr(field, '\0', static_cast<size_t>(width));
    return nul == nullptr ? width : static_cast<int>(static_cast<const char*>(nul) - field);
}

void copyField(char* dst, int dstBytes, const char* src, int srcBytes) {
    if (dst == nullptr || dstBytes <= 0)
        return;
    int length = fieldLength(src, srcBytes);
    // One byte stays for the NUL: an unterminated 18-byte field copied into 18 bytes keeps 17
    // characters.
    if (length > dstBytes - 1)
        length = dstBytes - 1;
    // A null source measures 0 and skips the call, leaving an empty string; memmove allows
    // overlapping buffers.
    if (length > 0)
        std::memmove(dst, src, static_cast<size_t>(length));
    dst[length] = '\0';
}

StudentRecord& currentRecord() {
    // A slot number outside 0..2 can only come from a fault elsewhere; keep it inside the array.
    int slot = state.currentStudent;
    if (slot < 0 || slot >= StudentSlotCount)
        slot = 0;
    return state.records[slot];
}
