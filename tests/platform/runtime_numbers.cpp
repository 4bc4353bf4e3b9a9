/*
 * Checks the random generator and the conversions between numbers and text. The generator is held
 * to worked-out draws and, over long runs, to the replica that other tests use for their
 * predictions. The conversions are held to 16-bit behaviour, so many cases lie just outside that
 * range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/pc.h"
#include "platform/runtime_fake_host.h"
#include "support/random_draws.h"

namespace {

class RuntimeRandom : public ::testing::Test {
protected:
    void SetUp() override { runtime_test::resetOnFakeHost(); }
};

TEST_F(RuntimeRandom, UnseededGeneratorStartsFromOne) {
    // From seed 1 the state becomes 1103515245 + 12345 = 1103527590, and dividing by 65536 gives
    // 16838.
    EXPECT_EQ(pc::rand(), 16838);
    EXPECT_EQ(pc::rand(), 5758);
    EXPECT_EQ(pc::rand(), 10113);
    EXPECT_EQ(pc::rand(), 17515);
}

TEST_F(RuntimeRandom, FirstDrawsOfSeedsWorkedOut) {
    // Worked with 64-bit arithmetic: next = (next x 1103515245 + 12345) mod 2^32, and each draw is
    // next / 65536 mod 32768. Seed 0 gives next = 12345 first, so a first draw of 0; seed 2^32 - 1
    // wraps at once (-1103515245 + 12345 mod 2^32 = 3191464396, and 3191464396 / 65536 = 48697,
    // less 32768 = 15929).
    struct Case {
        unsigned seed;
        int draws[3];
    };
    const Case cases[] = {
        {0u, {0, 21468, 9988}},
        {2u, {908, 22817, 10239}},
        {42u, {19081, 17033, 15269}},
        {0xFFFFFFFFu, {15929, 4409, 9862}},
    };
    for (const Case& c : cases) {
        pc::srand(c.seed);
        for (int want : c.draws) EXPECT_EQ(pc::rand(), want) << "seed " << c.seed;
    }
}

TEST_F(RuntimeRandom, SequencesMatchTheTestsReplicaForEverySeed) {
    // The replica the other tests predict screens with must stay the machine's generator.
    for (unsigned seed : {1u, 0u, 42u, 1767225600u, 0xFFFFFFFFu}) {
        pc::srand(seed);
        testing_support::Draws reference(seed);
        for (int i = 0; i < 2000; ++i) {
            const int value = pc::rand();
            // Each pass draws once from both generators. They must stay in step, so the assertion
            // stops at the first difference, after which later draws would tell nothing new.
            ASSERT_EQ(value, reference.rand()) << "seed " << seed << " draw " << i;
            ASSERT_GE(value, 0);
            ASSERT_LE(value, 32767);
        }
    }
}

TEST_F(RuntimeRandom, ReseedingRepeatsTheNumbers) {
    pc::srand(12345);
    const int a = pc::rand(), b = pc::rand();
    pc::srand(12345);
    EXPECT_EQ(pc::rand(), a);
    EXPECT_EQ(pc::rand(), b);
    // Seeding with 1 is the same as never seeding.
    pc::srand(1);
    EXPECT_EQ(pc::rand(), 16838);
}

TEST(RuntimeNumbers, ItoaWritesTheSixteenBitValue) {
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    // The value is first cut to 16 bits: 100000 - 131072 = -31072. Radix 10 reads those bits as
    // signed and the other radixes as unsigned, so -1 is "ffff" in radix 16.
    const Case cases[] = {
        {0, 10, "0"},
        {7, 10, "7"},
        {-12, 10, "-12"},
        {-32768, 10, "-32768"},
        {32767, 10, "32767"},
        {65535, 10, "-1"},
        {32768, 10, "-32768"},
        {100000, 10, "-31072"},
        {-1, 16, "ffff"},
        {255, 2, "11111111"},
        {-1, 2, "1111111111111111"},
        {35, 36, "z"},
        {-32768, 8, "100000"},
        {48879, 16, "beef"},
    };
    for (const Case& c : cases) {
        char text[20];
        // The filler keeps a stray zero in the buffer from standing in for a terminator that itoa
        // did not write. The longest result is 16 binary digits plus the terminator, which fits in
        // 20.
        std::memset(text, 'X', sizeof text);
        EXPECT_EQ(pc::itoa(c.value, text, c.radix), text);
        EXPECT_STREQ(text, c.text) << c.value << " radix " << c.radix;
    }
}

TEST(RuntimeNumbers, AtolReadsBlanksSignAndDigits) {
    struct Case {
        const char* text;
        long value;
    };
    // Leading blanks are skipped, then one sign is taken, then digits up to the first other
    // character. With no digit at that point, as in "+-3" or "- 3", the result is 0.
    const Case cases[] = {
        {" -12x", -12},     {"+7", 7},          {"", 0},    {"abc", 0}, {"7 ", 7},
        {"\t  42", 42},     {"-", 0},           {"+-3", 0}, {"- 3", 0}, {"007", 7},
        {"123456", 123456}, {"-32768", -32768}, {"1 2", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::atol(c.text), c.value) << '"' << c.text << '"';
}

TEST(RuntimeNumbers, AtolLowSixteenBitsSurviveLongInput) {
    EXPECT_EQ(static_cast<int16_t>(pc::atol("65535")), -1);
    EXPECT_EQ(static_cast<int16_t>(pc::atol("32768")), -32768);
    // Far past any integer width: the low bits are still those of the number.
    // 10^30 = 2^30 * 5^30, so its low 16 bits are 0; plus 5 gives 5.
    EXPECT_EQ(static_cast<int16_t>(pc::atol("1000000000000000000000000000005")), 5);
}

}  // namespace
