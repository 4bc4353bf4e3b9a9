// The one emulated PC and its power-on state.
#include "platform/machine.h"

namespace pc {

void resetMachine(const Adapter& adapter, const Host* host) {
    Machine& m = machine();
    // Generations keep counting across resets so that a host never mistakes a new frame for one it
    // has already presented.
    const uint64_t frameGeneration = m.frame.generation + 1;
    const uint64_t textGeneration = m.text.generation + 1;
    m = Machine{};
    m.adapter = adapter;
    m.host = host;
    // The text screen at power-on: blanks in light grey on black.
    for (int row = 0; row < TextScreen::Rows; ++row) {
        for (int column = 0; column < TextScreen::Columns; ++column) {
            m.text.chars[row][column] = ' ';
            m.text.attrs[row][column] = 0x07;
        }
    }
    m.frame.generation = frameGeneration;
    m.text.generation = textGeneration;
}

bool pushKey(uint8_t ascii, uint8_t scan) {
    KeyBuffer& keys = machine().keys;
    if (keys.count >= KeyBuffer::Capacity)
        return false;  // the BIOS drops the key (and beeps)
    KeyBuffer::Entry& entry = keys.entries[(keys.head + keys.count) % KeyBuffer::Capacity];
    entry.ascii = ascii;
    entry.scan = scan;
    ++keys.count;
    return true;
}

}  // namespace pc
