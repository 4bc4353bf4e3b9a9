// The trace writer: JSON Lines, each line built whole and handed to the file with one write, so a run
// that crashes still leaves every line it wrote.
#include "platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host.h"
#include "platform/machine.h"

namespace pc::trace {

namespace {

struct TraceState {
    int fd = -1;
    bool capturing = false;
    std::vector<std::string> lines;
};

TraceState& state() {
    static TraceState theState;
    return theState;
}

// Strings carry raw bytes (code page 437 text, key codes). Printable ASCII passes as is; everything
// else becomes \u00XX so a reader recovers the exact byte rather than a UTF-8 reinterpretation.
void appendEncoded(std::string& out, const char* text, size_t length) {
    static const char Hex[] = "0123456789abcdef";
    out.push_back('"');
    for (size_t i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(byte));
        } else if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(static_cast<char>(byte));
        } else {
            out.append("\\u00");
            out.push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 0x0F]);
        }
    }
    out.push_back('"');
}

void appendKey(std::string& out, const char* key) {
    out.push_back(',');
    appendEncoded(out, key, std::strlen(key));
    out.push_back(':');
}

void writeAll(int fd, const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // a trace that cannot be written must not stop the program
        }
        done += static_cast<size_t>(n);
    }
}

}  // namespace

Field str(const char* key, const char* text) {
    if (text == nullptr) text = "";
    return Field{key, true, 0, text, std::strlen(text)};
}

bool openFile(const char* path) {
    TraceState& s = state();
    if (s.fd >= 0) {
        ::close(s.fd);
        s.fd = -1;
    }
    s.fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return s.fd >= 0;
}

void captureInMemory(bool on) {
    TraceState& s = state();
    s.capturing = on;
    s.lines.clear();
}

const std::vector<std::string>& capturedLines() { return state().lines; }

void close() {
    TraceState& s = state();
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.capturing = false;
}

bool active() {
    const TraceState& s = state();
    return s.fd >= 0 || s.capturing;
}

void event(const char* event, std::initializer_list<Field> fields) {
    if (!active()) return;
    const Host* host = machine().host;
    const long long nowMs = (host != nullptr && host->nowMs != nullptr) ? host->nowMs() : 0;

    std::string line;
    line.reserve(64);
    line.append("{\"ev\":");
    appendEncoded(line, event, std::strlen(event));
    line.append(",\"t\":");
    line.append(std::to_string(nowMs));
    for (const Field& field : fields) {
        appendKey(line, field.key);
        if (field.isText) {
            appendEncoded(line, field.text, field.textLength);
        } else {
            line.append(std::to_string(field.number));
        }
    }
    line.push_back('}');

    TraceState& s = state();
    if (s.capturing) s.lines.push_back(line);
    if (s.fd >= 0) {
        line.push_back('\n');
        writeAll(s.fd, line);
    }
}

}  // namespace pc::trace
