// Text of the records as the report writes it: record bytes (code page 437) as UTF-8, escaped for
// HTML or quoted for CSV.
//
// Record text is whatever the keyboard delivered, or whatever a damaged file holds. Every byte maps to
// the character the PC shows for it, the low control codes to their screen glyphs (0x01 a smiling face,
// 0x0A an inverse circle, 0x7F a house), so no control character ever reaches a report file. The
// browser build has no code-page converter, which is why the table is the program's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The UTF-8 form of one code page 437 byte (0x00 gives U+0000; callers stop at the NUL before that).
std::string cp437ToUtf8(uint8_t byte);
// A fixed-width text field up to its NUL or its width, as UTF-8.
std::string fieldText(const char* field, int width);

// Text with & < > " ' replaced by character references, safe in element content and quoted attributes.
std::string escapeHtml(std::string_view text);
// One CSV text field. A text that begins with = + - @, a tab or a carriage return gets an apostrophe
// in front, so that a spreadsheet shows it as text rather than running it as a formula; the field is
// then quoted, with its quotes doubled, when it holds a comma, a quote, CR or LF.
std::string csvField(std::string_view text);

// Text from outside the records (a path, a title from the command line) as well-formed UTF-8 without
// control characters: every byte that is not part of a well-formed character, and every control
// character, becomes U+FFFD.
std::string cleanText(std::string_view text);
// Text with every byte but letters, digits and - . _ ~ percent-encoded, for a data: URL.
std::string percentEncoded(std::string_view text);
