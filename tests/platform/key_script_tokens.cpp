// The key-script tokenizer: errors with their line, escapes, and reading a stream as it arrives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/hosts/key_script.h"

namespace {

using pc::keyscript::Fetch;
using pc::keyscript::Reader;
using pc::keyscript::Token;
using pc::keyscript::TokenKind;

// Feeds scripts to the key-script reader in three ways and checks the tokens that come out.
// tokensOf passes a whole text and gets the complete queue back, a pipe test calls fetch while
// lines arrive, and tokensOfFile fetches from a file one token at a time. Errors are tokens too:
// they sit in the queue behind the good keys of their line and carry the line number. After a
// fetch the caller takes the front token and pops it itself.
std::deque<Token> tokensOf(const std::string& text) {
    Reader reader;
    pc::keyscript::openText(reader, text);
    return reader.tokens;
}

TEST(KeyScriptTokens, BadTokensAreErrorsNamingTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"<Foo>", 1, "unknown key <Foo>"},
        {"a\nb\n  <Enter x>", 3, "unknown key"},
        {"<code 256>", 1, "bad number"},
        {"<code -1>", 1, "bad number"},
        {"<code 1x>", 1, "bad number"},
        {"<code>", 1, "needs a number"},
        {"<wait>", 1, "needs a number"},
        {"<wait 86400001>", 1, "bad number"},
        {"<wait 99999999999999999999>", 1, "bad number"},
        {"\"abc", 1, "unterminated quoted string"},
        {"\"abc\\\"", 1, "unterminated quoted string"},
        {"\"a\\nb\"", 1, "unknown escape \\n"},
        {"\"ab\"c", 1, "a space must follow the closing quote"},
        {"<Enter", 1, "unterminated <"},
        {"<Enter>x", 1, "a space must follow <Enter>"},
        {"<shot ../x>", 1, "bad shot name"},
        {"<shot .hidden>", 1, "bad shot name"},
        {"<shot a/b>", 1, "bad shot name"},
        {"<shot>", 1, "needs a name"},
        {"# a comment\n\n<Up> <Nope>", 3, "unknown key <Nope>"},
    };
    for (const Case& c : cases) {
        const std::deque<Token> tokens = tokensOf(c.script);
        ASSERT_FALSE(tokens.empty()) << c.script;
        // In these scripts the error is the last token, as nothing after it is queued; good keys
        // may stand before it, such as a and b in the second script.
        const Token& last = tokens.back();
        EXPECT_EQ(last.kind, TokenKind::Error) << c.script;
        EXPECT_EQ(last.line, c.line) << c.script;
        EXPECT_NE(last.message.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << last.message;
        EXPECT_NE(last.message.find(c.fragment), std::string::npos) << c.script << " -> " << last.message;
    }
}

TEST(KeyScriptTokens, GoodTokensBeforeAnErrorOnItsLineAreKept) {
    const std::deque<Token> tokens = tokensOf("ab <Esc> <Bad> c");
    // a, b, Esc and the error make four; the c after the bad token is dropped.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].ascii, 'a');
    EXPECT_EQ(tokens[2].ascii, 27);
    EXPECT_EQ(tokens[3].kind, TokenKind::Error);
}

TEST(KeyScriptTokens, QuotesEscapesCommentsAndCase) {
    // Inside quotes '#' and spaces are keys; \" and \\ are the only escapes; names ignore case.
    const std::deque<Token> tokens =
        tokensOf("\"a #\\\"\\\\\" <enter> <ALT-F9> <Shot Title_1.x> x#comment\n#all\n<");
    // Gathers all tokens in one string: a key without a character shows as @, a shot as its name
    // in brackets. Enter is character 13, so it appears as \r.
    std::string keys;
    for (const Token& t : tokens) {
        ASSERT_NE(t.kind, TokenKind::Error) << t.message;
        if (t.kind == TokenKind::Key)
            keys.push_back(t.ascii != 0 ? static_cast<char>(t.ascii) : '@');
        if (t.kind == TokenKind::Shot)
            keys += "[" + t.name + "]";
    }
    EXPECT_EQ(keys, "a #\"\\\r@[Title_1.x]x<");
}

TEST(KeyScriptTokens, ShotNamesCannotLeaveTheDirectory) {
    EXPECT_TRUE(pc::keyscript::validShotName("menu-2_a.b"));
    for (const char* bad : {"", ".", "..", ".x", "a/b", "a\\b", "a b", "caf\xc3\xa9", "x\n"}) {
        EXPECT_FALSE(pc::keyscript::validShotName(bad)) << bad;
    }
    // One character over the limit, each of them allowed, so only the length can be the reason.
    EXPECT_FALSE(pc::keyscript::validShotName(std::string(pc::keyscript::MaxShotNameLength + 1, 'a')));
}

