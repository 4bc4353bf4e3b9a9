// Runs test bodies on the headless host and reads back what the machine ended with.
#include "support/session.h"

#include <cstdlib>

#include "model/records_lock.h"
#include "platform/host.h"
#include "platform/hosts/headless.h"
#include "platform/trace.h"

namespace testing_support {

namespace {

// runHeadless takes a plain routine; the body of the session under way is reached through this.
const std::function<int()>* currentBody = nullptr;

// Needs currentBody to be set, which runSession does just before the run. The pointer refers to
// the caller's own function object, so that object must live until the run is over.
int runCurrentBody() {
    return (*currentBody)();
}

// Reads one line from left to right. It keeps a reference to the text, so the string must outlive
// the cursor. pos never passes text.size(), and at the end of the text take() simply fails to
// match.
struct JsonCursor {
    const std::string& text;
    size_t pos = 0;

    void skipSpace() {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
    }
    // Skips blanks first and consumes c on a match. After a mismatch the blanks are gone but the
    // character is still there, so the caller can try another one.
    bool take(char c) {
        skipSpace();
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
};

// Gives -1 for a character that is no hexadecimal digit, which readString turns into a failed
// string.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Three bytes are enough because readString passes four hexadecimal digits, at most 0xFFFF. For
// example 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A JSON string at the cursor; the trace writes every byte above 0x7F (and below 0x20) as \u00XX, so
// those come back as the single byte.
bool readString(JsonCursor& c, std::string& out) {
    if (!c.take('"'))
        return false;
    // Cleared once the opening quote is found. A failure further on leaves the part decoded so far
    // in out, so out counts only when the result is true.
    out.clear();
    while (c.pos < c.text.size()) {
        const char ch = c.text[c.pos++];
        if (ch == '"')
            return true;
        if (ch != '\\') {
            out.push_back(ch);
            continue;
        }
        if (c.pos >= c.text.size())
            return false;
        const char esc = c.text[c.pos++];
        switch (esc) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                // All four digits must be present before the loop indexes the text.
                if (c.pos + 4 > c.text.size())
                    return false;
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexValue(c.text[c.pos++]);
                    if (h < 0)
                        return false;
                    code = code * 16 + static_cast<unsigned>(h);
                }
                if (code <= 0xFF) {
                    out.push_back(static_cast<char>(code));
                } else {
                    appendUtf8(out, code);
                }
                break;
            }
            default:
                return false;
        }
    }
    return false;
}

// Has no failure result: at the first malformed spot it returns the event with the fields read
// until then, and raw holds the whole line in any case. When a key occurs twice the later value
// wins.
TraceEvent parseLine(const std::string& line) {
    TraceEvent event;
    event.raw = line;
    JsonCursor c{line};
    if (!c.take('{'))
        return event;
    if (c.take('}'))
        return event;
    for (;;) {
        std::string key;
        if (!readString(c, key) || !c.take(':'))
            return event;
        c.skipSpace();
        // The first character of the value decides its kind: a quote means text, and what follows
        // otherwise is taken as a literal and stored as a number.
        if (c.pos < line.size() && line[c.pos] == '"') {
            std::string value;
            if (!readString(c, value))
                return event;
            if (key == "ev") {
                event.ev = value;
            } else {
                event.text[key] = value;
            }
        } else {
            // A literal runs to the next comma or closing brace, so this reads flat objects, not
            // nested ones.
            size_t end = c.pos;
            while (end < line.size() && line[end] != ',' && line[end] != '}') ++end;
            std::string literal = line.substr(c.pos, end - c.pos);
            while (!literal.empty() && (literal.back() == ' ' || literal.back() == '\t')) literal.pop_back();
            c.pos = end;
            long long value = 0;
            if (literal == "true") {
                value = 1;
            } else if (literal == "false" || literal == "null") {
                value = 0;
            } else {
                // Conversion stops at the first character that does not fit, so 12.5 is stored as
                // 12 and a word other than the three above as 0.
                value = std::strtoll(literal.c_str(), nullptr, 10);
            }
            if (key == "t") {
                event.t = value;
            } else {
                event.number[key] = value;
            }
        }
        if (c.take(','))
            continue;
        c.take('}');
        return event;
    }
}

}  // namespace

