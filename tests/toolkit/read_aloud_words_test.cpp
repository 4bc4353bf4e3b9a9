// The words the read-aloud routines make: fraction names and the signs of a number sentence.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/read_aloud.h"

namespace {

TEST(ReadAloudWords, FractionsAreNamedAsAChildSaysThem) {
    const struct {
        int numerator, denominator;
        const char* words;
    } cases[] = {
        {1, 2, "one half"},
        {3, 4, "three quarters"},
        {1, 4, "one quarter"},
        {1, 3, "one third"},
        {2, 3, "two thirds"},
        {1, 7, "one seventh"},
        {1, 8, "one eighth"},
        {1, 9, "one ninth"},
        {1, 1, "one whole"},
        {5, 6, "five sixths"},
        {0, 4, ""},
        {1, 10, ""},
    };
    for (const auto& c : cases) {
        // The buffer starts with other text because fractions without a name, 0/4 and 1/10 here,
        // must overwrite it with an empty string and not leave it as it was.
        char words[32] = "unchanged";
        fractionWords(c.numerator, c.denominator, words, sizeof words);
        EXPECT_EQ(std::string(words), c.words) << c.numerator << "/" << c.denominator;
    }
    // A short buffer holds what fits, terminated.
    char shortWords[6];
    // Six bytes hold five letters and the terminator, so "three quarters" is cut to "three".
    fractionWords(3, 4, shortWords, sizeof shortWords);
    EXPECT_EQ(std::string(shortWords), "three");
}

TEST(ReadAloudWords, SignsAsDrawnAreSaidInWords) {
    // The sign is accepted bare or with a space on either side, and multiplication is the letter
    // x. The comparison is by content, not by pointer.
    EXPECT_STREQ(spokenSign("+"), "plus");
    EXPECT_STREQ(spokenSign("-"), "minus");
    EXPECT_STREQ(spokenSign("x"), "times");
    EXPECT_STREQ(spokenSign(" + "), "plus");
    EXPECT_STREQ(spokenSign(" - "), "minus");
    EXPECT_STREQ(spokenSign(" x "), "times");
}

}  // namespace
