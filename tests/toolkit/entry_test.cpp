/*
 * Checks the toolkit's keyed entry routines, its one-digit check, the blinking question mark and
 * the space-bar prompt by running them under a key script. runEntry wraps a single call of one
 * entry routine for the table-driven tests; the others hand runSession a body of their own. Each
 * body calls setUpScreen before it draws, and copies out what would be lost with it, such as the
 * buffer or the justification. Drawn texts, tones and pixels are then read from the SessionResult.
 */
#include "toolkit/entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"
#include "toolkit/sounds.h"
#include "toolkit_screen.h"

using testing_support::countPixels;
using testing_support::runSession;
using testing_support::SessionResult;
using toolkit_test::litPixels;
using toolkit_test::nowMs;
using toolkit_test::pixelAt;
using toolkit_test::setUpScreen;
using toolkit_test::textEventsOf;
using toolkit_test::tonesPlayed;

namespace {

// Selects the routine that runEntry calls, so that one table can cover several of them.
enum class Reader { Digits, Text, TextRight };

struct EntryRun {
    SessionResult result;
    std::string buffer;
    bool underrun = false;  // something was written before the buffer
};

// Runs one entry at (300, 240) on a scale-6 text, from a left and top justification that the entry
// routine must replace; the buffer sits behind a guard byte.
EntryRun runEntry(Reader reader, const std::string& keys, int maxLen, const char* initial = "",
                  int size = 0) {
    EntryRun run;
    run.result = runSession(keys, [&] {
        setUpScreen();
        setTextScale(6);
        pc::settextjustify(pc::LeftText, pc::TopText);
        // The guard, the initial text, the typed characters and the terminator must all fit in
        // these 16 bytes.
        char storage[16] = {};
        // A Backspace that steps back too far would overwrite this byte, which underrun reports
        // after the call.
        storage[0] = '#';
        char* buffer = storage + 1;
        std::strcpy(buffer, initial);
        switch (reader) {
            case Reader::Digits:
                readDigits(300, 240, size, maxLen, buffer);
                break;
            case Reader::Text:
                readText(300, 240, size, maxLen, buffer);
                break;
            case Reader::TextRight:
                readTextRight(300, 240, size, maxLen, buffer);
                break;
        }
        // Copied here because storage ends with the body, while the caller looks at the result
        // after the run.
        run.buffer = buffer;
        run.underrun = storage[0] != '#';
        return 0;
    });
    return run;
}

TEST(ToolkitEntry, DigitEntryKeepsWhatTheKeysSay) {
    struct Case {
        const char* keys;
        int maxLen;
        const char* initial;
        const char* expected;
    };
    // Backspace puts a blank over the last character and steps back onto it. Enter straight
    // afterwards keeps that blank, so 5 then Backspace gives " ", while another key replaces it,
    // so 1 2 Backspace 7 gives "17". An entry ended by its length holds maxLen + 1 characters, so
    // a buffer needs room for maxLen + 2 bytes.
    const Case cases[] = {
        {"1 2 <Enter>", 2, "", "12"},
        {"1 2 3", 2, "", "123"},  // the (maxLen + 1)-th character ends the entry
        {"5 <Backspace> <Enter>", 2, "", " "},
        {"1 2 <Backspace> 7 <Enter>", 2, "", "17"},
        {"<Enter>", 2, "", ""},
        {"<Enter>", 2, "42", "42"},  // returned as passed in
        {"<Backspace> 7 <Enter>", 2, "", "7"},
        {"<Backspace> <Backspace> <Enter>", 2, "", ""},
        {"<Esc> <Enter>", 2, "", "\x1b"},
        {"1 a 2 <Enter>", 2, "", "12"},  // a letter is refused
        {"4 - <Enter>", 2, "", "4-"},    // punctuation is not
        {"@ A <Enter>", 2, "", "@"},     // 64 is the last code taken, 65 the first refused
        {"9 <Enter>", 2, "35", "9"},     // the first key overwrites the old entry
    };
    for (const Case& c : cases) {
        const EntryRun run = runEntry(Reader::Digits, c.keys, c.maxLen, c.initial);
        // 0 is what the body returns. A routine that asked for more keys than the script holds
        // would end the run with 3 instead.
        EXPECT_EQ(run.result.status, 0) << c.keys;
        EXPECT_EQ(run.buffer, c.expected) << c.keys;
        EXPECT_FALSE(run.underrun) << c.keys;
    }
}

// The echo as drawn: each text event as "string/colour", in order.
std::vector<std::string> echoes(const SessionResult& result) {
    std::vector<std::string> drawn;
    // at() throws when a field is missing, so an event without its string or colour fails the test
    // instead of passing as blank.
    for (const auto& e : testing_support::eventsOf(result, "text"))
        drawn.push_back(e.text.at("s") + "/" + std::to_string(e.number.at("colour")));
    return drawn;
}

// Colour 63 draws and colour 0 erases. The order matters as much as the content, because the old
// string must be erased before the buffer changes.
TEST(ToolkitEntry, TheEchoIsErasedAfterEveryKeyAndRedrawnAfterEveryAcceptedOne) {
    struct Case {
        Reader reader;
        const char* keys;
        std::vector<std::string> expected;
    };
    // The first case, traced: 1 erases the empty entry and draws "1"; x erases "1" and is refused;
    // 2 erases "1" again and draws "12"; Enter erases "12". That makes six events.
    const Case cases[] = {
        // A refused key erases the entry once more and draws nothing.
        {Reader::Digits, "1 x 2 <Enter>", {"/0", "1/63", "1/0", "1/0", "12/63", "12/0"}},
        // Backspace erases a second time, then draws the entry with the blank.
        {Reader::Digits,
         "1 2 <Backspace> 7 <Enter>",
         {"/0", "1/63", "1/0", "12/63", "12/0", "12/0", "1 /63", "1 /0", "17/63", "17/0"}},
        // The (maxLen + 1)-th character is drawn and stays.
        {Reader::Digits, "1 2 3", {"/0", "1/63", "1/0", "12/63", "12/0", "123/63"}},
        // Backspace at the first position only has the erase of every key.
        {Reader::Digits, "<Backspace> 5 <Enter>", {"/0", "/0", "5/63", "5/0"}},
        {Reader::Text, "x <Enter>", {"/0", "x/63", "x/0"}},
        {Reader::TextRight, "4 2 <Enter>", {"/0", "4/63", "4/0", "42/63", "42/0"}},
    };
    for (const Case& c : cases) {
        const EntryRun run = runEntry(c.reader, c.keys, 2);
        EXPECT_EQ(echoes(run.result), c.expected) << c.keys;
    }
}

TEST(ToolkitEntry, EntriesSetTheirJustificationAndSize) {
    struct Case {
        Reader reader;
        int size;
        int justifyH;
    };
    const Case cases[] = {
        {Reader::Digits, 0, pc::CenterText},   {Reader::Digits, 3, pc::CenterText},
        {Reader::Text, 0, pc::CenterText},     {Reader::Text, 3, pc::CenterText},
        {Reader::TextRight, 0, pc::RightText}, {Reader::TextRight, 3, pc::RightText},
    };
    for (const Case& c : cases) {
        const EntryRun run = runEntry(c.reader, "1 2 <Enter>", 2, "", c.size);
        const auto drawn = testing_support::eventsOf(run.result, "text");
        // Two keys, each with an erase and a drawing, and the erase by Enter make five events.
        ASSERT_EQ(drawn.size(), 5u);
        for (const auto& e : drawn) {
            EXPECT_EQ(e.number.at("x"), 300);
            EXPECT_EQ(e.number.at("y"), 240);
            EXPECT_EQ(e.number.at("font"), pc::TriplexFont);
            EXPECT_EQ(e.number.at("size"), c.size);
            EXPECT_EQ(e.number.at("hj"), c.justifyH);
            EXPECT_EQ(e.number.at("vj"), pc::VCenterText);
            // The multipliers are compared just for size 0, the one that takes its measure from
            // the text scale.
            if (c.size == 0) {
                // The user size of the text scale in force: 6 x 9 / 40 by 6 x 13 / 40.
                EXPECT_EQ(e.number.at("mx"), 54);
                EXPECT_EQ(e.number.at("my"), 78);
            }
        }
    }
}

// The two ways out of an entry differ on the screen: Enter is a key and erases like the others,
// while the character that goes past maxLen is drawn last with no erase after it.
TEST(ToolkitEntry, EnterLeavesTheEntryErasedAndTheLengthEndLeavesItDrawn) {
    const EntryRun entered = runEntry(Reader::Digits, "1 2 <Enter>", 2);
    EXPECT_EQ(litPixels(entered.result.frame), 0);

    const EntryRun full = runEntry(Reader::Digits, "1 2 3", 2);
    // The trace reports the drawing colour as 63, but the frame holds 15 for the same pixels, so
    // pixel checks use 15.
    EXPECT_GT(countPixels(full.result.frame, 250, 200, 350, 280, 15), 0);
    // Equal counts mean that no lit pixel lies outside this rectangle or has another value.
    EXPECT_EQ(litPixels(full.result.frame), countPixels(full.result.frame, 200, 180, 400, 300, 15));
}

TEST(ToolkitEntry, ARefusedLetterBuzzesAndIsNotStored) {
    const EntryRun run = runEntry(Reader::Digits, "1 x 2 <Enter>", 2);
    EXPECT_EQ(run.buffer, "12");
    // 187 followed by 107 is one buzz, so the digits on either side of the x made no sound.
    EXPECT_EQ(tonesPlayed(run.result), (std::vector<int>{187, 107}));
    // Every second code of an extended key above 64 is refused as well: the arrow gives 0, then 72.
    const EntryRun arrow = runEntry(Reader::Digits, "<Up> <Enter>", 2);
    EXPECT_EQ(tonesPlayed(arrow.result), (std::vector<int>{187, 107}));
}

TEST(ToolkitEntry, TextEntryStoresLettersWithoutABuzz) {
    const EntryRun run = runEntry(Reader::Text, "S a m <Enter>", 5);
    EXPECT_EQ(run.buffer, "Sam");
    EXPECT_TRUE(tonesPlayed(run.result).empty());
    // At most one character is there to take back, so the second Backspace finds the entry at its
    // first position. It must not write before the buffer, and b then lands in the first place.
    const EntryRun escaped = runEntry(Reader::Text, "<Esc> <Backspace> <Backspace> b <Enter>", 3);
    EXPECT_EQ(escaped.buffer, "b");
    EXPECT_FALSE(escaped.underrun);
}

// Besides the pixels, this pins the justification left behind, which depends on how the entry
// ended: right after Enter, centred after the length end. Code that draws next without setting its
// own justification sees that difference.
TEST(ToolkitEntry, RightJustifiedEntryGrowsLeftFromItsAnchor) {
    int justifyAfterEnter = -1;
    runSession("1 2 <Enter>", [&] {
        setUpScreen();
        setTextScale(6);
        char buffer[8] = {};
        readTextRight(300, 240, 0, 2, buffer);
        // Read inside the body, straight after the call, so it is the state the routine itself
        // left.
        justifyAfterEnter = pc::machine().graphics.justifyH;
        return 0;
    });
    EXPECT_EQ(justifyAfterEnter, pc::RightText);

    int justifyAfterLength = -1;
    const SessionResult full = runSession("1 2 3", [&] {
        setUpScreen();
        setTextScale(6);
        char buffer[8] = {};
        readTextRight(300, 240, 0, 2, buffer);
        justifyAfterLength = pc::machine().graphics.justifyH;
        return 0;
    });
    EXPECT_EQ(justifyAfterLength, pc::CenterText);
    const int lit = litPixels(full.frame);
    EXPECT_GT(lit, 0);
    // Column 300 is the anchor. If the columns up to and including it hold as many lit pixels as
    // the whole frame, nothing was drawn from 301 on.
    EXPECT_EQ(countPixels(full.frame, 0, 0, 300, 479, 15), lit);  // nothing right of the anchor
    EXPECT_GT(countPixels(full.frame, 270, 0, 300, 479, 15), 0);  // the last digit ends at it
}

TEST(ToolkitEntry, RequireOneDigitAsksAgainUntilOneDigitIsTyped) {
    // "34" fills the one-digit entry by length, so the check runs a second time before "5" is taken.
    std::string buffer;
    // The entry starts as "12", so the first check complains before it reads a key. 3 and 4 then
    // end the one-digit entry by length as "34", the second check complains again, and 5 with
    // Enter passes. Hence two messages and two buzzes.
    const SessionResult result = runSession("3 4 5 <Enter>", [&] {
        setUpScreen();
        // Differs from the 6 passed to requireOneDigit, so the multiplier 54 expected below, 6 x
        // 9, shows that the argument is used and not the scale in force.
        setTextScale(4);
        // Called right after a right-justified entry: the erase must use the justification in force.
        pc::settextjustify(pc::RightText, pc::VCenterText);
        char entry[8] = "12";
        requireOneDigit(entry, 300, 240, 6);
        buffer = entry;
        return 0;
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(buffer, "5");
    EXPECT_EQ(tonesPlayed(result), (std::vector<int>{187, 107, 187, 107}));
    const auto messages = textEventsOf(result, "Enter one digit only!");
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        EXPECT_EQ(m.number.at("x"), 319);
        EXPECT_EQ(m.number.at("y"), 423);  // (479 / 10) x 9, not 479 x 9 / 10
        EXPECT_EQ(m.number.at("mx"), 27);  // scale 3
        EXPECT_EQ(m.number.at("my"), 39);
        EXPECT_EQ(m.number.at("colour"), 63);
    }
    // The old entry is erased at its place in the caller's scale, then the one-digit entry runs.
    const auto drawn = testing_support::eventsOf(result, "text");
    // Stops the test here if events are missing, since the checks below index the list.
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text.at("s"), "Enter one digit only!");
    EXPECT_EQ(drawn[1].text.at("s"), "12");
    EXPECT_EQ(drawn[1].number.at("colour"), 0);
    EXPECT_EQ(drawn[1].number.at("x"), 300);
    EXPECT_EQ(drawn[1].number.at("y"), 240);
    EXPECT_EQ(drawn[1].number.at("mx"), 54);
    EXPECT_EQ(drawn[1].number.at("hj"), pc::RightText);
    std::vector<std::string> afterMessages;
    bool seenSecond = false;
    for (const auto& e : drawn) {
        // Tested before the flag is set below, so the second message itself is not collected.
        if (seenSecond)
            afterMessages.push_back(e.text.at("s") + "/" + std::to_string(e.number.at("colour")));
        // Both messages have the same text, so the first is told apart by its address. That works
        // because e is a reference into drawn and not a copy.
        if (&e != &drawn[0] && e.text.at("s") == "Enter one digit only!")
            seenSecond = true;
    }
    // "34" is erased twice: once by the check, and once by the key 5, which erases the entry
    // before it is stored. Then "5" is drawn, and Enter erases it.
    EXPECT_EQ(afterMessages, (std::vector<std::string>{"34/0", "34/0", "5/63", "5/0"}));
    EXPECT_GT(countPixels(result.frame, 100, 400, 540, 446, 15), 0);  // the message stays
    EXPECT_EQ(countPixels(result.frame, 200, 180, 400, 300, 15), 0);  // the entry is gone
}

TEST(ToolkitEntry, RequireOneDigitKeepsAnEntryOfAtMostOneCharacter) {
    for (const char* initial : {"", "7"}) {
        std::string buffer;
        // The script is empty, so a routine that asked for a key would end the run with 3. Status
        // 0 below therefore also shows that no key was read.
        const SessionResult result = runSession("", [&] {
            setUpScreen();
            char entry[8] = {};
            std::strcpy(entry, initial);
            requireOneDigit(entry, 300, 240, 6);
            buffer = entry;
            return 0;
        });
        EXPECT_EQ(result.status, 0) << '"' << initial << '"';
        EXPECT_EQ(buffer, initial);
        EXPECT_TRUE(testing_support::eventsOf(result, "text").empty());
        EXPECT_TRUE(result.speaker.empty());
        EXPECT_EQ(litPixels(result.frame), 0);
    }
}

TEST(ToolkitEntry, BlinkingQuestionMarkHandsTheWaitingKeyToTheEntry) {
    std::string buffer;
    long long blinkMs = -1;
    const SessionResult result = runSession("7 <Enter>", [&] {
        setUpScreen();
        setTextScale(6);
        const long long start = nowMs();
        blinkQuestionMark(300, 240);
        blinkMs = nowMs() - start;
        char entry[8] = {};
        readDigits(300, 240, 0, 1, entry);
        buffer = entry;
        return 0;
    });
    // The clock is virtual, so exactly 0 can be expected: the key is already waiting, and the
    // routine returns before it draws or pauses. The entry afterwards receives the 7, so the key
    // was not consumed.
    EXPECT_EQ(blinkMs, 0);
    EXPECT_TRUE(textEventsOf(result, "?").empty());
    EXPECT_EQ(buffer, "7");
}

TEST(ToolkitEntry, QuestionMarkBlinksUntilAKeyArrives) {
    std::string buffer;
    long long blinkMs = -1;
    // The key comes after 1200 ms. A full cycle of 18 ticks takes about 989 ms, so a second one
    // has begun by then and is finished before the key is noticed.
    const SessionResult result = runSession("<wait 1200> 5 <Enter>", [&] {
        setUpScreen();
        setTextScale(6);
        const long long start = nowMs();
        blinkQuestionMark(300, 240);
        blinkMs = nowMs() - start;
        char entry[8] = {};
        readDigits(300, 240, 0, 1, entry);
        buffer = entry;
        return 0;
    });
    // Each cycle shows and erases the mark, 9 ticks each; the key is seen at the start of a cycle.
    const auto marks = textEventsOf(result, "?");
    EXPECT_GE(marks.size(), 4u);
    // An even count means that each mark shown was also erased, as the dark frame at the end
    // confirms.
    EXPECT_EQ(marks.size() % 2, 0u);
    for (size_t k = 0; k < marks.size(); ++k) {
        EXPECT_EQ(marks[k].number.at("colour"), k % 2 == 0 ? 63 : 0) << "mark " << k;
        EXPECT_EQ(marks[k].number.at("x"), 300);
        EXPECT_EQ(marks[k].number.at("y"), 240);
        if (k == 0)
            continue;
        // Five speed units apart: 9 ticks, of which the first may be partly gone.
        const long long apartMs = marks[k].t - marks[k - 1].t;
        // A tick lasts 10000 / 182 ms, about 54.9. Eight give 439 and nine give 494 in whole
        // milliseconds, and the extra 1 in the upper bound allows for rounding.
        EXPECT_GE(apartMs, 8 * 10000 / 182) << "mark " << k;
        EXPECT_LE(apartMs, 9 * 10000 / 182 + 1) << "mark " << k;
    }
    // The wait can last longer than 1200 ms but not less, because a cycle under way is completed
    // first.
    EXPECT_GE(blinkMs, 1200);
    EXPECT_EQ(buffer, "5");
    EXPECT_EQ(litPixels(result.frame), 0);
}

TEST(ToolkitEntry, PressSpaceBarPromptsBeepsTwiceAndTakesOneKey) {
    for (const char* key : {"<Space>", "<Esc>", "q"}) {
        int nextKey = -1;
        // The z behind the first key shows that exactly one key is taken: getch after the prompt
        // must still find it.
        const std::string keys = std::string(key) + " z";
        pc::GraphicsState after;
        const SessionResult result = runSession(keys, [&] {
            setUpScreen();
            pc::settextjustify(pc::LeftText, pc::TopText);
            pressSpaceBar(3);
            after = pc::machine().graphics;
            nextKey = pc::getch();
            return 0;
        });
        // The prompt itself is drawn in 60, so this shows that the foreground colour is in force
        // again when the routine returns.
        EXPECT_EQ(after.colour, 63) << key;
        EXPECT_EQ(nextKey, 'z') << key;
        EXPECT_EQ(tonesPlayed(result), (std::vector<int>{880, 1400})) << key;
        const auto prompts = textEventsOf(result, "Press space-bar");
        ASSERT_EQ(prompts.size(), 1u) << key;
        EXPECT_EQ(prompts[0].number.at("x"), 319);
        // 479 - 479 / 14 in whole numbers: 479 - 34 = 445.
        EXPECT_EQ(prompts[0].number.at("y"), 445);
        EXPECT_EQ(prompts[0].number.at("colour"), 60);
        EXPECT_EQ(prompts[0].number.at("mx"), 27);
        EXPECT_EQ(prompts[0].number.at("my"), 39);
        EXPECT_EQ(prompts[0].number.at("hj"), pc::CenterText);
        EXPECT_EQ(prompts[0].number.at("vj"), pc::VCenterText);
        // The box: 213..426 across, from 423 + 9 down to 479 - 9, outlined in the foreground colour.
        EXPECT_EQ(toolkit_test::pixelAt(result.frame, 213, 450), 15);
        EXPECT_EQ(toolkit_test::pixelAt(result.frame, 426, 450), 15);
        EXPECT_EQ(toolkit_test::pixelAt(result.frame, 300, 432), 15);
        EXPECT_EQ(toolkit_test::pixelAt(result.frame, 300, 470), 15);
        EXPECT_EQ(toolkit_test::pixelAt(result.frame, 300, 431), 0);
        EXPECT_EQ(toolkit_test::pixelAt(result.frame, 300, 471), 0);
    }
}

TEST(ToolkitEntry, PressSpaceBarBoxFollowsTheLayoutOrderOnTheHercules) {
    // 720 x 348: maxX / 3 x 2 is 478 (not 479) and maxY / 10 x 9 + maxY / 50 is 312 (not 318).
    testing_support::SessionOptions hercules;
    hercules.adapter = "hercules";
    // The screen is 719 by 347 at its last pixel, and the order of division matters: 719 / 3 x 2
    // is 239 x 2 = 478, and 347 / 10 x 9 + 347 / 50 is 306 + 6 = 312.
    const SessionResult result = runSession(
        "x",
        [] {
            setUpScreen(0);
            // Fills the whole screen first, so the area that the prompt clears shows up dark
            // against lit pixels.
            pc::setfillstyle(pc::SolidFill, drawing.foregroundColour);
            pc::bar(0, 0, drawing.maxX, drawing.maxY);
            pressSpaceBar(3);
            return 0;
        },
        hercules);
    const auto lit = [&](int x, int y) { return pixelAt(result.frame, x, y) != 0; };
    // Cleared from (239, 312) to (478, 347), the bottom row included.
    EXPECT_TRUE(lit(238, 347));
    // One pixel beyond the cleared area on the left, right and top must still be lit from the
    // fill.
    EXPECT_TRUE(lit(479, 347));
    EXPECT_TRUE(lit(300, 311));
    EXPECT_FALSE(lit(245, 347));
    EXPECT_FALSE(lit(472, 347));
    EXPECT_FALSE(lit(245, 313));
    // Outlined from (239, 312) to (478, 347 - 6).
    EXPECT_TRUE(lit(239, 330));
    EXPECT_TRUE(lit(478, 330));
    EXPECT_TRUE(lit(300, 312));
    EXPECT_TRUE(lit(300, 341));
    // Row 342 lies below the outline but inside the cleared area, so it is dark, and so are the
    // columns just inside the two sides.
    EXPECT_FALSE(lit(300, 342));
    EXPECT_FALSE(lit(240, 330));
    EXPECT_FALSE(lit(477, 330));
    const auto prompts = textEventsOf(result, "Press space-bar");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].number.at("x"), 359);
    // 347 / 14 is 24 in whole numbers, which puts the text at row 323.
    EXPECT_EQ(prompts[0].number.at("y"), 347 - 347 / 14);
    EXPECT_EQ(prompts[0].number.at("mx"), 30);  // 3 x 10 on the 720-pixel screen
    EXPECT_EQ(prompts[0].number.at("my"), 30);
}

