// The key-script tokenizer and its incremental reader.
#include "platform/hosts/key_script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/machine.h"

namespace pc::keyscript {

namespace {

// While blocked on input, the reader wakes this often to look for a quit signal.
constexpr int QuitCheckIntervalMs = 100;

// One row of the table of named keys; angleToken turns a matching row into a token.
struct NamedKey {
    const char* name;
    uint8_t ascii;
    uint8_t scan;  // the PC keyboard's scan code, so extended keys give 0 then this
    bool ignored;  // a host key: F11 ignored, F12 read-aloud
};

// Names are stored in lower case because angleToken lowers the typed word before comparing, so
// <Enter> and <ENTER> both match "enter". A name not listed here is reported as an unknown key.
constexpr NamedKey NamedKeys[] = {
    {"enter", 13, 28, false}, {"esc", 27, 1, false},  {"space", 32, 57, false}, {"backspace", 8, 14, false},
    {"tab", 9, 15, false},    {"up", 0, 72, false},   {"down", 0, 80, false},   {"left", 0, 75, false},
    {"right", 0, 77, false},  {"home", 0, 71, false}, {"end", 0, 79, false},    {"pgup", 0, 73, false},
    {"pgdn", 0, 81, false},   {"ins", 0, 82, false},  {"del", 0, 83, false},    {"f1", 0, 59, false},
    {"f2", 0, 60, false},     {"f3", 0, 61, false},   {"f4", 0, 62, false},     {"f5", 0, 63, false},
    {"f6", 0, 64, false},     {"f7", 0, 65, false},   {"f8", 0, 66, false},     {"f9", 0, 67, false},
    {"f10", 0, 68, false},    {"f11", 0, 87, true},   {"f12", 0, 88, true},     {"alt-f9", 0, 112, false},
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}
// The end of the line counts as a token end, so callers may pass an index one past the last
// character. Because '#' ends a token too, a#b types only a; a '#' key has to be written in quotes
// or as <code 35>.
bool endsToken(const std::string& s, size_t i) {
    return i >= s.size() || isSpace(s[i]) || s[i] == '#';
}

// Takes its argument by value and changes that copy. Only A to Z are touched, whatever the locale,
// and other bytes pass through.
std::string lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

Token keyToken(uint8_t ascii, uint8_t scan, int line) {
    Token t;
    t.kind = TokenKind::Key;
    t.ascii = ascii;
    t.scan = scan;
    t.line = line;
    return t;
}

// The line number goes into the message itself, since callers print or trace the message alone.
Token errorToken(const std::string& message, int line) {
    Token t;
    t.kind = TokenKind::Error;
    t.message = "key script line " + std::to_string(line) + ": " + message;
    t.line = line;
    return t;
}

// Decimal digits only, at most max; false otherwise.
bool parseNumber(const std::string& text, int64_t max, int64_t& value) {
    // Twelve digits stay below 10^12, so v cannot overflow before it is compared with max. Leading
    // zeros count towards the length: a 13-digit zero is refused.
    if (text.empty() || text.size() > 12)
        return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > max)
        return false;
    // Set only on success; on failure the caller's value is left as it was.
    value = v;
    return true;
}

// The inside of <...>: a key name, or a keyword and its argument. Returns an error message or "".
std::string angleToken(const std::string& inner, int line, Token& out) {
    // Splits at the first run of spaces and trims the end: "Wait  250 " gives word "wait" and arg
    // "250". Empty brackets give an empty word, which ends up as an unknown key.
    size_t split = 0;
    while (split < inner.size() && !isSpace(inner[split])) ++split;
    const std::string word = lower(inner.substr(0, split));
    size_t argStart = split;
    while (argStart < inner.size() && isSpace(inner[argStart])) ++argStart;
    std::string arg = inner.substr(argStart);
    while (!arg.empty() && isSpace(arg.back())) arg.pop_back();

    if (word == "code" || word == "wait" || word == "shot") {
        if (arg.empty())
            return "<" + word + "> needs " + (word == "shot" ? "a name" : "a number");
        if (word == "code") {
            int64_t v = 0;
            if (!parseNumber(arg, 255, v))
                return "bad number in <code " + arg + "> (0 to 255)";
            // The scan code is 0, as for a character typed plainly, so <code 65> and A make the
            // same token.
            out = keyToken(static_cast<uint8_t>(v), 0, line);
            return "";
        }
        if (word == "wait") {
            int64_t v = 0;
            if (!parseNumber(arg, MaxWaitMs, v)) {
                return "bad number in <wait " + arg + "> (0 to " + std::to_string(MaxWaitMs) + " ms)";
            }
            out = Token{};
            out.kind = TokenKind::Wait;
            out.waitMs = v;
            out.line = line;
            return "";
        }
        if (!validShotName(arg)) {
            return "bad shot name \"" + arg + "\" (letters, digits, '.', '_', '-'; not starting with '.')";
        }
        out = Token{};
        out.kind = TokenKind::Shot;
        out.name = arg;
        out.line = line;
        return "";
    }
    // Key names take no argument, so <enter 2> is refused rather than read as a repeat. The
    // message quotes the text as typed, not lowered.
    if (!arg.empty())
        return "unknown key <" + inner + ">";
    for (const NamedKey& k : NamedKeys) {
        if (word == k.name) {
            out = keyToken(k.ascii, k.scan, line);
            // Both host keys are flagged as ignored, and the scan code tells them apart: 88 (f12)
            // becomes ReadAloud, the other (f11) Ignored.
            if (k.ignored)
                out.kind = k.scan == 88 ? TokenKind::ReadAloud : TokenKind::Ignored;
            return "";
        }
    }
    return "unknown key <" + inner + ">";
}

}  // namespace

