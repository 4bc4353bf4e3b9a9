// The trace writer: JSON Lines. Each line is built whole and then appended to a buffer in memory, which
// goes to the file with one write when it fills, when the program waits for a key, when the run ends
// (its "end" and "exit" lines, and close) and from the handler of a fatal signal. The handler writes
// only whole lines (the buffer's length moves past a line once it is all there), so a run that crashes
// still leaves every line before the crash; only a run killed outright (SIGKILL, a power cut) can lose
// the lines since its last key wait.
#include "platform/trace.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/host.h"
#include "platform/machine.h"

namespace pc::trace {

namespace {

// 64 KiB: a few hundred lines, one write for each of them.
constexpr size_t BufferBytes = 64 * 1024;

struct TraceState {
    int fd = -1;
    bool capturing = false;
    std::vector<std::string> lines;
    std::string line;  // the line being built, kept to reuse its storage
};

TraceState& state() {
    static TraceState theState;
    return theState;
}

// What the fatal-signal handler reads: plain storage, no allocation, the length published only after
// the bytes before it are in place.
char buffer[BufferBytes];
std::atomic<size_t> buffered{0};
std::atomic<int> bufferFd{-1};

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[sizeof FatalSignals / sizeof FatalSignals[0]];
bool handlersInstalled = false;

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

// Async-signal-safe: write(2) only.
void writeAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;  // a trace that cannot be written must not stop the program
        }
        done += static_cast<size_t>(n);
    }
}

void writeBuffered() {
    const int fd = bufferFd.load();
    const size_t size = buffered.load();
    if (fd >= 0 && size > 0)
        writeAll(fd, buffer, size);
    buffered.store(0);
}

// Writes what is buffered, then lets the signal do what it did before: the previous handler (a
// sanitizer's report) or the default action, so the run still dies of it with its status.
void onFatalSignal(int signal, siginfo_t* info, void*) {
    const int saved = errno;
    writeBuffered();
    for (size_t i = 0; i < sizeof FatalSignals / sizeof FatalSignals[0]; ++i) {
        if (FatalSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    }
    errno = saved;
    // A fault comes back when the instruction runs again, now to the previous action; a signal that
    // was sent (raise, abort, kill) has to be sent again.
    if (info == nullptr || info->si_code <= 0)
        raise(signal);
}

void installFatalHandlers() {
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    struct sigaction action = {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    for (size_t i = 0; i < sizeof FatalSignals / sizeof FatalSignals[0]; ++i)
        sigaction(FatalSignals[i], &action, &previousActions[i]);
}

void append(const std::string& line) {
    size_t size = buffered.load();
    if (size + line.size() > BufferBytes) {
        flush();
        size = 0;
    }
    if (line.size() > BufferBytes) {
        writeAll(bufferFd.load(), line.data(), line.size());
        return;
    }
    std::memcpy(buffer + size, line.data(), line.size());
    buffered.store(size + line.size());
}

}  // namespace

void flush() {
    writeBuffered();
}

Field str(const char* key, const char* text) {
    if (text == nullptr)
        text = "";
    return Field{key, true, 0, text, std::strlen(text)};
}

bool openFile(const char* path) {
    TraceState& s = state();
    if (s.fd >= 0) {
        flush();
        bufferFd.store(-1);
        ::close(s.fd);
        s.fd = -1;
    }
    s.fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (s.fd < 0)
        return false;
    bufferFd.store(s.fd);
    installFatalHandlers();
    return true;
}

void captureInMemory(bool on) {
    TraceState& s = state();
    s.capturing = on;
    s.lines.clear();
}

const std::vector<std::string>& capturedLines() {
    return state().lines;
}

void close() {
    TraceState& s = state();
    if (s.fd >= 0) {
        flush();
        bufferFd.store(-1);
        ::close(s.fd);
    }
    s.fd = -1;
    s.capturing = false;
}

bool active() {
    const TraceState& s = state();
    return s.fd >= 0 || s.capturing;
}

void event(const char* event, std::initializer_list<Field> fields) {
    if (!active())
        return;
    const Host* host = machine().host;
    const long long nowMs = (host != nullptr && host->nowMs != nullptr) ? host->nowMs() : 0;

    TraceState& s = state();
    std::string& line = s.line;
    line.clear();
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

    if (s.capturing)
        s.lines.push_back(line);
    if (s.fd >= 0) {
        line.push_back('\n');
        append(line);
        // The run's last lines reach the file at once, whatever follows.
        if (std::strcmp(event, "exit") == 0 || std::strcmp(event, "end") == 0)
            flush();
    }
}

}  // namespace pc::trace
