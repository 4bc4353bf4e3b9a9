// The main menu and its second-level menus: screens, tones and key handling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/main_menu.h"
#include "core/program_state.h"
#include "core/startup.h"
#include "support/session.h"

using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::textsDrawn;

namespace {

// Plays scripted keys into the main menu and checks what the recorded session holds: texts drawn,
// tones sounded and screens cleared. Each test hands its script to runMenu, or to runSession
// directly when counters must be preset; inside the session the state is reset, graphics are set
// up and the menu runs until the last Esc. The helpers below reduce the event record to counts and
// lists that compare easily. The global state is still readable after a session, but the next one
// resets it, so checks on it must come first.
SessionResult runMenu(const std::string& keys, const char* adapter = "vga") {
    testing_support::SessionOptions options;
    options.adapter = adapter;
    return runSession(
        keys,
        []() {
            resetProgramState();
            setupGraphics();
            runMainMenu();
            return 0;
        },
        options);
}

// Matches whole strings, not fragments. Bold text is drawn in four strokes, so one bold item
// counts as 4 and a plain line as 1.
int countText(const SessionResult& result, const std::string& text) {
    std::vector<std::string> texts = textsDrawn(result);
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// Keeps the recorded order, so comparing two lists checks sequence and repeats as well as pitch.
std::vector<long long> tones(const SessionResult& result) {
    std::vector<long long> hertz;
    for (const auto& event : eventsOf(result, "sound")) {
        hertz.push_back(event.number.at("hz"));
    }
    return hertz;
}

// Compared whole with the drawn texts, so the leading blanks and the runs of spaces matter.
const char* const MainKeyLine = "  Press 1, 2, 3, or 4   ( Esc = Exit    ALT-F9 = Options, Help )";
const char* const SubKeyLine = "Press 1, 2, or 3    ( Esc = Exit )";

}  // namespace

TEST(MainMenu, EscReturnsAfterDrawingTheMenuWithItsTones) {
    SessionResult result = runMenu("<Esc>");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, MainKeyLine), 1);
    EXPECT_EQ(countText(result, "Counting"), 4);  // bold
    EXPECT_EQ(countText(result, "Problems"), 4);
    // Ten tones: 740 once, 920 twice, 1100 three times, 1540 four times. The sub-menu test counts
    // on this length.
    std::vector<long long> expected = {740, 920, 920, 1100, 1100, 1100, 1540, 1540, 1540, 1540};
    EXPECT_EQ(tones(result), expected);
}

TEST(MainMenu, SubMenusOpenAndEscReturnsToTheMainMenu) {
    struct Case {
        const char* key;
        const char* itemText;
        std::vector<long long> subMenuTones;
        int wordProblemMenu;
    };
    const std::vector<Case> cases = {
        {"2", "Subtract", {1280, 1100, 920}, 0},
        {"3", "Tell Time", {1280, 1100, 920}, 0},
        {"4", "Multiply", {1280, 1100, 920}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The first Esc leaves the sub-menu, the second leaves the redrawn main menu and so ends
        // the run.
        SessionResult result = runMenu(std::string(c.key) + " <Esc> <Esc>");
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(countText(result, c.itemText), 4);
        EXPECT_EQ(countText(result, SubKeyLine), 1);
        EXPECT_EQ(countText(result, MainKeyLine), 2);  // drawn again after Esc
        EXPECT_EQ(state.wordProblemMenu, c.wordProblemMenu);
        std::vector<long long> all = tones(result);
        // Main menu 10, sub-menu 3, main menu again 10, which puts the sub-menu's tones at indexes
        // 10 to 12. The assertion stops the test before those iterators could reach past the end.
        ASSERT_EQ(all.size(), 10u + 3u + 10u);
        EXPECT_EQ(std::vector<long long>(all.begin() + 10, all.begin() + 13), c.subMenuTones);
    }
}

TEST(MainMenu, KeysWithoutAnEntryAreIgnoredSilently) {
    // A run without stray keys is the yardstick: equal tones, texts and clears mean the extra keys
    // caused no output at all.
    SessionResult plain = runMenu("<Esc>");
    SessionResult mashed = runMenu("1 p <Alt-F9> x 9 0 <F1> <Up> <Enter> <Space> <Backspace> <Esc>");
    ASSERT_EQ(mashed.status, 0);
    EXPECT_EQ(tones(mashed), tones(plain));
    EXPECT_EQ(textsDrawn(mashed), textsDrawn(plain));
    EXPECT_EQ(eventsOf(mashed, "clear").size(), eventsOf(plain, "clear").size());
}

TEST(MainMenu, SubMenuKeysWithoutAnEntryAreIgnoredSilently) {
    for (const char* menu : {"2", "3", "4"}) {
        SCOPED_TRACE(menu);
        SessionResult plain = runMenu(std::string(menu) + " <Esc> <Esc>");
        // 2, 3 and 4 open menus from the main menu, so this also shows that the sub-menu does not
        // pass its keys on to it.
        SessionResult mashed = runMenu(std::string(menu) + " 1 2 3 q <F1> <Down> 4 <Esc> <Esc>");
        ASSERT_EQ(mashed.status, 0);
        EXPECT_EQ(tones(mashed), tones(plain));
        EXPECT_EQ(textsDrawn(mashed), textsDrawn(plain));
    }
}

TEST(MainMenu, EveryKeyInASubMenuStartsTheCountersAfresh) {
    SessionResult result = runSession("2 x <Esc> <Esc>", []() {
        resetProgramState();
        setupGraphics();
        // Set after resetProgramState, so the zeros checked below must come from the menu run and
        // not from the reset.
        state.setCorrect = 3;
        state.praiseStep = 2;
        runMainMenu();
        return 0;
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(state.setCorrect, 0);
    EXPECT_EQ(state.praiseStep, 0);
}

TEST(MainMenu, ScreensKeepTheirTextsInsideTheScreenOnEveryAdapter) {
    for (const char* adapter : {"vga", "ega", "cga", "hercules", "ega-mono", "ibm8514"}) {
        SCOPED_TRACE(adapter);
        SessionResult result = runMenu("2 <Esc> 3 <Esc> 4 <Esc> <Esc>", adapter);
        ASSERT_EQ(result.status, 0);
        // The limits come from the frame of the same run, so each adapter is held to its own
        // resolution.
        for (const auto& event : eventsOf(result, "text")) {
            EXPECT_GE(event.number.at("x"), 0) << event.raw;
            EXPECT_LE(event.number.at("x"), result.frame.width - 1) << event.raw;
            EXPECT_GE(event.number.at("y"), 0) << event.raw;
            EXPECT_LE(event.number.at("y"), result.frame.height - 1) << event.raw;
        }
    }
}