// With '/' outside the accepted set and a leading '.' refused, neither a path nor ".." can pass as
// a name.
bool validShotName(const std::string& name) {
    if (name.empty() || name.size() > MaxShotNameLength || name[0] == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Spaces outside quotes only separate tokens. For example, ab "c d" <wait 50> # x gives the keys
// a, b, c, space and d, then a Wait of 50; the rest is a comment. Each error path returns at once,
// so a line yields at most one Error token and it is the last.
void tokenizeLine(const std::string& line, int lineNumber, std::deque<Token>& out) {
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        const char c = line[i];
        if (c == '#')
            return;
        if (c == '"') {
            // Collected apart from out until the closing quote has been checked, so a bad string
            // adds its error but none of its keys.
            std::deque<Token> keys;
            size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                const char ch = line[j];
                if (ch == '"') {
                    closed = true;
                    ++j;
                    break;
                }
                if (ch == '\\') {
                    if (j + 1 < n && (line[j + 1] == '"' || line[j + 1] == '\\')) {
                        keys.push_back(keyToken(static_cast<uint8_t>(line[j + 1]), 0, lineNumber));
                        j += 2;
                        continue;
                    }
                    // A backslash as the last character leaves closed false, so it is reported
                    // below as an unterminated string.
                    if (j + 1 >= n)
                        break;
                    out.push_back(errorToken(std::string("unknown escape \\") + line[j + 1] +
                                                 " in a quoted string (only \\\" and \\\\)",
                                             lineNumber));
                    return;
                }
                keys.push_back(keyToken(static_cast<uint8_t>(ch), 0, lineNumber));
                ++j;
            }
            if (!closed) {
                out.push_back(errorToken("unterminated quoted string", lineNumber));
                return;
            }
            if (!endsToken(line, j)) {
                out.push_back(errorToken("a space must follow the closing quote", lineNumber));
                return;
            }
            out.insert(out.end(), keys.begin(), keys.end());
            i = j;
            continue;
        }
        // A '<' standing alone, before a space, a '#' or the end of the line, is not a bracket: it
        // falls through to the bare token and types itself.
        if (c == '<' && !endsToken(line, i + 1)) {
            const size_t close = line.find('>', i + 1);
            if (close == std::string::npos) {
                out.push_back(errorToken("unterminated <" + line.substr(i + 1), lineNumber));
                return;
            }
            // Bracketed tokens cannot touch what follows: <enter><enter> is an error and needs a
            // space between.
            if (!endsToken(line, close + 1)) {
                out.push_back(errorToken("a space must follow " + line.substr(i, close + 1 - i), lineNumber));
                return;
            }
            Token t;
            const std::string error = angleToken(line.substr(i + 1, close - i - 1), lineNumber, t);
            if (!error.empty()) {
                out.push_back(errorToken(error, lineNumber));
                return;
            }
            out.push_back(t);
            i = close + 1;
            continue;
        }
        // A bare token: each of its characters is a key.
        while (!endsToken(line, i)) {
            // Quotes and brackets have no meaning once a bare token has begun, so a<b> is four
            // keys. The cast keeps bytes above 127 as 128 to 255; a multi-byte character becomes
            // one key per byte.
            out.push_back(keyToken(static_cast<uint8_t>(line[i]), 0, lineNumber));
            ++i;
        }
    }
}

namespace {

// A line too long ends the script with an error, as it ends a stream: nothing after it is read.
void refuseLongLine(Reader& reader) {
    reader.tokens.push_back(errorToken("line too long", reader.lineNumber + 1));
    reader.buffer.clear();
    reader.inputEnded = true;
}

void tokenizeAll(Reader& reader, const std::string& text) {
    size_t start = 0;
    // The bound is <= so that a final line without a newline is handled in the same pass. Text
    // ending in a newline gives one more, empty line, which adds no tokens.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end - start > MaxLineBytes) {
            refuseLongLine(reader);
            return;
        }
        tokenizeLine(text.substr(start, end - start), ++reader.lineNumber, reader.tokens);
        start = end + 1;
    }
    reader.inputEnded = true;
}

}  // namespace

