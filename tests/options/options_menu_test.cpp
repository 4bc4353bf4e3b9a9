// The options menu on colour and other adapters, what each key does, and the sound and colour switches
// with their effect on the screens that follow.
#include "options/options_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/praise_burst.h"
#include "model/program_state.h"
#include "options_fixture.h"
#include "program/main_menu.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"
#include "toolkit/sounds.h"

using options_test::runOptions;
using testing_support::countPixels;
using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::PlacedText;
using testing_support::SessionResult;
using testing_support::textRow;
using testing_support::TraceEvent;

namespace {

constexpr const char* ChooseLine = "(Choose a number or <Esc>)";

SessionResult runMenu(const std::string& keys, const char* adapter = "vga") {
    return runOptions(keys, runOptionsMenu, adapter);
}

std::vector<TraceEvent> textsOf(const SessionResult& result) {
    return eventsOf(result, "text");
}

bool onTextScreen(const SessionResult& result, const std::string& text) {
    for (const TraceEvent& e : eventsOf(result, "console")) {
        if (e.text.at("s").find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The switches between graphics and the text screen after the start-up's own switch to graphics.
std::vector<std::string> modeSwitches(const SessionResult& result) {
    std::vector<std::string> switches;
    for (const TraceEvent& e : eventsOf(result, "mode")) switches.push_back(e.text.at("to"));
    if (!switches.empty() && switches.front() == "graphics")
        switches.erase(switches.begin());
    return switches;
}

TEST(OptionsMenu, SixEntriesOnAColourAdapterFiveOnTheOthers) {
    // VGA: maxX 639, maxY 479, unitY 39; the entries at x = maxX / 7.
    expectPlacedTexts(textsOf(runMenu("<Esc>")),
                      {
                          {"1) Activity Graph", 91, 78, 63, 4, 1, 0, 1},
                          {"2) Change Word Problem Names", 91, 136, 63, 4, 1, 0, 1},
                          {"3) Delete Student Names", 91, 195, 63, 4, 1, 0, 1},
                          {"4) Sound On/Off", 91, 253, 63, 4, 1, 0, 1},
                          {"5) Color/Mono Switch", 91, 312, 63, 4, 1, 0, 1},
                          {"6) Instructions", 91, 370, 63, 4, 1, 0, 1},
                          {ChooseLine, 319, 455, 63, 3, 1, 1, 1},
                      });
    // Hercules: maxX 719, maxY 347, unitY 28, numerators 10 and 10, colour 1.
    const SessionResult hercules = runMenu("<Esc>", "hercules");
    expectPlacedTexts(textsOf(hercules),
                      {
                          {"1) Activity Graph", 102, 56, 1, 4, 1, 0, 1},
                          {"4) Sound On/Off", 102, 182, 1, 4, 1, 0, 1},
                          {"5) Instructions", 102, 224, 1, 4, 1, 0, 1},
                          {ChooseLine, 359, 327, 1, 3, 1, 1, 1},
                      },
                      10, 10);
    EXPECT_EQ(countText(hercules, "5) Color/Mono Switch"), 0);
    EXPECT_EQ(countText(hercules, "6) Instructions"), 0);
    // CGA: 640 x 200, unitY 16, numerators 9 and 6.
    const SessionResult cga = runMenu("<Esc>", "cga");
    expectPlacedTexts(textsOf(cga),
                      {
                          {"3) Delete Student Names", 91, 80, 15, 4, 1, 0, 1},
                          {"5) Instructions", 91, 128, 15, 4, 1, 0, 1},
                          {ChooseLine, 319, 187, 15, 3, 1, 1, 1},
                      },
                      9, 6);
    EXPECT_EQ(countText(cga, "6) Instructions"), 0);
    EXPECT_EQ(countText(runMenu("<Esc>", "ega-mono"), "5) Instructions"), 1);
}

TEST(OptionsMenu, FiveIsTheColourSwitchOnColourAdaptersAndTheInstructionsElsewhere) {
    const SessionResult vga = runMenu("5 <Esc>");
    EXPECT_EQ(vga.status, 0);
    EXPECT_EQ(countText(vga, "Video is set to:"), 1);
    EXPECT_FALSE(onTextScreen(vga, "INSTRUCTIONS FOR PARENTS AND TEACHERS"));

    for (const char* adapter : {"hercules", "cga", "ega-mono"}) {
        SCOPED_TRACE(adapter);
        const SessionResult result = runMenu("5 <Esc>", adapter);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(countText(result, "Video is set to:"), 0);
        EXPECT_TRUE(onTextScreen(result, "INSTRUCTIONS FOR PARENTS AND TEACHERS"));
        // Back in the graphics mode it came from.
        EXPECT_EQ(modeSwitches(result), (std::vector<std::string>{"text", "graphics"}));
        EXPECT_FALSE(result.textMode);
    }
}

TEST(OptionsMenu, SixIsTheInstructionsOnColourAdaptersAndNothingElsewhere) {
    const SessionResult vga = runMenu("6 <Esc>");
    EXPECT_TRUE(onTextScreen(vga, "INSTRUCTIONS FOR PARENTS AND TEACHERS"));
    EXPECT_FALSE(vga.textMode);
    EXPECT_EQ(vga.status, 0);

    // On Hercules 6 runs nothing: the menu returns after that one key, the Esc is left unread.
    const SessionResult hercules = runMenu("6 <Esc>", "hercules");
    EXPECT_EQ(hercules.status, 0);
    EXPECT_TRUE(modeSwitches(hercules).empty());
    EXPECT_EQ(eventsOf(hercules, "key").size(), 1u);
    EXPECT_EQ(textsOf(hercules).back().text.at("s"), ChooseLine);
}

TEST(OptionsMenu, EveryKeyOutsideTheMenuReturnsAtOnceHavingDoneNothing) {
    for (const char* key : {"7", "0", "x", "<F1>", "<Space>", "<Enter>", "<Esc>"}) {
        SCOPED_TRACE(key);
        int16_t soundBefore = 0;
        const SessionResult result = runOptions(std::string(key) + " <Esc>", [&] {
            soundBefore = state.soundOn;
            runOptionsMenu();
        });
        EXPECT_EQ(result.status, 0);
        // One key read (an extended key's 0 is that key), nothing drawn after the menu, nothing sounded.
        EXPECT_EQ(eventsOf(result, "key").size(), 1u);
        EXPECT_EQ(textsOf(result).back().text.at("s"), ChooseLine);
        EXPECT_TRUE(testing_support::tonesPlayed(result).empty());
        EXPECT_EQ(state.soundOn, soundBefore);
    }
}

TEST(OptionsMenu, PAndAltF9OpenItFromTheMainMenu) {
    const SessionResult result = runOptions("p <Esc> <Alt-F9> <Esc> <Esc>", runMainMenu);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, ChooseLine), 2);
    // The main menu: at the start and again after each visit.
    EXPECT_EQ(countText(result, "  Press 1, 2, 3, or 4   ( Esc = Exit    ALT-F9 = Options, Help )"), 3);
}

// The four texts of a switch: the state word drawn bold (4 strokes) as each is drawn or erased.
std::vector<std::pair<std::string, int>> stateWords(const SessionResult& result) {
    std::vector<std::pair<std::string, int>> words;
    const std::vector<TraceEvent> texts = textsOf(result);
    for (size_t i = 0; i < texts.size(); i += 1) {
        const std::string& s = texts[i].text.at("s");
        if (s != "ON" && s != "OFF" && s != "Color" && s != "MONO")
            continue;
        words.push_back({s, static_cast<int>(texts[i].number.at("colour"))});
        i += 3;  // the other strokes of the bold word
    }
    return words;
}

TEST(SoundSwitch, AnyKeySwitchesTwiceIsBackAndEscLeaves) {
    const SessionResult once = runOptions("x <Esc>", runSoundSwitch);
    EXPECT_EQ(state.soundOn, 0);
    expectPlacedTexts(textsOf(once), {
                                         {"Sound is:", 319, 159, 63, 4, 1, 1, 1},
                                         {"ON", 319, 239, 60, 5, 4, 1, 1},
                                         {"(Space-bar to switch, ESC to exit)", 319, 329, 63, 3, 1, 1, 1},
                                         {"ON", 319, 239, 0, 5, 4, 1, 1},
                                         {"OFF", 319, 239, 63, 5, 4, 1, 1},
                                     });
    const SessionResult twice = runOptions("<Space> 7 <Esc>", runSoundSwitch);
    EXPECT_EQ(state.soundOn, 1);
    EXPECT_EQ(stateWords(twice), (std::vector<std::pair<std::string, int>>{
                                     {"ON", 60}, {"ON", 0}, {"OFF", 63}, {"OFF", 0}, {"ON", 60}}));
    // Opened with sound off, it shows OFF in 63 and the first key turns it on.
    const SessionResult fromOff =
        runOptions("<Enter> <Esc>", runSoundSwitch, "vga", [] { state.soundOn = 0; });
    EXPECT_EQ(state.soundOn, 1);
    EXPECT_EQ(stateWords(fromOff),
              (std::vector<std::pair<std::string, int>>{{"OFF", 63}, {"OFF", 0}, {"ON", 60}}));
}

TEST(Switches, EscLeavesTheLastWordsColourForTheNextScreen) {
    // After ON the colour stays 60, after OFF 63, after Color 59; a switch left at once keeps what
    // its screen last set.
    struct Case {
        const char* keys;
        void (*run)();
        int colour;
    };
    const Case cases[] = {
        {"x x <Esc>", runSoundSwitch, 60},
        {"x <Esc>", runSoundSwitch, 63},
        {"x x <Esc>", runColourSwitch, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        int colourAfter = -1;
        runOptions(c.keys, [&] {
            c.run();
            colourAfter = pc::getcolor();
        });
        EXPECT_EQ(colourAfter, c.colour);
    }
}

TEST(SoundSwitch, WithSoundOffBeepsAreSilentAndTakeNoTimeWhilePausesAndTunesKeepTheirs) {
    int64_t beepMs = -1;
    int64_t pauseMs = -1;
    int64_t tuneMs = -1;
    uint8_t before[RecordsImageBytes];
    uint8_t after[RecordsImageBytes];
    const SessionResult result = runOptions("x <Esc>", [&] {
        encodeRecords(state.records, before);
        runSoundSwitch();
        encodeRecords(state.records, after);
        pc::nosound();
        const long start = pc::clock();
        auto elapsedMs = [&] { return static_cast<int64_t>((pc::clock() - start) * 1000 / 18.2); };
        beep(880, 500);
        beepMs = elapsedMs();
        pauseUnits(5);
        pauseMs = elapsedMs() - beepMs;
        playTune(WelcomeTune);
        tuneMs = elapsedMs() - beepMs - pauseMs;
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(beepMs, 0);
    EXPECT_GE(pauseMs, 400);
    EXPECT_GE(tuneMs, 2000);
    EXPECT_TRUE(testing_support::tonesPlayed(result).empty());
    // The switch is the run's, not the student's: the records are as they were.
    EXPECT_EQ(std::vector<uint8_t>(before, before + RecordsImageBytes),
              std::vector<uint8_t>(after, after + RecordsImageBytes));
}

// Pixels of colour c in the border of the main menu's first frame (the 5 rows under its outline).
int firstFrameBorder(const SessionResult& result, int colour) {
    return countPixels(result.frame, 10, 1, 300, 5, colour);
}

TEST(ColourSwitch, MonochromeDrawsHatchedFramesAndPraiseInTheForegroundUntilSwitchedBack) {
    const SessionResult mono = runOptions("<Space> <Esc> <Esc>", [] {
        runColourSwitch();
        runMainMenu();
    });
    EXPECT_EQ(drawing.colourMode, 0);
    EXPECT_EQ(drawing.foregroundColour, 63);
    EXPECT_EQ(stateWords(mono),
              (std::vector<std::pair<std::string, int>>{{"Color", 59}, {"Color", 0}, {"MONO", 63}}));
    // The frame is hatched in the foreground colour (63 shows as 15), not solid light blue.
    const int area = 291 * 5;
    EXPECT_EQ(firstFrameBorder(mono, 9), 0);
    EXPECT_GT(firstFrameBorder(mono, 15), 0);
    EXPECT_LT(firstFrameBorder(mono, 15), area);
    // The menu's big digits come out in the foreground colour.
    for (const TraceEvent& e : textsOf(mono)) {
        if (e.text.at("s") == "1" || e.text.at("s") == "4") {
            EXPECT_EQ(e.number.at("colour"), 63) << e.raw;
        }
    }

    // Praise after the switch: every stroke in the foreground colour or erasing in 0.
    const SessionResult praise = runOptions("<Space> <Esc>", [] {
        runColourSwitch();
        praiseBurst(drawing.maxX / 4, drawing.maxY / 2, 5, 1);
    });
    bool drawn = false;
    for (const TraceEvent& e : textsOf(praise)) {
        if (e.text.at("s") == "Video is set to:" || e.text.at("s") == "Color" || e.text.at("s") == "MONO" ||
            e.text.at("s").rfind("(Space-bar", 0) == 0)
            continue;
        drawn = true;
        EXPECT_TRUE(e.number.at("colour") == 63 || e.number.at("colour") == 0) << e.raw;
    }
    EXPECT_TRUE(drawn);

    const SessionResult back = runOptions("<Space> <Space> <Esc> <Esc>", [] {
        runColourSwitch();
        runMainMenu();
    });
    EXPECT_EQ(drawing.colourMode, 1);
    EXPECT_EQ(stateWords(back), (std::vector<std::pair<std::string, int>>{
                                    {"Color", 59}, {"Color", 0}, {"MONO", 63}, {"MONO", 0}, {"Color", 59}}));
    EXPECT_EQ(firstFrameBorder(back, 9), 291 * 5);
}

TEST(ColourSwitch, TheSwitchToMonochromeTakesTheAdaptersStartUpForeground) {
    // Opened in colour with another foreground in force, the switch sets the EGA's start-up 63 again.
    runOptions("x <Esc>", runColourSwitch, "ega", [] { drawing.foregroundColour = 7; });
    EXPECT_EQ(drawing.colourMode, 0);
    EXPECT_EQ(drawing.foregroundColour, 63);
    // Opened in monochrome it shows MONO and the first key turns colour on, the foreground kept.
    const SessionResult fromMono =
        runOptions("x <Esc>", runColourSwitch, "vga", [] { drawing.colourMode = 0; });
    EXPECT_EQ(drawing.colourMode, 1);
    EXPECT_EQ(stateWords(fromMono),
              (std::vector<std::pair<std::string, int>>{{"MONO", 63}, {"MONO", 0}, {"Color", 59}}));
}

}  // namespace