SessionResult runSession(const std::string& keys, const std::function<int()>& body,
                         const SessionOptions& options) {
    pc::RunOptions run;
    run.adapter = options.adapter;
    pc::HeadlessOptions headless;
    headless.keys = keys;
    headless.traceInMemory = true;
    headless.shotsDir = options.shotsDir;
    headless.startTime = options.startTime;
    run.readAloud = options.readAloud;
    headless.audioOutPath = options.audioOutPath;

    // Saved so that the previous value, null or the body of an enclosing session, is back in place
    // after the run.
    const std::function<int()>* outer = currentBody;
    currentBody = &body;
    SessionResult result;
    result.status = pc::runHeadless(run, headless, runCurrentBody);
    currentBody = outer;
    // The end of the run's process would let go of the records file's lock.
    unlockRecords();

    const pc::Machine& m = pc::machine();
    // Parsed before capturing is switched off at the end of this function. The frame, text and
    // speaker log are copied as well, because the next run resets the machine.
    result.trace = parseTrace(pc::trace::capturedLines());
    result.frame = m.frame;
    result.text = m.text;
    result.speaker = m.speakerLog;
    // Stays 0 when the machine has no host or the host has no clock.
    result.endMs = (m.host != nullptr && m.host->nowMs != nullptr) ? m.host->nowMs() : 0;
    result.textMode = m.textMode;
    // The machine stays as the run left it (tests may look at its drawing state); the next run
    // resets it. The trace lines are not needed any more.
    pc::trace::captureInMemory(false);
    return result;
}

// Gives one event for each line, malformed ones included, so an index here is also the index of
// the line.
std::vector<TraceEvent> parseTrace(const std::vector<std::string>& lines) {
    std::vector<TraceEvent> events;
    events.reserve(lines.size());
    for (const std::string& line : lines) events.push_back(parseLine(line));
    return events;
}

std::vector<std::string> textsDrawn(const SessionResult& result) {
    std::vector<std::string> texts;
    for (const TraceEvent& e : result.trace) {
        if (e.ev != "text")
            continue;
        // A text event without an "s" field is passed over, so the list can be shorter than
        // eventsOf(result, "text").
        const auto found = e.text.find("s");
        if (found != e.text.end())
            texts.push_back(found->second);
    }
    return texts;
}

std::vector<TraceEvent> eventsOf(const SessionResult& result, const std::string& ev) {
    std::vector<TraceEvent> events;
    for (const TraceEvent& e : result.trace) {
        if (e.ev == ev)
            events.push_back(e);
    }
    return events;
}

// A row off the screen gives an empty string, which differs from a blank row of Columns
// characters. The length is passed explicitly, so a zero byte does not cut the row short.
std::string textRow(const pc::TextScreen& text, int row) {
    if (row < 0 || row >= pc::TextScreen::Rows)
        return "";
    return std::string(reinterpret_cast<const char*>(text.chars[row]), pc::TextScreen::Columns);
}

// Corners may come in either order, because they are swapped before clipping. On a 640-pixel-wide
// frame, 700 and 630 become columns 630 to 639. A rectangle wholly outside ends up with its near
// edge past its far one, and the loops count nothing.
int countPixels(const pc::Framebuffer& frame, int left, int top, int right, int bottom, int colour) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right >= frame.width)
        right = frame.width - 1;
    if (bottom >= frame.height)
        bottom = frame.height - 1;
    // Keeps the loops from indexing past a pixel buffer smaller than the frame's dimensions say,
    // such as an empty one.
    if (frame.pixels.size() < static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height))
        return 0;
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (frame.pixels[static_cast<size_t>(y) * frame.width + x] == colour)
                ++count;
        }
    }
    return count;
}

std::vector<Tone> toneSpans(const SessionResult& result) {
    std::vector<Tone> spans;
    for (const pc::SpeakerEvent& event : result.speaker) {
        if (event.hertz != 0) {
            // A tone opens with its end equal to its start, and that equality marks it as still
            // open. With 880 Hz at 100 ms and silence at 180 ms, the span becomes 100 to 180.
            spans.push_back(Tone{event.timeMs, event.timeMs, event.hertz});
        } else if (!spans.empty() && spans.back().endMs == spans.back().startMs) {
            spans.back().endMs = event.timeMs;
        }
    }
    return spans;
}

}  // namespace testing_support