void openText(Reader& reader, const std::string& text) {
    closeReader(reader);
    tokenizeAll(reader, text);
}

bool openPath(Reader& reader, const std::string& path, std::string& error) {
    closeReader(reader);
    int fd = 0;
    if (path == "-") {
        fd = STDIN_FILENO;
    } else {
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            error = "cannot open key script " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat info {};
    // Only a regular file can be rewound and read twice; bytes taken from a pipe would be gone.
    // Standard input skips the check even when redirected from a file.
    if (fd != STDIN_FILENO && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // A file is checked whole now, so that a bad script is refused before the run starts, and then
        // read again as the keys are needed: a script of any length costs the memory of a line.
        Reader check;
        // Borrows the descriptor with ownsFd left false, so closing it stays with this function.
        check.fd = fd;
        for (;;) {
            const Fetch fetched = fetch(check, true);
            if (fetched != Fetch::Ready)
                break;
            if (check.tokens.front().kind == TokenKind::Error) {
                // A bad script still opens successfully: the error travels as the reader's only
                // token, where firstError finds it. The good tokens before it are not kept.
                reader.tokens.push_back(check.tokens.front());
                break;
            }
            check.tokens.pop_front();
        }
        if (!reader.tokens.empty()) {
            ::close(fd);
            reader.inputEnded = true;
            return true;
        }
        // The check moved the offset of this same descriptor, so without the rewind the run would
        // start at the end of the file.
        if (::lseek(fd, 0, SEEK_SET) != 0) {
            error = "cannot read key script " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
    }
    reader.fd = fd;
    reader.ownsFd = fd != STDIN_FILENO;
    return true;
}

// The descriptor is closed before the reset forgets it. Afterwards ownsFd is false, so a second
// call closes nothing.
void closeReader(Reader& reader) {
    if (reader.ownsFd && reader.fd >= 0)
        ::close(reader.fd);
    reader = Reader{};
}

Fetch fetch(Reader& reader, bool mayBlock) {
    // Loops because a blank or comment line adds no tokens. Each pass handles one buffered line or
    // tries one read, then looks again.
    while (reader.tokens.empty()) {
        const size_t newline = reader.buffer.find('\n');
        if (newline != std::string::npos && newline > MaxLineBytes) {
            refuseLongLine(reader);
            continue;
        }
        if (newline != std::string::npos) {
            const std::string line = reader.buffer.substr(0, newline);
            reader.buffer.erase(0, newline + 1);
            tokenizeLine(line, ++reader.lineNumber, reader.tokens);
            continue;
        }
        // No newline yet and already over the limit, so its end is not awaited. As reads add at
        // most 4096 bytes, the buffer never exceeds 69632.
        if (reader.buffer.size() > MaxLineBytes) {
            refuseLongLine(reader);
            continue;
        }
        // A last line without a newline is tokenized here; the next pass that finds no tokens and
        // an empty buffer returns End.
        if (reader.inputEnded || reader.fd < 0) {
            reader.inputEnded = true;
            if (reader.buffer.empty())
                return Fetch::End;
            const std::string line = reader.buffer;
            reader.buffer.clear();
            tokenizeLine(line, ++reader.lineNumber, reader.tokens);
            continue;
        }
        if (mayBlock && quitSignalled())
            return Fetch::Interrupted;
        pollfd p{};
        p.fd = reader.fd;
        p.events = POLLIN;
        // A timeout of 0 only asks whether input is there; otherwise the wait is cut into slices
        // so that the quit check above runs again.
        const int ready = ::poll(&p, 1, mayBlock ? QuitCheckIntervalMs : 0);
        if (ready < 0) {
            if (errno == EINTR) {
                if (quitSignalled())
                    return Fetch::Interrupted;
                continue;
            }
            // A failed poll or read counts as the end of input, so what is already buffered is
            // still tokenized.
            reader.inputEnded = true;
            continue;
        }
        if (ready == 0) {
            if (!mayBlock)
                return Fetch::NotYet;
            continue;
        }
        char chunk[4096];
        // Any positive poll result leads here, and a closed pipe then shows up as a read of 0
        // bytes. A chunk may hold several lines or part of one.
        const ssize_t got = ::read(reader.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            reader.inputEnded = true;
            continue;
        }
        if (got == 0) {
            reader.inputEnded = true;
            continue;
        }
        reader.buffer.append(chunk, static_cast<size_t>(got));
    }
    return Fetch::Ready;
}

// For standard input or a pipe nothing is tokenized yet after openPath, so this returns "" and a
// bad token surfaces later through fetch.
std::string firstError(const Reader& reader) {
    for (const Token& t : reader.tokens) {
        if (t.kind == TokenKind::Error)
            return t.message;
    }
    return "";
}

}  // namespace pc::keyscript