TEST(ToolkitEntry, PressSpaceBarPausesFiveUnitsBetweenItsBeeps) {
    const SessionResult result = runSession("x", [] {
        setUpScreen();
        pressSpaceBar(3);
        return 0;
    });
    long long first = -1;
    long long second = -1;
    // Takes the start time of each beep from the speaker log. If neither sounded, both stay at -1
    // and their difference of 0 fails the lower bound.
    for (const pc::SpeakerEvent& e : result.speaker) {
        if (e.hertz == 880)
            first = e.timeMs;
        if (e.hertz == 1400)
            second = e.timeMs;
    }
    // 80 ms of tone, then a 9-tick pause of which the first tick may be partly gone.
    EXPECT_GE(second - first, 80 + 8 * 10000 / 182);
    // In numbers, the second beep must start between 519 and 575 ms after the first.
    EXPECT_LE(second - first, 80 + 9 * 10000 / 182 + 1);
}

TEST(ToolkitEntry, PressSpaceBarInMonochromeKeepsTheForegroundColour) {
    const SessionResult result = runSession("x", [] {
        setUpScreen(0);
        pressSpaceBar(3);
        return 0;
    });
    const auto prompts = textEventsOf(result, "Press space-bar");
    ASSERT_EQ(prompts.size(), 1u);
    // With setUpScreen(0) the prompt is drawn in 63, where the test with the default screen
    // expects 60.
    EXPECT_EQ(prompts[0].number.at("colour"), 63);
}

}  // namespace
