/*
 * Turns record bytes and outside text into strings that a report can hold. Record bytes go through
 * the 256-entry table and appendUtf8 and come out as UTF-8 that is not yet escaped, while
 * cleanText does the matching job for text from elsewhere. escapeHtml, csvField and percentEncoded
 * then fit a string to its destination. They belong last and once: a second escapeHtml would turn
 * &amp; into &amp;amp;. No state is kept between calls.
 */
#include "report/report_text.h"

#include "model/program_state.h"

namespace {

// The characters of code page 437, by byte value.
constexpr char32_t Cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  //
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  //
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  //
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  //
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  //
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// Picks the sequence length from the size of the code, then spreads its bits six at a time over
// the continuation bytes. U+00E9 becomes C3 A9, and U+263A becomes E2 98 BA. There is no four-byte
// branch, so a code above U+FFFF must not be passed in.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every character of the table lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string cp437ToUtf8(uint8_t byte) {
    std::string out;
    // A uint8_t cannot index past the 256 entries, so no range check is needed.
    appendUtf8(out, Cp437[byte]);
    return out;
}

std::string fieldText(const char* field, int width) {
    std::string out;
    const int length = fieldLength(field, width);
    // The cast matters where char is signed: byte 0x82 would otherwise index at -126 instead of
    // reaching U+00E9. One byte can grow to three, so the result may be longer than width.
    for (int i = 0; i < length; ++i) appendUtf8(out, Cp437[static_cast<uint8_t>(field[i])]);
    return out;
}

std::string escapeHtml(std::string_view text) {
    std::string out;
    // A lower bound only: replacements make the result longer.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            // One pass over the input means the ampersands added by the replacements are not
            // escaped again.
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so they match no case
            // and pass through whole.
            default:
                out += c;
        }
    }
    return out;
}

std::string csvField(std::string_view text) {
    std::string guarded;
    // The empty test must come first, because front() on an empty view is undefined.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        guarded = "'";
    guarded += text;
    // Quoting looks at the guarded text, so the apostrophe ends up inside the quotes: =A1,"x"
    // becomes "'=A1,""x""".
    if (guarded.find_first_of(",\"\r\n") == std::string::npos)
        return guarded;
    std::string out = "\"";
    for (char c : guarded) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string cleanText(std::string_view text) {
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The bounds test comes before the read, so a sequence cut off by the end of the text fails
    // here instead of reading past it.
    const auto continuation = [&](size_t i) { return i < text.size() && (byteAt(i) & 0xC0) == 0x80; };
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = byteAt(i);
        size_t length = 0;
        char32_t c = 0;
        if (b < 0x80) {
            length = 1;
            c = b;
        } else if ((b & 0xE0) == 0xC0 && continuation(i + 1)) {
            length = 2;
            c = ((b & 0x1F) << 6) | (byteAt(i + 1) & 0x3F);
            // Overlong form: C0 AF would decode to 0x2F, which has a one-byte encoding. The length
            // stays 2, so the pair gives a single U+FFFD.
            if (c < 0x80)
                c = 0xFFFD;
        } else if ((b & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
            length = 3;
            c = ((b & 0x0F) << 12) | ((byteAt(i + 1) & 0x3F) << 6) | (byteAt(i + 2) & 0x3F);
            // Refuses overlong forms and the UTF-16 surrogates, such as ED A0 80, which decodes to
            // U+D800.
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                c = 0xFFFD;
        } else if ((b & 0xF8) == 0xF0 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
            length = 4;
            c = ((b & 0x07) << 18) | ((byteAt(i + 1) & 0x3F) << 12) | ((byteAt(i + 2) & 0x3F) << 6) |
                (byteAt(i + 3) & 0x3F);
            // Above the last Unicode code point: F4 90 80 80 would decode to 0x110000.
            if (c < 0x10000 || c > 0x10FFFF)
                c = 0xFFFD;
        } else {
            // Skips just the bad byte so that decoding picks up again at the next one: E2 41 gives
            // U+FFFD and then A.
            length = 1;
            c = 0xFFFD;
        }
        // Tab and line breaks count as controls here, and so do DEL and U+0080 to U+009F, which
        // arrive as two-byte sequences.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (control || c == 0xFFFD) {
            out += "\uFFFD";
        } else {
            // Copies the original bytes, which are already well formed; appendUtf8 could not write
            // the four-byte ones.
            out.append(text.substr(i, length));
        }
        // The length is at least 1 on every branch, so the loop always moves on.
        i += length;
    }
    return out;
}

std::string percentEncoded(std::string_view text) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15. The two bytes C3 A9 come
        // out as %C3%A9.
        const auto b = static_cast<unsigned char>(c);
        // Explicit ASCII ranges keep the result independent of the locale.
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                           b == '-' || b == '.' || b == '_' || b == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += Hex[b >> 4];
            out += Hex[b & 0x0F];
        }
    }
    return out;
}
