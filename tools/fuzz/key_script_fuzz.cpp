// Fuzz target: any bytes as a key script. The script is tokenized twice, as text held in memory and as
// a pipe read a line at a time (the way standard input is read), and the two must agree. Checked on
// every token: waits within their bound, shot names that can only name a file inside the shots
// directory, an error ending its line with a message, line numbers that never go back, and a fetch
// loop that ends.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/hosts/key_script.h"

namespace {

using pc::keyscript::Fetch;
using pc::keyscript::Reader;
using pc::keyscript::Token;
using pc::keyscript::TokenKind;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "key script fuzz: %s\n", what);
    std::abort();
}

void checkToken(const Token& t) {
    switch (t.kind) {
        case TokenKind::Wait:
            if (t.waitMs < 0 || t.waitMs > pc::keyscript::MaxWaitMs)
                fail("wait out of range");
            break;
        case TokenKind::Shot:
            if (!pc::keyscript::validShotName(t.name))
                fail("shot name that is not a plain file name");
            if (t.name.find('/') != std::string::npos || t.name[0] == '.')
                fail("shot name leaves the directory");
            break;
        case TokenKind::Error:
            if (t.message.empty())
                fail("error without a message");
            break;
        case TokenKind::Key:
        case TokenKind::Ignored:
        case TokenKind::ReadAloud:
            break;
    }
}

bool sameToken(const Token& a, const Token& b) {
    return a.kind == b.kind && a.ascii == b.ascii && a.scan == b.scan && a.waitMs == b.waitMs &&
           a.name == b.name && a.message == b.message && a.line == b.line;
}

// Takes every token the reader gives, in order; the loop must end within one token per input byte
// (plus the empty last line).
std::vector<Token> drain(Reader& reader, size_t inputBytes) {
    std::vector<Token> tokens;
    for (;;) {
        const Fetch fetched = pc::keyscript::fetch(reader, true);
        if (fetched == Fetch::End)
            break;
        if (fetched != Fetch::Ready)
            fail("a script in memory or a closed pipe gave neither a token nor its end");
        tokens.push_back(reader.tokens.front());
        reader.tokens.pop_front();
        if (tokens.size() > inputBytes + 1)
            fail("more tokens than input bytes");
    }
    return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // One line at a time: an error token is the last of its line.
    size_t start = 0;
    int lineNumber = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::deque<Token> line;
        pc::keyscript::tokenizeLine(text.substr(start, end - start), ++lineNumber, line);
        for (size_t i = 0; i < line.size(); ++i) {
            checkToken(line[i]);
            if (line[i].line != lineNumber)
                fail("token with another line's number");
            if (line[i].kind == TokenKind::Error && i + 1 != line.size())
                fail("tokens after an error");
        }
        start = end + 1;
    }

    Reader inMemory;
    pc::keyscript::openText(inMemory, text);
    const bool hasError = !pc::keyscript::firstError(inMemory).empty();
    const std::vector<Token> fromText = drain(inMemory, size);
    bool sawError = false;
    int lastLine = 0;
    for (const Token& t : fromText) {
        sawError = sawError || t.kind == TokenKind::Error;
        if (t.line < lastLine)
            fail("line numbers went back");
        lastLine = t.line;
    }
    if (sawError != hasError)
        fail("firstError disagrees with the tokens");
    pc::keyscript::closeReader(inMemory);

    // The same bytes through a pipe. libFuzzer's inputs stay far below a pipe's buffer, so the whole
    // input is written before reading starts.
    if (size > 60000)
        return 0;
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fds[1], data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    close(fds[1]);
    Reader fromPipe;
    fromPipe.fd = fds[0];
    fromPipe.ownsFd = true;
    const std::vector<Token> piped = drain(fromPipe, size);
    pc::keyscript::closeReader(fromPipe);

    // A text script is split at every LF; a pipe is split the same way, so the tokens agree, except
    // that an empty last line after a final LF adds nothing either way.
    if (piped.size() != fromText.size())
        fail("pipe and text give different token counts");
    for (size_t i = 0; i < piped.size(); ++i) {
        if (!sameToken(piped[i], fromText[i]))
            fail("pipe and text give different tokens");
    }
    return 0;
}
