// The main menu and its second-level menus: screens, tones and key handling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "program/main_menu.h"
#include "program/startup.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

using testing_support::countPixels;
using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::PlacedText;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::textsDrawn;
using testing_support::Tone;
using testing_support::toneSpans;
using testing_support::tonesPlayed;
using testing_support::TraceEvent;

namespace {

// Runs the menu from a known start. The resets sit inside the session body because state and
// drawing are globals that keep their values between runs in one test process. Status 0 means
// runMainMenu returned; a key script that runs out while a menu still waits gives status 3, which
// some tests below use to stop at a screen.
SessionResult runMenu(const std::string& keys, const char* adapter = "vga") {
    testing_support::SessionOptions options;
    options.adapter = adapter;
    return runSession(
        keys,
        []() {
            resetProgramState();
            resetDrawingState();
            setupGraphics();
            runMainMenu();
            return 0;
        },
        options);
}

// Stands at the end of its screen's texts and is drawn in a single stroke, so counting it counts
// how often the screen was drawn, and screenTexts can use it as an end mark.
const char* const MainKeyLine = "  Press 1, 2, 3, or 4   ( Esc = Exit    ALT-F9 = Options, Help )";
// Shared by the three second-level menus, so it does not tell which of them is open; the key
// script has to settle that.
const char* const SubKeyLine = "Press 1, 2, or 3    ( Esc = Exit )";

}  // namespace

TEST(MainMenu, EscReturnsAfterDrawingTheMenuWithItsTones) {
    SessionResult result = runMenu("<Esc>");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, MainKeyLine), 1);
    EXPECT_EQ(countText(result, "Counting"), 4);  // bold
    EXPECT_EQ(countText(result, "Problems"), 4);
    // One tone at 740, two at 920, three at 1100 and four at 1540: 1 + 2 + 3 + 4 = 10 tones. Later
    // tests use this 10 as the offset to a sub-menu's first tone.
    std::vector<int> expected = {740, 920, 920, 1100, 1100, 1100, 1540, 1540, 1540, 1540};
    EXPECT_EQ(tonesPlayed(result), expected);
}

TEST(MainMenu, SubMenusOpenAndEscReturnsToTheMainMenu) {
    struct Case {
        const char* key;
        const char* itemText;
        std::vector<int> subMenuTones;
        int multiplyColour;  // of the Multiply item's heavy "3"; 0 where the menu has none
    };
    const std::vector<Case> cases = {
        {"2", "Subtract", {1280, 1100, 920}, 58},
        {"3", "Tell Time", {1280, 1100, 920}, 0},
        {"4", "Multiply", {1280, 1100, 920}, 59},  // the word-problem menu in its own colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The first key opens the sub-menu, the first Esc goes back to the main menu and the
        // second Esc leaves it. With one Esc fewer the script would run out and the status would
        // not be 0.
        SessionResult result = runMenu(std::string(c.key) + " <Esc> <Esc>");
        ASSERT_EQ(result.status, 0);
        // Four text events for one item, since bold lettering repeats the text once per stroke.
        EXPECT_EQ(countText(result, c.itemText), 4);
        EXPECT_EQ(countText(result, SubKeyLine), 1);
        EXPECT_EQ(countText(result, MainKeyLine), 2);  // drawn again after Esc
        if (c.multiplyColour != 0) {
            // The heavy "3" at (maxX / 2, maxY / 10 x 7), four strokes.
            int drawn = 0;
            for (const auto& e : eventsOf(result, "text")) {
                // On VGA 639 / 2 = 319 and 479 / 10 x 7 = 47 x 7 = 329. The main menu has a "3" at
                // the same height but at x 182, so the position keeps the two apart.
                if (e.text.at("s") == "3" && e.number.at("x") == 319 && e.number.at("y") == 329) {
                    ++drawn;
                    EXPECT_EQ(e.number.at("colour"), c.multiplyColour);
                }
            }
            // Without this the colour check would pass unnoticed if no text matched the position.
            EXPECT_GT(drawn, 0);
        }
        std::vector<int> all = tonesPlayed(result);
        // Ten tones for the main menu, three for the sub-menu and ten more when the main menu is
        // drawn again. The size must be asserted first, because the next line reads up to index
        // 12.
        ASSERT_EQ(all.size(), 10u + 3u + 10u);
        EXPECT_EQ(std::vector<int>(all.begin() + 10, all.begin() + 13), c.subMenuTones);
    }
}

