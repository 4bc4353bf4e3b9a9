// Names with accents, from the keys a parent types in the window to the records file and the screen:
// the window's text input becomes code page 437 bytes, the sign-in stores them as typed, the file
// keeps them, and every stroked letter of them is drawn as a letter, never as the placeholder box.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "model/program_state.h"
#include "platform/fonts/accents.h"
#include "platform/hosts/sdl_keys.h"
#include "platform/pc.h"
#include "platform/text_fixture.h"
#include "program/startup.h"
#include "startup_fixture.h"
#include "support/session.h"

namespace {

using testing_support::runSession;

// The key script tokens for what the window's text input delivers for the UTF-8 text.
std::string keysFromWindowText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    const pc::SdlKeyMapping mapping = pc::mapSdlEvent(event);
    std::string tokens;
    for (int i = 0; i < mapping.count; ++i) tokens += "<code " + std::to_string(mapping.keys[i].ascii) + "> ";
    return tokens;
}

class AccentedNames : public startup_test::RecordsDirectory {};

TEST_F(AccentedNames, TypedInTheWindowStoredAsCodePageBytesAndGreeted) {
    writeRecordsFile(startup_test::resetStudents());
    // Num Lock notice, the names, yes, then Esc at the main menu and leaving.
    const std::string keys = "<Space> " + keysFromWindowText("José Zoë") + "<Enter> " +
                             keysFromWindowText("Müller") + "<Enter> y <Esc> y";
    testing::internal::CaptureStdout();
    const auto result = runSession(keys, runProgram);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.status, 0);

    const startup_test::Students saved = savedStudents();
    EXPECT_STREQ(saved.records[0].firstName, "Jos\x82 Zo\x89");
    EXPECT_STREQ(saved.records[0].lastName, "M\x81ller");
    bool greeted = false;
    bool confirmed = false;
    for (const std::string& s : testing_support::textsDrawn(result)) {
        greeted = greeted || s == "Hello Jos\x82 Zo\x89 !";
        confirmed = confirmed || s == "The name Jos\x82 Zo\x89 M\x81ller";
    }
    EXPECT_TRUE(greeted);
    EXPECT_TRUE(confirmed);
}

TEST(AccentedNamesFont, EveryAccentedLetterIsComposedFromItsBaseAndAnAccent) {
    for (int i = 0; i < pc::fonts::AccentedLetterCount; ++i) {
        const pc::fonts::AccentedLetter& letter = pc::fonts::AccentedLetters[i];
        SCOPED_TRACE(static_cast<int>(letter.code));
        const pc::fonts::StrokePoint* points = nullptr;
        const pc::fonts::StrokeGlyph* glyph = pc::fonts::composedTriplexGlyph(letter.code, points);
        ASSERT_NE(glyph, nullptr);
        const pc::fonts::StrokeGlyph& base =
            pc::fonts::TriplexGlyphs[static_cast<unsigned char>(letter.base)];
        EXPECT_EQ(glyph->advance, base.advance);
        // The accent lies above the letter's body (below the baseline for the cedilla), inside the
        // letter's advance, and within a few units of the font's ascent.
        int highest = 0;
        int lowest = 0;
        for (int p = 0; p < glyph->count; ++p) {
            const pc::fonts::StrokePoint& point = points[glyph->first + p];
            if (point.x == pc::fonts::PenUp)
                continue;
            EXPECT_GE(point.x, -1);
            EXPECT_LE(point.x, glyph->advance + 1);
            highest = std::min<int>(highest, point.y);
            lowest = std::max<int>(lowest, point.y);
        }
        if (letter.accent == pc::fonts::Accent::Cedilla) {
            EXPECT_GT(lowest, 0);
            EXPECT_LE(lowest, pc::fonts::TriplexDescent);
        } else {
            const bool capital = letter.base >= 'A' && letter.base <= 'Z';
            EXPECT_LT(highest, capital ? -pc::fonts::TriplexCapHeight - 1 : -15);
            EXPECT_GE(highest, -pc::fonts::TriplexAscent - 3);
        }
    }
    // æ, Æ and ß: both letters, the second moved in by the overlap.
    for (int i = 0; i < pc::fonts::JoinedLetterCount; ++i) {
        const pc::fonts::JoinedLetter& letter = pc::fonts::JoinedLetters[i];
        SCOPED_TRACE(static_cast<int>(letter.code));
        const pc::fonts::StrokePoint* points = nullptr;
        const pc::fonts::StrokeGlyph* glyph = pc::fonts::composedTriplexGlyph(letter.code, points);
        ASSERT_NE(glyph, nullptr);
        const pc::fonts::StrokeGlyph& first =
            pc::fonts::TriplexGlyphs[static_cast<unsigned char>(letter.first)];
        const pc::fonts::StrokeGlyph& second =
            pc::fonts::TriplexGlyphs[static_cast<unsigned char>(letter.second)];
        EXPECT_EQ(glyph->advance, first.advance - letter.overlap + second.advance);
        EXPECT_EQ(glyph->count, first.count + 1 + second.count);
    }
    // Codes that are no letter of the code page's Latin alphabet are left to the placeholder.
    const pc::fonts::StrokePoint* points = nullptr;
    for (int code : {0, 65, 127, 155, 224, 255}) {
        EXPECT_EQ(pc::fonts::composedTriplexGlyph(static_cast<unsigned char>(code), points), nullptr) << code;
    }
}

// Drawn, an accented letter differs from the placeholder box and from its base letter alone.
TEST(AccentedNamesFont, DrawnLettersAreNeitherBoxesNorBareBaseLetters) {
    text_test::startGraphics("vga");
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
    pc::settextjustify(pc::LeftText, pc::TopText);
    auto drawn = [](const char* text) {
        pc::setfillstyle(pc::SolidFill, 0);
        pc::bar(0, 0, 100, 60);
        pc::setcolor(15);
        pc::outtextxy(10, 10, text);
        std::string pixels;
        for (int y = 0; y <= 60; ++y) {
            for (int x = 0; x <= 100; ++x) pixels += pc::getpixel(x, y) != 0 ? '#' : '.';
        }
        return pixels;
    };
    const std::string box = drawn("\xe0");  // no composition: the placeholder
    for (const char* pair :
         {"e\x82", "o\x94", "n\xa4", "c\x87", "a\x86", "E\x90", "i\x8b", "a\x91", "s\xe1"}) {
        const std::string accented = drawn(pair + 1);
        EXPECT_NE(accented, box) << static_cast<int>(static_cast<unsigned char>(pair[1]));
        EXPECT_NE(accented, drawn(std::string(1, pair[0]).c_str()))
            << static_cast<int>(static_cast<unsigned char>(pair[1]));
    }
}

}  // namespace
