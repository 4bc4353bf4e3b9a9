// Record text in the report: code page 437 as UTF-8, HTML escaping, CSV quoting.
#include "report/report_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Decodes one UTF-8 sequence at the start of text; 0xFFFFFFFF when it is not well formed or not the
// shortest form.
char32_t decodeUtf8(const std::string& text, size_t& length) {
    // The cast matters where char is signed: byte 0x89 would otherwise compare as a negative
    // number and pass for ASCII.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.empty())
        return 0xFFFFFFFF;
    if (b(0) < 0x80) {
        length = 1;
        return b(0);
    }
    // The size test comes before b(1), so a sequence cut short is refused without reading past the
    // end.
    if ((b(0) & 0xE0) == 0xC0 && text.size() >= 2 && (b(1) & 0xC0) == 0x80) {
        length = 2;
        const char32_t c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        // C3 AB gives (3 << 6) | 0x2B = 0xEB, while C0 AF gives 0x2F, which fits in one byte and
        // is refused as overlong.
        return c >= 0x80 ? c : 0xFFFFFFFF;
    }
    if ((b(0) & 0xF0) == 0xE0 && text.size() >= 3 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80) {
        length = 3;
        const char32_t c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? c : 0xFFFFFFFF;
    }
    // Four-byte sequences end here too, as do stray continuation bytes, so this decoder accepts
    // nothing above U+FFFF.
    return 0xFFFFFFFF;
}

TEST(ReportText, EveryByteIsOneWellFormedCharacterAndNoneIsAControlCharacter) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string text = cp437ToUtf8(static_cast<uint8_t>(byte));
        size_t length = 0;
        const char32_t c = decodeUtf8(text, length);
        ASSERT_NE(c, 0xFFFFFFFF) << byte;
        // A second character after the first would leave length short of the text's size.
        EXPECT_EQ(length, text.size()) << byte;
        const auto code = static_cast<uint32_t>(c);
        EXPECT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0))
            << "byte " << byte << " gives U+" << std::hex << code;
        // 0x7F is left out because it maps to U+2302, not to itself.
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(code, static_cast<uint32_t>(byte));
        }
    }
}

TEST(ReportText, CodePage437CharactersAcrossTheTable) {
    struct Case {
        uint8_t byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0x01, "\u263A"}, {0x0A, "\u25D9"}, {0x0D, "\u266A"}, {0x1A, "\u2192"}, {0x1B, "\u2190"},
        {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0x89, "\u00EB"}, {0x9E, "\u20A7"}, {0xA5, "\u00D1"},
        {0xB0, "\u2591"}, {0xC5, "\u253C"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xEA, "\u03A9"},
        {0xF8, "\u00B0"}, {0xFD, "\u00B2"}, {0xFF, "\u00A0"},
    };
    // The byte is printed as an int, since a uint8_t would stream as a raw character.
    for (const Case& c : cases) EXPECT_EQ(cp437ToUtf8(c.byte), c.utf8) << int(c.byte);
}

TEST(ReportText, AFieldEndsAtItsNulOrItsWidth) {
    const char withNul[6] = {'Z', 'o', '\x89', '\0', 'x', 'y'};
    EXPECT_EQ(fieldText(withNul, 6), "Zo\u00EB");
    // With no NUL in the array, only the width stops the read.
    const char full[4] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(fieldText(full, 4), "ABCD");
    EXPECT_EQ(fieldText(full, 0), "");
}

TEST(ReportText, HtmlEscapingAndCsvQuoting) {
    // The ampersand is escaped once: the ones that the other replacements bring in must not be
    // escaped again.
    EXPECT_EQ(escapeHtml("<b>&\"'x"), "&lt;b&gt;&amp;&quot;&#39;x");
    EXPECT_EQ(escapeHtml("Ann"), "Ann");
    EXPECT_EQ(csvField("Ann"), "Ann");
    EXPECT_EQ(csvField("O'Brien, \"Jr\""), "\"O'Brien, \"\"Jr\"\"\"");
    EXPECT_EQ(csvField("a\r\nb"), "\"a\r\nb\"");
    EXPECT_EQ(csvField(""), "");
}

// The apostrophe goes in before the quoting, so it lands inside the quotes: =a,b becomes '=a,b and
// is then quoted for its comma. Only the very first character counts, so a leading space or line
// feed before the equals sign gets no apostrophe.
TEST(ReportText, EveryFirstCharacterASpreadsheetRunsAsAFormulaGetsAnApostrophe) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"=1+1", "'=1+1"},     {"+1", "'+1"},
        {"-1", "'-1"},         {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},       {"\rx", "\"'\rx\""},
        {"=a,b", "\"'=a,b\""}, {"=\"x\"", "\"'=\"\"x\"\"\""},
        {"a=b", "a=b"},        {"1-2", "1-2"},
        {"'=x", "'=x"},        {" =x", " =x"},
        {"\n=x", "\"\n=x\""},  {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(ReportText, OutsideTextBecomesWellFormedUtf8WithoutControlCharacters) {
    EXPECT_EQ(cleanText("Class 2B"), "Class 2B");
    EXPECT_EQ(cleanText("\u00E9\u263A\U0001F600"), "\u00E9\u263A\U0001F600");
    // C2 85 is a single C1 character, so its two bytes give one replacement.
    EXPECT_EQ(cleanText("a\tb\x7F\xC2\x85"), "a\uFFFDb\uFFFD\uFFFD");  // C0, DEL, C1
    // E9 announces three bytes but t cannot continue it, so only E9 is replaced and t survives.
    EXPECT_EQ(cleanText("\xE9t\xC3"), "\uFFFDt\uFFFD");                // Latin-1, cut short
    // Each bad sequence gives one replacement, not one per byte: two bytes, then three.
    EXPECT_EQ(cleanText("\xC0\xAF\xED\xA0\x80"), "\uFFFD\uFFFD");      // an overlong form, a surrogate
    EXPECT_EQ(percentEncoded("a,b \"\r\n\u00E9~"), "a%2Cb%20%22%0D%0A%C3%A9~");
}

}  // namespace
