// Letters with accents for the stroked font. The font holds only codes 32 to 126, so the letters of
// code page 437 with an accent (é, ö, ñ, ç, Å and the others) are composed: the base letter's own
// strokes, and the accent drawn with the strokes of a mark the font holds (/ \ ^ ~ . o ,), fitted to a
// small box above the letter (below it for the cedilla); æ, Æ and ß are two letters of the font in
// one glyph. The composed glyphs are built once, on first use, and are then looked up like the font's
// own.
#pragma once

#include "platform/fonts/fonts.h"

namespace pc::fonts {

// The accents, and the code page letters made with them.
enum class Accent : int { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };
struct AccentedLetter {
    unsigned char code = 0;  // the code page 437 code
    char base = 0;           // the letter of the font it is built on
    Accent accent = Accent::Acute;
};
extern const AccentedLetter AccentedLetters[];
extern const int AccentedLetterCount;

// The letters of the code page written as two letters of the font in one glyph: æ and Æ joined
// (the second moved in by overlap font units), and ß as "ss", its usual spelling without the letter.
struct JoinedLetter {
    unsigned char code = 0;
    char first = 0;
    char second = 0;
    int overlap = 0;
};
extern const JoinedLetter JoinedLetters[];
extern const int JoinedLetterCount;

// The composed glyph for a code, with points set to the array its first and count index; nullptr
// (points untouched) when the code is no accented letter.
const StrokeGlyph* composedTriplexGlyph(unsigned char code, const StrokePoint*& points);

}  // namespace pc::fonts
