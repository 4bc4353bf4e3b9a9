/*
 * Checks how trace events become JSON lines, and when those lines reach the memory capture or a
 * file. The fixture's reset leaves the memory capture on and empty, which the tests reading
 * capturedLines() rely on. The file tests write to a temporary file and read it back by name
 * through a stream of their own, so they see only what has really left the writer. Closing the
 * trace ends both destinations.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/pc.h"
#include "platform/runtime_fake_host.h"
#include "platform/trace.h"

namespace {

// Reads back a JSON string body as the trace writes it, one byte per escape.
std::string decodeJsonString(const std::string& body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\') {
            out.push_back(body[i]);
            continue;
        }
        // at() throws on a body that ends in a lone backslash, so a cut-off escape fails the test
        // instead of reading past the end.
        const char kind = body.at(++i);
        if (kind == 'u') {
            out.push_back(static_cast<char>(std::stoi(body.substr(i + 1, 4), nullptr, 16)));
            i += 4;
        } else {
            // Right for an escaped quote or backslash, which stand for themselves. A short form
            // such as \n would come back as the letter n.
            out.push_back(kind);
        }
    }
    return out;
}

class RuntimeTrace : public ::testing::Test {
protected:
    void SetUp() override { runtime_test::resetOnFakeHost(); }
    void TearDown() override { pc::trace::close(); }
};

TEST_F(RuntimeTrace, EveryByteSurvivesTheRoundTrip) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    // The text pointer and length are replaced by hand because the first byte is 0, which would
    // end a C string at once. The bytes must stay alive until the event is written.
    pc::trace::Field field = pc::trace::str("s", "");
    field.text = bytes.data();
    field.textLength = bytes.size();
    pc::trace::event("console", {field});

    const std::string& line = pc::trace::capturedLines().at(0);
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned, they fail the second.
    for (char c : line) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte " << int(c) << " in the line";
    const std::string prefix = R"({"ev":"console","t":0,"s":")";
    ASSERT_EQ(line.substr(0, prefix.size()), prefix);
    ASSERT_EQ(line.substr(line.size() - 2), "\"}");
    EXPECT_EQ(decodeJsonString(line.substr(prefix.size(), line.size() - prefix.size() - 2)), bytes);
}

TEST_F(RuntimeTrace, EscapesAreTheShortAndTheByteForms) {
    pc::trace::event("text", {pc::trace::str("s", "\"a\\b\"\n\x7f\xe9~")});
    EXPECT_EQ(pc::trace::capturedLines().at(0), R"({"ev":"text","t":0,"s":"\"a\\b\"\u000a\u007f\u00e9~"})");
}

TEST_F(RuntimeTrace, LineCarriesEventTimeAndFieldsInOrder) {
    runtime_test::fake().nowMs = 1234;
    pc::trace::event("text",
                     {pc::trace::str("s", "7 + 5"), pc::trace::num("x", -3), pc::trace::num("colour", 63)});
    // The reset takes the time from 1234 back to 0 but keeps the line captured before it, so the
    // capture outlives the machine's state.
    pc::resetMachine(pc::Adapter{}, nullptr);
    pc::trace::event("end", {pc::trace::str("reason", "keys")});
    const std::vector<std::string> expected = {
        R"({"ev":"text","t":1234,"s":"7 + 5","x":-3,"colour":63})",
        R"({"ev":"end","t":0,"reason":"keys"})",
    };
    EXPECT_EQ(pc::trace::capturedLines(), expected);
}

TEST_F(RuntimeTrace, FileHoldsEachLineAsSoonAsItIsWritten) {
    char path[] = "/tmp/runtime_trace_XXXXXX";
    // mkstemp writes the final name into the array, which therefore cannot be a string constant.
    // The descriptor is not needed, as the trace opens the file by name.
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);

    ASSERT_TRUE(pc::trace::openFile(path));
    pc::trace::event("mode", {pc::trace::str("to", "text")});
    pc::trace::event("exit", {pc::trace::num("status", 1)});
    auto contents = [&] {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // Read before closing: a run that dies here must still leave both lines.
    EXPECT_EQ(contents(),
              "{\"ev\":\"mode\",\"t\":0,\"to\":\"text\"}\n{\"ev\":\"exit\",\"t\":0,\"status\":1}\n");
    pc::trace::close();
    EXPECT_FALSE(pc::trace::active());
    pc::trace::event("key", {pc::trace::num("code", 13)});
    EXPECT_EQ(contents().find("key"), std::string::npos);
    // Events went to memory as well as to the file. The two earlier lines stay readable after the
    // close, and the key event is in neither place.
    EXPECT_TRUE(pc::trace::capturedLines().size() == 2u) << "the memory capture also stopped at close";
    std::remove(path);

    EXPECT_FALSE(pc::trace::openFile("/nonexistent-dir/trace.jsonl"));
    EXPECT_FALSE(pc::trace::active());
}

TEST_F(RuntimeTrace, CaptureStartsEmptyAndStopsOnRequest) {
    pc::trace::event("clear");
    EXPECT_EQ(pc::trace::capturedLines().size(), 1u);
    // Asking for the capture again discards the line already held.
    pc::trace::captureInMemory(true);
    EXPECT_TRUE(pc::trace::capturedLines().empty());
    pc::trace::captureInMemory(false);
    EXPECT_FALSE(pc::trace::active());
    pc::trace::event("clear");
    EXPECT_TRUE(pc::trace::capturedLines().empty());
}

}  // namespace

namespace {

std::string fileContents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives the captureless key-wait hook below a way to the path; the test must set it before it
// waits.
std::string* seenPath() {
    static std::string path;
    return &path;
}

// Leaves an empty file behind, which the caller has to remove.
std::string scratchTracePath() {
    char path[] = "/tmp/runtime_trace_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd >= 0)
        ::close(fd);
    return path;
}

}  // namespace

// Lines are buffered between key waits; when the program waits for a key, everything before is in the
// file (someone watching the trace sees what the screen shows), and nothing is written twice.
TEST_F(RuntimeTrace, LinesReachTheFileWhenTheProgramWaitsForAKey) {
    const std::string path = scratchTracePath();
    ASSERT_TRUE(pc::trace::openFile(path.c_str()));
    pc::trace::event("clear");
    pc::trace::event("text", {pc::trace::str("s", "Type your FIRST name")});
    std::string seenAtWait;
    runtime_test::fake().typed.push_back({'a', 0x1E});
    static std::string* seen = nullptr;
    seen = &seenAtWait;
    // The machine holds only a pointer to its host, so the host is static and outlives this block.
    static const pc::Host watching = [] {
        pc::Host h = runtime_test::fakeHost();
        h.waitForKey = [] {
            // What another program reading the file sees while the tutor waits.
            *seen = fileContents(*seenPath());
            // The key is delivered after the file has been read, so the snapshot cannot contain
            // the key's own event.
            runtime_test::deliverOne();
        };
        return h;
    }();
    *seenPath() = path;
    pc::machine().host = &watching;
    EXPECT_EQ(pc::getch(), 'a');
    EXPECT_EQ(seenAtWait,
              "{\"ev\":\"clear\",\"t\":0}\n{\"ev\":\"text\",\"t\":0,\"s\":\"Type your FIRST name\"}\n");
    pc::trace::close();
    // Code 97 is 'a'. Comparing the whole file also shows that the lines already written at the
    // wait were not written again at close.
    EXPECT_EQ(fileContents(path), seenAtWait + "{\"ev\":\"key\",\"t\":0,\"code\":97}\n");
    std::remove(path.c_str());
}

// A crash between key waits still leaves every line before it: the fatal signal's handler writes the
// buffer, then the signal ends the run as it would have (a sanitizer still reports it).
TEST(RuntimeTraceDeathTest, ACrashLeavesEveryLineBeforeIt) {
    // EXPECT_DEATH runs its block in a child process, so this process's trace is untouched and the
    // file carries the result back. The empty pattern accepts any error output, which a sanitizer
    // may add to.
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE}) {
        const std::string path = scratchTracePath();
        EXPECT_DEATH(
            {
                pc::trace::openFile(path.c_str());
                pc::trace::event("clear");
                pc::trace::event("text", {pc::trace::str("s", "7 + 5")});
                std::raise(signal);
            },
            "")
            << signal;
        EXPECT_EQ(fileContents(path),
                  "{\"ev\":\"clear\",\"t\":0}\n{\"ev\":\"text\",\"t\":0,\"s\":\"7 + 5\"}\n")
            << signal;
        std::remove(path.c_str());
    }
}
