// The trace: one JSON object a line for everything the program asked of the platform (docs/trace.md).
// Each object has "ev" and "t" (milliseconds since start on the host's clock) and the event's fields.
// Lines are buffered in memory and written whole: when the buffer fills, at every key wait (the window
// host: at every wait), at the end of the run and from the handler of a fatal signal, so a run that crashes
// still leaves every line before the crash. Tests can capture the lines in memory instead of (or as well as)
// a file.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace pc::trace {

struct Field {
    const char* key = "";
    bool isText = false;
    long long number = 0;
    const char* text = "";  // bytes, any values; encoded so that every byte survives (\u00XX above 0x7F)
    size_t textLength = 0;
};

inline Field num(const char* key, long long value) {
    return Field{key, false, value, "", 0};
}
Field str(const char* key, const char* text);  // text up to its NUL

// Opens the trace file (truncating it); false when it cannot be opened.
bool openFile(const char* path);
// Starts or stops keeping lines in memory (cleared on start).
void captureInMemory(bool on);
// The lines kept in memory, without their line ends.
const std::vector<std::string>& capturedLines();
// Closes the file (after writing what is buffered) and stops the capture.
void close();
// Writes the buffered lines to the file now (getch calls it before the program waits for a key, the
// window host at every wait).
void flush();
// True when a file or the memory capture is taking events (callers may skip building fields otherwise).
bool active();

// Writes {"ev":event,"t":now, fields...}.
void event(const char* event, std::initializer_list<Field> fields = {});

}  // namespace pc::trace
