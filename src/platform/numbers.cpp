// Number text as the program's 16-bit integers see it.
#include <cstdint>

#include "platform/pc.h"

namespace pc {

char* itoa(int value, char* text, int radix) {
    if (text == nullptr)
        return text;
    if (radix < 2 || radix > 36) {
        text[0] = '\0';
        return text;
    }
    static const char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Only the low 16 bits count: 40000 gives "-25536" in radix 10 but "9c40" in radix 16, since
    // other radixes show the unsigned bit pattern.
    const int16_t word = static_cast<int16_t>(value);
    bool negative = false;
    uint32_t magnitude = static_cast<uint16_t>(word);
    if (radix == 10 && word < 0) {
        negative = true;
        // Widened to 32 bits before negating, so -32768 yields 32768, which 16 signed bits cannot
        // hold.
        magnitude = static_cast<uint32_t>(-static_cast<int32_t>(word));
    }
    // Radix 2 needs the most digits, 16; the sign goes straight to the output.
    char reversed[17] = {};
    int count = 0;
    // Digits come out lowest first. The body runs at least once, so 0 gives "0".
    do {
        reversed[count++] = Digits[magnitude % static_cast<uint32_t>(radix)];
        magnitude /= static_cast<uint32_t>(radix);
    } while (magnitude != 0);
    char* out = text;
    if (negative)
        *out++ = '-';
    while (count > 0) *out++ = reversed[--count];
    *out = '\0';
    return text;
}

long atol(const char* text) {
    if (text == nullptr)
        return 0;
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    // Unsigned arithmetic wraps instead of overflowing; the low bits the program keeps stay right.
    unsigned long value = 0;
    // Stops at the first character that is not a digit: "12a" gives 12, "-" gives 0.
    while (*text >= '0' && *text <= '9') {
        value = value * 10u + static_cast<unsigned long>(*text - '0');
        ++text;
    }
    if (negative)
        value = 0u - value;
    return static_cast<long>(value);
}

}  // namespace pc
