// Read-aloud: what a screen says, in the words a child hears in class. Every routine here does nothing
// (and builds nothing) when read-aloud is off, and none waits for the speech: the screen goes on at
// once, as it always did.
#pragma once

// Says text after what is still being said of this screen.
void say(const char* text);
// A new question: what was still being said of the one before stops, then text is said.
void sayAfresh(const char* text);
// say and sayAfresh with printf formatting.
void sayFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void sayAfreshFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A number sentence, after what is being said: the hidden one of first, second and result (0, 1 or 2) said as
// "what", the sign as drawn ("+", "-", "x"): "4 plus what equals 24?".
void sayNumberSentence(int first, const char* sign, int second, int result, int hidden);
// How a sign as drawn ("+", " - ", "x", with or without spaces around it) is said: "plus", "minus",
// "times".
const char* spokenSign(const char* sign);
// The name of a fraction as a child says it ("one half", "three quarters", "one seventh"), for
// numerators and denominators 1 to 9; empty for others. Writes at most bytes - 1 characters.
void fractionWords(int numerator, int denominator, char* out, int bytes);
