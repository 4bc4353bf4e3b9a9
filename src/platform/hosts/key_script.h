// Key scripts: the keys of a headless run, as text (docs/key-scripts.md).
//
// A script is read a line at a time, and only when the host needs its next token, so that another
// program can write keys to standard input while it watches the trace. A line is tokenized whole, so
// a token is complete once its line has ended (or the input has).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace pc::keyscript {

enum class TokenKind {
    Key,        // one key-buffer entry: ascii, scan (an extended key has ascii 0)
    Wait,       // the next key becomes available waitMs after the previous one was delivered
    Shot,       // a screenshot called name, when the program next asks for a key
    Ignored,    // a key the host keeps for itself (F11): accepted, never delivered
    ReadAloud,  // F12: switches read-aloud, when the program next takes a key; never delivered
    Error,      // a bad token; message says what and line where
};

struct Token {
    TokenKind kind = TokenKind::Key;
    uint8_t ascii = 0;
    uint8_t scan = 0;
    int64_t waitMs = 0;
    std::string name;
    std::string message;
    int line = 0;
};

// The longest <wait>: one day, far beyond any pause of the program.
constexpr int64_t MaxWaitMs = 86'400'000;
// The longest <shot> name.
constexpr size_t MaxShotNameLength = 100;
// The longest line, its line end not counted, however the script is read; a longer one is an error
// that ends the script, so that a line is never buffered without bound.
constexpr size_t MaxLineBytes = 65536;

// Appends the tokens of one line (without its line end) to out. A bad token ends the line with an
// Error token after the good tokens before it.
void tokenizeLine(const std::string& line, int lineNumber, std::deque<Token>& out);

// True when the name may become a file name in the shots directory: [A-Za-z0-9._-], not starting
// with '.', 1 to MaxShotNameLength characters.
bool validShotName(const std::string& name);

// A script being read: text held in memory, or a file descriptor read a line at a time.
struct Reader {
    int fd = -1;  // -1: the script is the text in buffer
    bool ownsFd = false;
    bool inputEnded = false;   // no more bytes will come
    std::string buffer;        // bytes read but not yet split into lines
    int lineNumber = 0;        // of the last line tokenized
    std::deque<Token> tokens;  // tokenized, not yet taken
};

enum class Fetch {
    Ready,        // reader.tokens.front() is the next token
    End,          // the script is used up
    NotYet,       // nothing more without blocking (only when mayBlock is false)
    Interrupted,  // a quit signal arrived while waiting for input
};

// A script held in memory: tokenized whole at once.
void openText(Reader& reader, const std::string& text);
// A file ("-": standard input). A regular file is read and tokenized whole now; anything else
// (standard input, a pipe) is read as needed. False with a message when it cannot be opened or read.
bool openPath(Reader& reader, const std::string& path, std::string& error);
void closeReader(Reader& reader);

// Makes the next token available, reading more input when there is none. With mayBlock false it
// never waits for input. Check the token at the front of reader.tokens after Ready.
Fetch fetch(Reader& reader, bool mayBlock);

// The message of the first Error token already tokenized (empty when there is none). For a script
// read whole this checks all of it, so a bad script can be refused before the program starts.
std::string firstError(const Reader& reader);

}  // namespace pc::keyscript
