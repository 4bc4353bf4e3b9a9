/*
 * Turns screen text, number sentences and fractions into spoken words. The saying routines test
 * pc::readAloudOn and go no further when it is off; otherwise finished text goes to pc::speak,
 * after pc::stopSpeaking in the afresh pair. Composed sentences are built in fixed local buffers,
 * so overlong text is cut instead of overflowing. spokenSign and fractionWords only supply words
 * and ignore the switch.
 */
#include "toolkit/read_aloud.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/pc.h"

namespace {

// The longest thing a screen says: a word problem's story, with room to spare.
constexpr int SpokenBytes = 256;

struct Spoken {
    char text[SpokenBytes];
};

// Returned by value so the text outlives this call; vsnprintf keeps at most 255 characters and the
// terminator. va_end stays with the caller.
Spoken formatted(const char* format, va_list arguments) {
    Spoken spoken;
    std::vsnprintf(spoken.text, sizeof spoken.text, format, arguments);
    return spoken;
}

}  // namespace

// Searching for the character lets " - " match as well as "-"; a sign with neither '-' nor 'x' is
// read as plus.
const char* spokenSign(const char* sign) {
    if (std::strchr(sign, '-') != nullptr)
        return "minus";
    if (std::strchr(sign, 'x') != nullptr)
        return "times";
    return "plus";
}

void say(const char* text) {
    if (pc::readAloudOn())
        pc::speak(text);
}

void sayAfresh(const char* text) {
    if (!pc::readAloudOn())
        return;
    pc::stopSpeaking();
    pc::speak(text);
}

void sayFormat(const char* format, ...) {
    if (!pc::readAloudOn())
        return;
    va_list arguments;
    va_start(arguments, format);
    const Spoken text = formatted(format, arguments);
    va_end(arguments);
    pc::speak(text.text);
}

void sayAfreshFormat(const char* format, ...) {
    if (!pc::readAloudOn())
        return;
    va_list arguments;
    va_start(arguments, format);
    const Spoken text = formatted(format, arguments);
    va_end(arguments);
    sayAfresh(text.text);
}

void sayNumberSentence(int first, const char* sign, int second, int result, int hidden) {
    if (!pc::readAloudOn())
        return;
    const int values[3] = {first, second, result};
    // Seven characters and a terminator: 9999999 fits whole, a longer number is cut. A hidden
    // outside 0 to 2 leaves all three numbers spoken.
    char parts[3][8];
    for (int i = 0; i < 3; ++i) {
        if (i == hidden) {
            std::snprintf(parts[i], sizeof parts[i], "what");
        } else {
            std::snprintf(parts[i], sizeof parts[i], "%d", values[i]);
        }
    }
    char text[SpokenBytes];
    std::snprintf(text, sizeof text, "%s %s %s equals %s?", parts[0], spokenSign(sign), parts[1], parts[2]);
    pc::speak(text);
}

void fractionWords(int numerator, int denominator, char* out, int bytes) {
    static const char* const Numbers[] = {"one", "two",   "three", "four", "five",
                                          "six", "seven", "eight", "nine"};
    static const char* const Parts[] = {"whole", "half",    "third",  "quarter", "fifth",
                                        "sixth", "seventh", "eighth", "ninth"};
    static const char* const ManyParts[] = {"wholes", "halves",   "thirds",  "quarters", "fifths",
                                            "sixths", "sevenths", "eighths", "ninths"};
    // Checked before the first write, as even an empty result needs one byte.
    if (bytes <= 0)
        return;
    out[0] = '\0';
    if (numerator < 1 || numerator > 9 || denominator < 1 || denominator > 9)
        return;
    // For 3 and 4, Numbers[2] and ManyParts[3] give "three quarters"; only a numerator of 1 takes
    // the singular.
    const char* part = numerator == 1 ? Parts[denominator - 1] : ManyParts[denominator - 1];
    std::snprintf(out, static_cast<size_t>(bytes), "%s %s", Numbers[numerator - 1], part);
}