TEST(KeyScriptTokens, AStreamIsReadOnlyAsLinesArrive) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Reader reader;
    reader.fd = fds[0];
    // The read end belongs to the reader from here on; the test itself closes only fds[1].
    reader.ownsFd = true;

    EXPECT_EQ(pc::keyscript::fetch(reader, false), Fetch::NotYet);
    // Half a line is not a token yet: "ab" might go on.
    ASSERT_EQ(::write(fds[1], "ab", 2), 2);
    EXPECT_EQ(pc::keyscript::fetch(reader, false), Fetch::NotYet);
    ASSERT_EQ(::write(fds[1], "c <Bad>\n<wait 5> \"unended", 25), 25);
    ASSERT_EQ(pc::keyscript::fetch(reader, false), Fetch::Ready);
    std::string keys;
    while (!reader.tokens.empty() && reader.tokens.front().kind == TokenKind::Key) {
        keys.push_back(static_cast<char>(reader.tokens.front().ascii));
        reader.tokens.pop_front();
    }
    EXPECT_EQ(keys, "abc");
    ASSERT_FALSE(reader.tokens.empty());
    EXPECT_EQ(reader.tokens.front().kind, TokenKind::Error);
    EXPECT_EQ(reader.tokens.front().line, 1);
    reader.tokens.pop_front();

    // The unfinished last line becomes tokens when the writer closes.
    EXPECT_EQ(pc::keyscript::fetch(reader, false), Fetch::NotYet);
    ::close(fds[1]);
    ASSERT_EQ(pc::keyscript::fetch(reader, true), Fetch::Ready);
    EXPECT_EQ(reader.tokens.front().kind, TokenKind::Wait);
    EXPECT_EQ(reader.tokens.front().waitMs, 5);
    reader.tokens.pop_front();
    ASSERT_EQ(pc::keyscript::fetch(reader, true), Fetch::Ready);
    EXPECT_EQ(reader.tokens.front().kind, TokenKind::Error);
    EXPECT_EQ(reader.tokens.front().line, 2);
    reader.tokens.pop_front();
    EXPECT_EQ(pc::keyscript::fetch(reader, true), Fetch::End);
    pc::keyscript::closeReader(reader);
}

// The tokens of a script given as a file, read as the host reads one: in chunks, as keys are needed.
std::vector<Token> tokensOfFile(const std::string& text) {
    // A writable array, because mkstemp replaces the six X with the name it chose.
    char path[] = "/tmp/tw-keys-XXXXXX";
    const int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    Reader reader;
    std::string error;
    EXPECT_TRUE(pc::keyscript::openPath(reader, path, error)) << error;
    std::vector<Token> tokens;
    // An error token also comes as Ready and is collected; the loop ends when fetch reports
    // something else, such as End.
    while (pc::keyscript::fetch(reader, true) == Fetch::Ready) {
        tokens.push_back(reader.tokens.front());
        reader.tokens.pop_front();
    }
    pc::keyscript::closeReader(reader);
    ::unlink(path);
    return tokens;
}

TEST(KeyScriptTokens, ALineHoldsAtMostMaxLineBytesHoweverTheScriptIsRead) {
    for (const size_t length : {pc::keyscript::MaxLineBytes, pc::keyscript::MaxLineBytes + 1}) {
        // Spaces, then x: a line of exactly `length` bytes; y on the next line.
        const std::string script = std::string(length - 1, ' ') + "x\ny";
        const std::deque<Token> fromText = tokensOf(script);
        const std::vector<Token> fromFile = tokensOfFile(script);
        // The deque is copied into a vector so that both results have one type and go through the
        // same checks.
        for (const auto& tokens : {std::vector<Token>(fromText.begin(), fromText.end()), fromFile}) {
            SCOPED_TRACE("line of " + std::to_string(length) + " bytes");
            if (length <= pc::keyscript::MaxLineBytes) {
                ASSERT_EQ(tokens.size(), 2u);
                EXPECT_EQ(tokens[0].ascii, 'x');
                EXPECT_EQ(tokens[1].ascii, 'y');
            } else {
                // Refused with its line, and nothing after it is read.
                ASSERT_EQ(tokens.size(), 1u);
                EXPECT_EQ(tokens[0].kind, TokenKind::Error);
                EXPECT_EQ(tokens[0].message, "key script line 1: line too long");
            }
        }
    }
}

}  // namespace