TEST(MainMenu, KeysWithoutAnEntryAreIgnoredSilently) {
    // The run without the extra keys is the reference: an ignored key must leave tones, texts and
    // screen clears just as they are here.
    SessionResult plain = runMenu("<Esc>");
    // The digit 1 and the options key (p, Alt-F9) choose items; every other key is one without an entry.
    SessionResult mashed = runMenu("x 9 0 <F1> <Up> <Enter> <Space> <Backspace> <Esc>");
    ASSERT_EQ(mashed.status, 0);
    EXPECT_EQ(tonesPlayed(mashed), tonesPlayed(plain));
    EXPECT_EQ(textsDrawn(mashed), textsDrawn(plain));
    // An equal number of clears shows that no ignored key caused a redraw.
    EXPECT_EQ(eventsOf(mashed, "clear").size(), eventsOf(plain, "clear").size());
}

TEST(MainMenu, SubMenuKeysWithoutAnEntryAreIgnoredSilently) {
    for (const char* menu : {"2", "3", "4"}) {
        SCOPED_TRACE(menu);
        SessionResult plain = runMenu(std::string(menu) + " <Esc> <Esc>");
        // The digits 1 to 3 choose the items; every other key is one without an entry.
        SessionResult mashed = runMenu(std::string(menu) + " 0 5 9 q <F1> <Down> 4 <Enter> <Esc> <Esc>");
        ASSERT_EQ(mashed.status, 0);
        EXPECT_EQ(tonesPlayed(mashed), tonesPlayed(plain));
        EXPECT_EQ(textsDrawn(mashed), textsDrawn(plain));
    }
}

TEST(MainMenu, EveryKeyInTheOperationMenuStartsThePraiseAfresh) {
    SessionResult result = runSession("2 x <Esc> <Esc>", []() {
        resetProgramState();
        resetDrawingState();
        setupGraphics();
        // Set after the reset and to a value other than 0, so the 0 expected at the end has to
        // come from the menu run. This is why the test has its own session body instead of using
        // runMenu.
        state.praiseStep = 2;
        runMainMenu();
        return 0;
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(state.praiseStep, 0);
}

TEST(MainMenu, ScreensKeepTheirTextsInsideTheScreenOnEveryAdapter) {
    for (const char* adapter : {"vga", "ega", "cga", "hercules", "ega-mono", "ibm8514"}) {
        SCOPED_TRACE(adapter);
        // One session passes through all three sub-menus and draws the main menu four times, so a
        // single trace holds the texts of every menu screen.
        SessionResult result = runMenu("2 <Esc> 3 <Esc> 4 <Esc> <Esc>", adapter);
        ASSERT_EQ(result.status, 0);
        for (const auto& event : eventsOf(result, "text")) {
            EXPECT_GE(event.number.at("x"), 0) << event.raw;
            // The limits come from the captured frame, so they follow the resolution of the
            // adapter under test. The raw event is printed to identify the text that failed.
            EXPECT_LE(event.number.at("x"), result.frame.width - 1) << event.raw;
            EXPECT_GE(event.number.at("y"), 0) << event.raw;
            EXPECT_LE(event.number.at("y"), result.frame.height - 1) << event.raw;
        }
    }
}

namespace {

// The text events of one screen: from the last clear before the given occurrence of its key line up to
// that key line.
std::vector<TraceEvent> screenTexts(const SessionResult& result, const std::string& keyLine, int occurrence) {
    std::vector<TraceEvent> screen;
    int seen = 0;
    for (const TraceEvent& event : result.trace) {
        if (event.ev == "clear") {
            screen.clear();
        } else if (event.ev == "text") {
            screen.push_back(event);
            // The counter moves only when the text matches, because && stops at the first false
            // operand. With occurrence 2 the first match is passed over and the next clear empties
            // the list.
            if (event.text.at("s") == keyLine && ++seen == occurrence) {
                return screen;
            }
        }
    }
    // The key line was not drawn often enough; an empty list then makes the comparison in the
    // caller fail.
    return {};
}

// Gives the trace time in milliseconds at which the text was drawn for the given occurrence,
// counted from 1, or -1 if there were fewer.
long long firstTextTime(const SessionResult& result, const std::string& text, int occurrence = 1) {
    int seen = 0;
    for (const TraceEvent& event : eventsOf(result, "text")) {
        if (event.text.at("s") == text && ++seen == occurrence)
            return event.t;
    }
    return -1;
}

// A pause of 2 speed units (200 ms) waits for the third clock tick from now: 2 to 3 ticks of 1/18.2 s.
void expectShortPause(int64_t fromMs, int64_t toMs) {
    // Two ticks last 2000 / 18.2 = 109.9 ms and three last 164.8 ms; the bounds of 100 and 170
    // leave a little room for rounding on either side.
    EXPECT_GE(toMs - fromMs, 100);
    EXPECT_LE(toMs - fromMs, 170);
}

}  // namespace

TEST(MainMenuScreens, MainMenuTextsStandWhereTheLayoutPutsThem) {
    SessionResult result = runMenu("<Esc>");
    ASSERT_EQ(result.status, 0);
    // The clock's numerals follow from its centre and radius: "3" stands at x 79 + 60 = 139 and
    // "12" at y 299 - 60 = 239.
    expectPlacedTexts(screenTexts(result, MainKeyLine, 1),
                      {
                          {"1", 159, 130, 57, 8, 7},
                          {"Counting", 159, 53, 63, 6, 4},
                          {"2", 477, 156, 58, 8, 7},
                          {"+  =", 477, 53, 63, 8, 4},
                          {"-     x", 477, 130, 63, 8, 4},
                          {"3", 182, 329, 62, 8, 7},
                          {"< >", 177, 242, 63, 6, 4},
                          {"3", 139, 299, 59, 2, 1},  // the small clock about (79, 299), radius 60
                          {"12", 79, 239, 59, 2, 1},
                          {"4", 553, 285, 59, 8, 7},
                          {"Word       ", 477, 285, 63, 6, 4},
                          {"Problems", 477, 361, 63, 6, 4},
                          {MainKeyLine, 319, 466, 63, 3, 1, 1, 0},
                      });
}

TEST(MainMenuScreens, SubMenuTextsStandWhereTheLayoutPutsThem) {
    struct Case {
        const char* key;
        int frameColour;
    };
    // Keys 2 and 4 lead to the same layout, and the colour of the large numerals is the one
    // difference, so one list serves both. Key 3 has a layout of its own and is checked after the
    // loop.
    for (Case c : {Case{"2", 58}, Case{"4", 59}}) {
        SCOPED_TRACE(c.key);
        SessionResult result = runMenu(std::string(c.key) + " <Esc> <Esc>");
        ASSERT_EQ(result.status, 0);
        expectPlacedTexts(screenTexts(result, SubKeyLine, 1), {
                                                                  {"1", 106, 104, c.frameColour, 8, 7},
                                                                  {"+", 213, 156, 63, 8, 4},
                                                                  {"Add", 213, 65, 63, 4, 4},
                                                                  {"2", 403, 104, c.frameColour, 8, 7},
                                                                  {"-", 527, 156, 63, 8, 7},
                                                                  {"Subtract", 527, 65, 63, 4, 4},
                                                                  {"3", 319, 329, c.frameColour, 8, 7},
                                                                  {"x", 442, 319, 63, 8, 4},
                                                                  {"Multiply", 187, 329, 63, 4, 4},
                                                                  {SubKeyLine, 319, 466, 63, 3, 1, 1, 0},
                                                              });
    }
    SessionResult result = runMenu("3 <Esc> <Esc>");
    ASSERT_EQ(result.status, 0);
    // The "12" stands one radius above the clock's centre: 117 - 80 = 37.
    expectPlacedTexts(screenTexts(result, SubKeyLine, 1),
                      {
                          {"1", 106, 104, 62, 8, 7},
                          {"More or Less", 106, 182, 63, 4, 4},
                          {"< or >", 106, 39, 63, 4, 4},
                          {"2", 310, 65, 62, 8, 7},
                          {"12", 496, 37, 59, 3, 4},  // the clock about (496, 117), radius 80, bold numerals
                          {"Tell Time", 310, 182, 63, 4, 4},
                          {"3", 285, 329, 62, 8, 7},
                          {"Fractions", 442, 329, 63, 5, 4},
                          {SubKeyLine, 319, 466, 63, 3, 1, 1, 0},
                      });
}

TEST(MainMenuScreens, OnTwoHundredLinesEveryDivisionTruncatesFirst) {
    // maxY 199: maxY / 40 is 4, so maxY / 40 x 22 is 88 (not 109); maxY / 24 x 19 is 152 (not 157).
    SessionResult main = runMenu("2 <Esc> <Esc>", "cga");
    ASSERT_EQ(main.status, 0);
    // For "< >", 199 / 40 = 4 and 4 x 22 = 88; for "Problems", 199 / 24 = 8 and 8 x 19 = 152. On
    // VGA the same steps give 11 x 22 = 242 and 19 x 19 = 361, as in the full list above.
    // Reordering the layout's arithmetic would move these texts.
    expectPlacedTexts(screenTexts(main, MainKeyLine, 1),
                      {
                          {"1", 159, 50, 57, 8, 7},
                          {"Counting", 159, 22, 15, 6, 4},
                          {"< >", 177, 88, 15, 6, 4},
                          {"4", 553, 120, 59, 8, 7},
                          {"Problems", 477, 152, 15, 6, 4},
                          {MainKeyLine, 319, 194, 15, 3, 1, 1, 0},
                      },
                      9, 6);
    // "Multiply" stands at 199 / 10 x 7 = 19 x 7 = 133, where multiplying first would give 139.
    expectPlacedTexts(screenTexts(main, SubKeyLine, 1),
                      {
                          {"+", 213, 60, 15, 8, 4},
                          {"x", 442, 116, 15, 8, 4},
                          {"Multiply", 187, 133, 15, 4, 4},
                      },
                      9, 6);
}

TEST(MainMenuScreens, FramesFillTheirQuartersOfTheScreen) {
    // VGA: H = 479 - 47 = 432; frames are solid in their colour with an empty panel 8, 6, 10 and 8
    // pixels inside the edges.
    struct Probe {
        int x;
        int y;
        int colour;  // as shown: the low four bits
    };
    struct Case {
        const char* keys;
        std::vector<Probe> probes;
    };
    // Masking with 15 turns the drawing colour into the one found in the frame, for example 57 &
    // 15 = 9 and 58 & 15 = 10. Probes for 0 lie just outside a frame, and the coloured ones just
    // inside its edges, so a frame shifted by a few pixels is caught.
    const std::vector<Case> cases = {
        {"<Esc>",
         {
             {3, 100, 57 & 15},
             {100, 3, 57 & 15},
             {100, 192, 57 & 15},
             {100, 200, 0},  // (0, 0, 325, 195)
             {636, 100, 58 & 15},
             {600, 18, 0},
             {600, 24, 58 & 15},
             {600, 213, 58 & 15},  // (313, 21, 639, 216)
             {3, 300, 62 & 15},
             {100, 218, 62 & 15},
             {100, 408, 62 & 15},
             {100, 415, 0},  // (0, 216, 325, 411)
             {600, 226, 0},
             {600, 240, 59 & 15},
             {636, 400, 59 & 15},
             {600, 430, 59 & 15},  // (313, 237, 639, 432)
         }},
        {"2 <Esc> <Esc>",
         {
             {3, 100, 58 & 15},
             {100, 234, 58 & 15},
             {100, 240, 0},
             {309, 100, 58 & 15},
             {318, 100, 0},
             {636, 100, 58 & 15},
             {329, 100, 58 & 15},  // (325, 0, 639, 237)
             {300, 250, 0},
             {300, 262, 58 & 15},
             {82, 350, 58 & 15},
             {75, 350, 0},  // (79, 259, 553, 429)
             {300, 426, 58 & 15},
             {300, 433, 0},
             {549, 350, 58 & 15},
             {556, 350, 0},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The frame of the first screen drawn is probed: stop the run at the first key of the screen.
        std::string keys = c.keys;
        // Keeps the keys before the first space: "2 <Esc> <Esc>" becomes "2", which stops in the
        // sub-menu. For the main menu no key is sent at all. With the full script the frame would
        // end up showing a later screen.
        std::string untilScreen = keys == "<Esc>" ? "" : keys.substr(0, keys.find(' '));
        SessionResult result = runMenu(untilScreen);
        // Status 3 confirms that the menu was still waiting for a key when the script ran out, so
        // the frame holds the finished screen.
        EXPECT_EQ(result.status, 3);
        for (const Probe& probe : c.probes) {
            // A rectangle with both corners on one point covers a single pixel, so the count is 1
            // if the colour fits and 0 if not.
            EXPECT_EQ(countPixels(result.frame, probe.x, probe.y, probe.x, probe.y, probe.colour), 1)
                << "(" << probe.x << ", " << probe.y << ")";
        }
    }
}

TEST(MainMenuScreens, TonesAndPausesInOrder) {
    struct Case {
        const char* keys;
        const char* keyLine;
        int occurrence;
        std::vector<int> tones;
        // Whether the screen waits a short pause between its last tone and the key line, as the
        // main menu does, or draws the key line at once.
        bool pauseAfterLast;
    };
    const std::vector<Case> cases = {
        {"<Esc>", MainKeyLine, 1, {740, 920, 920, 1100, 1100, 1100, 1540, 1540, 1540, 1540}, true},
        {"2 <Esc> <Esc>", SubKeyLine, 1, {1280, 1100, 920}, false},
        {"3 <Esc> <Esc>", SubKeyLine, 1, {1280, 1100, 920}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SessionResult result = runMenu(c.keys);
        ASSERT_EQ(result.status, 0);
        std::vector<Tone> spans = toneSpans(result);
        // The screen's tones end at its key line; the main menu's come first.
        long long keyLineMs = firstTextTime(result, c.keyLine, c.occurrence);
        // Compares pointers, not characters. This works because the cases hold the constants
        // themselves; a case with the same text written out again could take the wrong branch.
        // Sub-menu tones come after the main menu's ten.
        size_t skip = c.keyLine == MainKeyLine ? 0 : 10;
        // Must stop the test on failure, since the loop and the lookup of the last tone index
        // spans without further checks.
        ASSERT_GE(spans.size(), skip + c.tones.size());
        for (size_t i = 0; i < c.tones.size(); ++i) {
            const Tone& tone = spans[skip + i];
            SCOPED_TRACE(i);
            EXPECT_EQ(tone.hertz, c.tones[i]);
            EXPECT_EQ(tone.endMs - tone.startMs, 80);
            // The last tone has no successor on this screen, and what follows it differs by menu,
            // so it is checked after the loop.
            if (i + 1 < c.tones.size())
                expectShortPause(tone.endMs, spans[skip + i + 1].startMs);
        }
        const Tone& last = spans[skip + c.tones.size() - 1];
        if (c.pauseAfterLast) {
            expectShortPause(last.endMs, keyLineMs);
        } else {
            // Trace times are equal to the millisecond when nothing waits between the tone's end
            // and the key line.
            EXPECT_EQ(keyLineMs, last.endMs);
        }
    }
}

TEST(MainMenuScreens, ThePieShowsAsManyQuartersAsTheClockShowsQuarterTurns) {
    // The small clock about (79, 299) with its hour hand (30 pixels) at 3, 6 or 9 o'clock; the pie about
    // (255, 329), radius 40, shaded from 3 o'clock counter-clockwise, one quarter per quarter turn.
    const int hourAngles[3] = {0, 270, 180};
    // The middle of each quarter, in the order in which the pie is filled.
    const int quarterAngles[4] = {45, 135, 225, 315};
    bool seen[3] = {false, false, false};
    // The hour shown varies with the session's start second. Twelve seconds in a row must bring up
    // all three hours, which the last check of the test confirms.
    for (long long start = 1767225600; start < 1767225600 + 12; ++start) {
        testing_support::SessionOptions options;
        options.startTime = start;
        SessionResult result = runSession(
            "",
            []() {
                resetProgramState();
                resetDrawingState();
                setupGraphics();
                // Draws the screen directly instead of entering the key loop, so an empty script
                // still ends with status 0.
                drawMainMenu();
                return 0;
            },
            options);
        ASSERT_EQ(result.status, 0);
        int shaded = 0;
        for (int q = 0; q < 4; ++q) {
            double a = quarterAngles[q] * 3.14159265358979 / 180.0;
            // A point 22 pixels from the centre, well inside the radius of 40. For 45 degrees the
            // offset is 22 x 0.707, rounded to 16, giving (271, 313); the sine is subtracted
            // because y grows downwards.
            int x = 255 + static_cast<int>(std::lround(22 * std::cos(a)));
            int y = 329 - static_cast<int>(std::lround(22 * std::sin(a)));
            // One pixel of colour 15 in a 7 by 7 square is enough to count the quarter as shaded.
            // The square stays clear of the pie's rim and of the lines between quarters.
            if (countPixels(result.frame, x - 3, y - 3, x + 3, y + 3, 15) > 0) {
                // If quarter 0 were empty and quarter 1 shaded, q would be 1 while shaded is still
                // 0, so a gap fails here.
                EXPECT_EQ(q, shaded) << "the shaded quarters follow on from 3 o'clock";
                ++shaded;
            }
        }
        // The range 1 to 3 is asserted before shaded - 1 is used as an index into seen.
        ASSERT_GE(shaded, 1);
        ASSERT_LE(shaded, 3);
        seen[shaded - 1] = true;
        for (int h = 0; h < 3; ++h) {
            double a = hourAngles[h] * 3.14159265358979 / 180.0;
            // Looks 20 pixels along the 30-pixel hand, away from both centre and tip. At 6 o'clock
            // that is (79, 319).
            int x = 79 + static_cast<int>(std::lround(20 * std::cos(a)));
            int y = 299 - static_cast<int>(std::lround(20 * std::sin(a)));
            bool lit = countPixels(result.frame, x - 1, y - 1, x + 1, y + 1, 60 & 15) > 0;
            // Demands a lit hand at the matching hour and none at the other two, so a hand in the
            // wrong place fails twice.
            EXPECT_EQ(lit, h == shaded - 1) << "hour hand at " << (h + 1) * 3 << ", pie " << shaded;
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(MainMenuScreens, StateLeftBehind) {
    // Each screen stores its layout height in unitY; the sub-menus end centred both ways, the main menu
    // with its key line's baseline justification, and the main loop sets unitX to half the width.
    struct Case {
        const char* keys;
        int vj;
    };
    // None of the scripts ends with Esc, so each run stops while its menu waits and the globals
    // still hold what that screen left.
    for (Case c : {Case{"", 0}, Case{"2", 1}, Case{"3", 1}}) {
        SCOPED_TRACE(c.keys);
        SessionResult result = runMenu(c.keys);
        EXPECT_EQ(result.status, 3);
        // The layout height on VGA, 479 - 47 = 432, leaves the bottom strip for the key line.
        EXPECT_EQ(drawing.unitY, 432);
        EXPECT_EQ(drawing.unitX, 319);
        const pc::GraphicsState& g = pc::machine().graphics;
        EXPECT_EQ(g.justifyH, pc::CenterText);
        // 0 for the main menu and 1 for the sub-menus; code that draws text next inherits this
        // setting unless it sets its own.
        EXPECT_EQ(g.justifyV, c.vj);
        EXPECT_EQ(g.colour, 63);
    }
}
