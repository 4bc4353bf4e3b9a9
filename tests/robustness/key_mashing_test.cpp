// Children mash keys: the whole program, from start-up to the goodbye banner, driven by seeded
// pseudo-random key scripts on every adapter. Every run must end (by itself, or when its script runs
// out), within a bounded virtual time, and leave a complete records file: the one it started with, or
// exactly the records that were in memory at the last save.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "program/startup.h"
#include "robustness_records.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

namespace {

using robustness::Bytes;

// Q and q leave the times-table stepper.
constexpr const char* NamedKeys[] = {"<Esc>", "<Enter>", "<Backspace>", "<Space>", "<Tab>", "Q", "q"};
constexpr const char* ExtendedKeys[] = {
    "<F1>",   "<F2>",  "<F3>",   "<F4>",   "<F5>",   "<F6>",   "<F7>",
    "<F8>",   "<F9>",  "<F10>",  "<Up>",   "<Down>", "<Left>", "<Right>",
    "<Home>", "<End>", "<PgUp>", "<PgDn>", "<Ins>",  "<Del>",  "<Alt-F9>",
};
constexpr const char* Answers[] = {"y", "Y", "n", "N"};

// A key script and the number of key-buffer entries it delivers.
struct Script {
    std::string text;
    int keys = 0;
};

// Raw bytes are dealt from a shuffled deck of all 256 codes, so a run that asks for many of them
// sends every code before any repeats.
struct RawDeck {
    std::array<int, 256> codes{};
    size_t next = 256;

    int draw(std::mt19937& rng) {
        if (next == codes.size()) {
            std::iota(codes.begin(), codes.end(), 0);
            std::shuffle(codes.begin(), codes.end(), rng);
            next = 0;
        }
        return codes[next++];
    }
};

enum class Burst {
    Digits,
    Letters,
    Named,
    Extended,
    Raw,
    Answers,
    Repeat,
    Mixed,
    Stay,
    TimeAndFractions,
    Count
};

std::string pick(std::mt19937& rng, int lo, int hi) {
    return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng));
}

template <size_t N>
std::string pickFrom(std::mt19937& rng, const char* const (&table)[N]) {
    return table[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

std::string randomKey(std::mt19937& rng, Burst kind, RawDeck& deck) {
    switch (kind) {
        case Burst::Digits:
            return pick(rng, 0, 9);
        case Burst::Letters: {
            const int letter = std::uniform_int_distribution<int>(0, 51)(rng);
            return std::string(1, static_cast<char>(letter < 26 ? 'a' + letter : 'A' + letter - 26));
        }
        case Burst::Named:
            return pickFrom(rng, NamedKeys);
        case Burst::Extended:
            return pickFrom(rng, ExtendedKeys);
        case Burst::Raw:
            return "<code " + std::to_string(deck.draw(rng)) + ">";
        case Burst::Answers:
            return pickFrom(rng, Answers);
        default: {
            const auto any = static_cast<Burst>(std::uniform_int_distribution<int>(0, 5)(rng));
            return randomKey(rng, any, deck);
        }
    }
}

// Bursts of one kind of key, some long runs of one key, and now and then the keys that move through
// the program (menu digits, Esc, answers) so that runs reach the menus and the exit question.
Script makeScript(unsigned seed, int burstCount) {
    std::mt19937 rng(seed);
    RawDeck deck;
    Script script;
    std::ostringstream out;
    int onLine = 0;
    auto emit = [&](const std::string& token) {
        out << token;
        ++script.keys;
        if (++onLine == 16) {
            out << '\n';
            onLine = 0;
        } else {
            out << ' ';
        }
    };
    // The options bursts come from a generator of their own, so the other bursts stay as they are.
    std::mt19937 optionsRng(seed ^ 0x9e3779b9u);
    for (int burst = 0; burst < burstCount; ++burst) {
        if (burst % 6 == 5) {
            // Into the options (p is a plain key), one of the six entries, and the keys of the screens
            // behind them: arrows and Enter on the graph, digits and Enter in the lists, Esc out.
            emit("p");
            emit(pick(optionsRng, 1, 6));
            const int length = std::uniform_int_distribution<int>(1, 16)(optionsRng);
            for (int i = 0; i < length; ++i) {
                const int choice = std::uniform_int_distribution<int>(0, 5)(optionsRng);
                emit(choice == 0   ? std::string("<Up>")
                     : choice == 1 ? std::string("<Down>")
                     : choice == 2 ? std::string("<Enter>")
                     : choice == 3
                         ? std::string("<Esc>")
                         : randomKey(optionsRng, choice == 4 ? Burst::Digits : Burst::Letters, deck));
            }
        }
        const auto kind =
            static_cast<Burst>(std::uniform_int_distribution<int>(0, int(Burst::Count) - 1)(rng));
        if (kind == Burst::Stay) {
            // Out of any second-level menu and the main menu, and "no" at the exit question: the
            // records are saved and the sign-in starts over.
            for (const char* key : {"<Esc>", "<Esc>", "n"}) emit(key);
            continue;
        }
        if (kind == Burst::TimeAndFractions) {
            // From the main menu: the third menu and its Tell Time or Fractions item.
            emit("3");
            emit(std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? "2" : "3");
            continue;
        }
        if (kind == Burst::Repeat) {
            const auto source = static_cast<Burst>(std::uniform_int_distribution<int>(0, 5)(rng));
            const std::string key = randomKey(rng, source, deck);
            const int length = std::uniform_int_distribution<int>(20, 120)(rng);
            for (int i = 0; i < length; ++i) emit(key);
            continue;
        }
        const int length = std::uniform_int_distribution<int>(1, 24)(rng);
        for (int i = 0; i < length; ++i) emit(randomKey(rng, kind, deck));
    }
    script.text = out.str();
    return script;
}

// The records a run starts from, chosen by the seed: every sign-in path has its own.
enum class Start { NoStudents, TwoWithAGap, Full, LineFeedsAndLongNames, Garbage, Count };

const char* startName(Start start) {
    switch (start) {
        case Start::NoStudents:
            return "three reset records";
        case Start::TwoWithAGap:
            return "students in slots 0 and 2";
        case Start::Full:
            return "three students, the first at level 2";
        case Start::LineFeedsAndLongNames:
            return "levels and counts of 10, names of 17 characters";
        case Start::Garbage:
            return "random bytes (names without NULs, wild levels)";
        default:
            return "?";
    }
}

void startingRecords(Start start, unsigned seed, StudentRecord (&records)[StudentSlotCount]) {
    resetProgramState();
    resetDrawingState();
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    auto name = [](StudentRecord& r, const char* first, const char* last) {
        std::strncpy(r.firstName, first, NameFieldBytes - 1);
        std::strncpy(r.lastName, last, NameFieldBytes - 1);
    };
    switch (start) {
        case Start::TwoWithAGap:
            name(state.records[0], "Ann", "Lee");
            name(state.records[2], "Bo", "Park");
            // The two highest Add levels, whose sets are column additions.
            state.records[0].categories[AddSlot].level = 8;
            state.records[2].categories[AddSlot].level = 9;
            break;
        case Start::Full:
            name(state.records[0], "Ann", "Lee");
            name(state.records[1], "Cy", "Moss");
            name(state.records[2], "Bo", "Park");
            // The first a level up everywhere, where some items ask and count differently (Tell Time
            // asks whether to see its demonstration; the counting entry's patterns stay at level 1).
            for (SkillCategory& c : state.records[0].categories) c.level = 2;
            break;
        case Start::LineFeedsAndLongNames:
            name(state.records[1], "Abcdefghijklmnopq", "Rstuvwxyzabcdefgh");
            for (SkillCategory& c : state.records[1].categories) c = SkillCategory{10, 10, 0x0A0A};
            break;
        case Start::Garbage: {
            std::mt19937 rng(seed);
            uint8_t image[RecordsImageBytes];
            for (uint8_t& b : image) b = static_cast<uint8_t>(rng());
            // Half of these runs find slot 0 free and sign a new student up over the garbage.
            if (seed % 2 == 0)
                image[0] = 0;
            decodeRecords(image, state.records);
            break;
        }
        default:
            break;
    }
    std::memcpy(records, state.records, sizeof records);
    resetProgramState();
    resetDrawingState();
}

// Virtual time before the program took its first key, and the longest stretch between two keys (or
// after the last one).
struct KeyGaps {
    int64_t beforeFirstMs = 0;
    int64_t longestMs = 0;
};

KeyGaps keyGaps(const testing_support::SessionResult& result) {
    KeyGaps gaps;
    int64_t previous = -1;
    for (const testing_support::TraceEvent& e : testing_support::eventsOf(result, "key")) {
        if (previous < 0) {
            gaps.beforeFirstMs = e.t;
        } else {
            gaps.longestMs = std::max<int64_t>(gaps.longestMs, e.t - previous);
        }
        previous = e.t;
    }
    if (previous < 0) {
        gaps.beforeFirstMs = result.endMs;
    } else {
        gaps.longestMs = std::max<int64_t>(gaps.longestMs, result.endMs - previous);
    }
    return gaps;
}

// Ceilings on virtual time. The start-up (title animation and tune, Num Lock notice) takes about 10 s
// before the first key; most keys start a few seconds of work at most (a menu drawn with its tones and
// pauses, a sign-in sweep and tune, the goodbye banner). The longest are the count-by explorer
// counting by 1's (a hundred chart cells lit half a second apart, about 55 s) and the Fractions item
// (its first picture cuts a circle and a bar into eighths for about 36 s before it asks for a key).
// The margins leave room for those; a run that spins in pauses blows them.
constexpr int64_t StartUpCeilingMs = 30'000;
constexpr int64_t PerKeyCeilingMs = 75'000;

// Screens of the time and fractions items, by a text each draws: the runs must reach every one.
constexpr const char* TimeAndFractionsScreens[] = {
    "Press space-bar or Esc",  // the clock demonstration
    "See Clock Demo?",         // its question
    "Tell the Time",           // a clock problem
    "one whole",               // the fraction pictures
    "Cut the Pie",
};

int environmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    return std::max(0, std::atoi(text));
}

struct Adapter {
    const char* name = "";
    unsigned seedBase = 0;
};

// Test listings name the adapter rather than dumping the struct's bytes.
void PrintTo(const Adapter& adapter, std::ostream* out) {
    *out << adapter.name;
}

// How far a run went into the Add and Subtract sets: 1 when it showed one of their problems ("Fill
// in the box..." centred under the banner), 2 when it also came back from one to the operation menu.
int arithmeticReached(const testing_support::SessionResult& result) {
    int reached = 0;
    for (const testing_support::TraceEvent& e : testing_support::eventsOf(result, "text")) {
        const std::string& s = e.text.at("s");
        if (s == "Fill in the box..." && e.number.at("x") == drawing.maxX / 2)
            reached = 1;
        if (reached == 1 && s == "Press 1, 2, or 3    ( Esc = Exit )")
            return 2;
    }
    return reached;
}

// Which of the stepper, the column additions' count-out and the word problems a run showed and then
// left for the operation menu again: bit 0, 1 and 2.
int stepperCountOutAndWordProblemsLeft(const testing_support::SessionResult& result) {
    enum Screen { None, Stepper, Column, CountOut, WordProblem };
    Screen on = None;
    int left = 0;
    for (const testing_support::TraceEvent& e : testing_support::eventsOf(result, "text")) {
        const std::string& s = e.text.at("s");
        if (s == "Press 1, 2, 3, 4, or 5")
            on = Stepper;
        const bool columnInstruction = s == "Fill in the box..." || s == "Fill in the boxes...";
        if (columnInstruction && e.number.at("x") == drawing.maxX / 40 * 9)
            on = Column;
        if (on == Column && s == "Press space-bar")
            on = CountOut;
        if (s == "Answer =")
            on = WordProblem;
        if (s == "Press 1, 2, or 3    ( Esc = Exit )") {
            left |= on == Stepper ? 1 : on == CountOut ? 2 : on == WordProblem ? 4 : 0;
            on = None;
        }
    }
    return left;
}

class RobustnessKeyMashing : public robustness::RecordsDirectory,
                             public ::testing::WithParamInterface<Adapter> {
protected:
    // A run from the three-student records of the seed with the first student's category slot at level.
    testing_support::SessionResult runAtLevel(const Adapter& adapter, unsigned seed, int slot, int level,
                                              const std::string& script) {
        startAfresh();
        StudentRecord original[StudentSlotCount];
        startingRecords(Start::Full, seed, original);
        original[0].categories[slot].level = static_cast<uint16_t>(level);
        robustness::writeBytes(path, robustness::storedFileOf(original));
        testing_support::SessionOptions options;
        options.adapter = adapter.name;
        return testing_support::runSession(script, runProgram, options);
    }
};

// A text field the run rewrote ends inside its field; one it left alone may stay as damaged as it came.
void expectRewrittenFieldEnds(const char* before, const char* after, int width, const char* what, int slot) {
    if (std::memcmp(before, after, static_cast<size_t>(width)) == 0)
        return;
    EXPECT_NE(std::memchr(after, 0, static_cast<size_t>(width)), nullptr) << what << " of slot " << slot;
}

// The phrases and reserved words are only ever carried, or put back to their reset values together
// with the whole record when a student is deleted (a reset rewrites each text up to its NUL, so the
// bytes after it stay as the record had them).
void expectCarriedFieldsKept(const StudentRecord& before, const StudentRecord& after, int slot) {
    StudentRecord saved[StudentSlotCount];
    std::memcpy(saved, state.records, sizeof saved);
    state.records[0] = before;
    resetStudentRecord(0);
    const StudentRecord reset = state.records[0];
    std::memcpy(state.records, saved, sizeof saved);
    auto carried = [&](const StudentRecord& from) {
        return std::memcmp(from.encouragingWords, after.encouragingWords, sizeof after.encouragingWords) ==
                   0 &&
               from.reserved1 == after.reserved1 && from.reserved2 == after.reserved2;
    };
    EXPECT_TRUE(carried(before) || carried(reset))
        << "phrases or reserved words of slot " << slot << " changed";
}

TEST_P(RobustnessKeyMashing, RandomScriptsEndInTimeAndLeaveACompleteRecordsFile) {
    const Adapter adapter = GetParam();
    // Sized so that the six adapters together stay well inside 20 s in a sanitizer build; a longer soak
    // sets TALLYWHIRL_MASH_RUNS (and TALLYWHIRL_MASH_SEED to move to other seeds).
    const int runsPerAdapter = environmentNumber("TALLYWHIRL_MASH_RUNS", 60);
    const unsigned seedBase = adapter.seedBase + environmentNumber("TALLYWHIRL_MASH_SEED", 0) * 1'000'000u;
    std::array<int, 3> statuses{};  // runs that ended normally, by the script, after a save then the script
    // The options screens the runs reached, by a text each of them draws. Every adapter's runs reach
    // the options menu; the screens behind it are reached by some adapters' runs and walked through
    // on every adapter by EveryRawCodeOnTheOptionsScreens.
    const std::vector<std::string> optionsScreens = {"(Choose a number or <Esc>)"};
    std::vector<int> screensReached(optionsScreens.size(), 0);
    std::array<int, std::size(TimeAndFractionsScreens)> reached{};
    std::array<int, 3> arithmetic{};  // runs that reached no problem, one, and came back from a set
    std::array<int, 3> leftAgain{};   // runs that came back from the stepper, a count-out, a word problem

    for (int run = 0; run < runsPerAdapter; ++run) {
        const unsigned seed = seedBase + static_cast<unsigned>(run);
        const auto start = static_cast<Start>(run % static_cast<int>(Start::Count));
        // Short scripts run out in the sign-in or the menus; long ones mostly reach the goodbye.
        const int bursts = 2 + static_cast<int>(seed % 7) * 6;
        Script script = makeScript(seed, bursts);
        if (start == Start::TwoWithAGap) {
            // These runs sign Ann in at once and open one of the screens behind the operation and
            // word-problem menus (the stepper, her Add level's column additions, a word problem), so that
            // the mashing gets deep into them; the stays bring the other sign-in paths back.
            const char* const Into[] = {"2 3", "2 1", "4 2"};
            script.text = "<Space> y " + std::string(Into[(run / 5) % 3]) + "\n" + script.text;
            script.keys += 4;
        } else if (start == Start::Full) {
            // These sign the first student in (level 2 everywhere) and open Tell Time, with the clock
            // demonstration taken or declined, or the fraction pictures, so that every adapter's runs go
            // through those screens however the random bursts fall.
            const char* const Into[] = {"3 2 y", "3 2 n", "3 3"};
            script.text = "<Space> y " + std::string(Into[(run / 5) % 3]) + "\n" + script.text;
            script.keys += 5;
        }
        SCOPED_TRACE("adapter " + std::string(adapter.name) + ", seed " + std::to_string(seed) +
                     ", starting from " + startName(start) + ", key script:\n" + script.text);

        startAfresh();
        StudentRecord original[StudentSlotCount];
        startingRecords(start, seed, original);
        const Bytes originalFile = robustness::storedFileOf(original);
        robustness::writeBytes(path, originalFile);

        testing_support::SessionOptions options;
        options.adapter = adapter.name;
        const testing_support::SessionResult result =
            testing_support::runSession(script.text, runProgram, options);
        const robustness::SaveWatch& saves = robustness::saveWatch();
        for (const testing_support::TraceEvent& e : result.trace) {
            if ((e.ev != "text" && e.ev != "console") || e.text.count("s") == 0)
                continue;
            for (size_t i = 0; i < optionsScreens.size(); ++i) {
                if (e.text.at("s").find(optionsScreens[i]) != std::string::npos)
                    ++screensReached[i];
            }
        }
        for (size_t i = 0; i < reached.size(); ++i) {
            const std::vector<std::string> texts = testing_support::textsDrawn(result);
            reached[i] += std::find(texts.begin(), texts.end(), TimeAndFractionsScreens[i]) != texts.end();
        }

        ASSERT_TRUE(result.status == 0 || result.status == 3) << "exit status " << result.status;
        ++arithmetic[arithmeticReached(result)];
        const int left = stepperCountOutAndWordProblemsLeft(result);
        for (int screen = 0; screen < 3; ++screen) leftAgain[screen] += (left >> screen) & 1;
        EXPECT_LE(result.endMs, StartUpCeilingMs + PerKeyCeilingMs * script.keys);
        const KeyGaps gaps = keyGaps(result);
        EXPECT_LE(gaps.beforeFirstMs, StartUpCeilingMs);
        EXPECT_LE(gaps.longestMs, PerKeyCeilingMs);

        ASSERT_TRUE(robustness::everySaveLandedAsMeant());
        const Bytes finalFile = robustness::readBytes(path);
        if (saves.landed.empty()) {
            EXPECT_TRUE(robustness::sameBytes(finalFile, originalFile)) << "no save, yet the file changed";
        } else {
            EXPECT_TRUE(robustness::sameBytes(finalFile, saves.landed.back()))
                << "the file is not the last save";
        }
        if (result.status == 0) {
            // The normal end saves last: the file holds the records the run ended with.
            ASSERT_FALSE(saves.landed.empty());
            EXPECT_TRUE(robustness::sameBytes(finalFile, robustness::storedFileOf(state.records)));
            ++statuses[0];
        } else {
            ++statuses[saves.landed.empty() ? 1 : 2];
        }
        // Each save kept the file it replaced as the backup: the last one holds the file as it was
        // before the last save.
        const Bytes beforeLastSave =
            saves.landed.size() >= 2 ? saves.landed[saves.landed.size() - 2] : originalFile;
        EXPECT_TRUE(robustness::holdsRecordsAndBackup(directory, !saves.landed.empty(), beforeLastSave));

        // The file loads back as the complete image, and every name the run wrote ends inside its field.
        resetProgramState();
        resetDrawingState();
        ASSERT_TRUE(loadRecords());
        EXPECT_TRUE(robustness::sameBytes(robustness::storedFileOf(state.records), finalFile));
        for (int slot = 0; slot < StudentSlotCount; ++slot) {
            const StudentRecord& before = original[slot];
            const StudentRecord& after = state.records[slot];
            expectRewrittenFieldEnds(before.firstName, after.firstName, NameFieldBytes, "first name", slot);
            expectRewrittenFieldEnds(before.lastName, after.lastName, NameFieldBytes, "last name", slot);
            for (int i = 0; i < ProblemNameCount; ++i) {
                expectRewrittenFieldEnds(before.problemNames[i], after.problemNames[i], ProblemNameBytes,
                                         "word-problem name", slot);
            }
            expectCarriedFieldsKept(before, after, slot);
        }
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
    // The seeds reach every kind of ending; a generator change that stops that makes the test blind.
    EXPECT_GT(statuses[0], 0);
    EXPECT_GT(statuses[1], 0);
    for (size_t i = 0; i < optionsScreens.size(); ++i) {
        EXPECT_GT(screensReached[i], 0) << "no run reached the options screen with " << optionsScreens[i];
    }
    for (size_t i = 0; i < reached.size(); ++i) EXPECT_GT(reached[i], 0) << TimeAndFractionsScreens[i];
    // Menu digits reach the Add and Subtract sets, and the mashed answers get through a whole set.
    EXPECT_GT(arithmetic[2], 0);
    // ... and the stepper (left with Q), the column additions' count-out and the word problems.
    EXPECT_GT(leftAgain[0], 0);
    EXPECT_GT(leftAgain[1], 0);
    EXPECT_GT(leftAgain[2], 0);
}

// Mashed keys inside every Add and Subtract set a level table has: the numbers, boxes and counters
// of each level (two-digit numbers, 27 counters, column additions) meet every kind of key. Each run
// signs Ann in, opens the item and mashes on; it must end in time with every save as it was meant.
TEST_P(RobustnessKeyMashing, MashedKeysInEveryArithmeticSet) {
    const Adapter adapter = GetParam();
    struct Item {
        char key;
        int slot;
        int highestLevel;
    };
    int run = 0;
    for (const Item item : {Item{'1', AddSlot, 9}, Item{'2', SubtractSlot, 7}}) {
        for (int level = 1; level <= item.highestLevel; ++level, ++run) {
            const unsigned seed = adapter.seedBase + 500 + static_cast<unsigned>(run);
            const Script mashed = makeScript(seed, 30);
            const std::string script = std::string("<Space> y 2 ") + item.key + "\n" + mashed.text;
            SCOPED_TRACE("adapter " + std::string(adapter.name) + ", slot " + std::to_string(item.slot) +
                         " at level " + std::to_string(level) + ", key script:\n" + script);
            const testing_support::SessionResult result = runAtLevel(adapter, seed, item.slot, level, script);

            ASSERT_TRUE(result.status == 0 || result.status == 3) << "exit status " << result.status;
            EXPECT_LE(keyGaps(result).longestMs, PerKeyCeilingMs);
            bool reached = false;
            for (const testing_support::TraceEvent& e : testing_support::eventsOf(result, "text")) {
                const std::string& s = e.text.at("s");
                reached = reached || s == "Fill in the box..." || s == "Fill in the boxes...";
            }
            EXPECT_TRUE(reached) << "the set was not reached";
            EXPECT_TRUE(robustness::everySaveLandedAsMeant());
            if (HasFailure())
                return;
        }
    }
}

// Mashed keys in the times-table stepper and the Multiply sets behind it, at every Multiply level, and
// in the word-problem sets of the three operations at every level: the stepper must be left with Q
// (or the script runs out in it), and the stories, the one-digit rule and the worked sentences meet
// every kind of key. Each run must end in time with every save as it was meant.
TEST_P(RobustnessKeyMashing, MashedKeysInTheStepperAndTheWordProblems) {
    const Adapter adapter = GetParam();
    struct Item {
        const char* keys;
        int slot;
        int highestLevel;
        const char* shown;  // a text the item's screen draws
    };
    int run = 0;
    for (const Item item : {Item{"2 3", MultiplySlot, 4, "Press 1, 2, 3, 4, or 5"},
                            Item{"4 1", WordProblemsAddSlot, 4, "Answer ="},
                            Item{"4 2", WordProblemsSubtractSlot, 4, "Answer ="},
                            Item{"4 3", WordProblemsMultiplySlot, 3, "Answer ="}}) {
        for (int level = 1; level <= item.highestLevel; ++level, ++run) {
            const unsigned seed = adapter.seedBase + 700 + static_cast<unsigned>(run);
            const Script mashed = makeScript(seed, 30);
            const std::string script = std::string("<Space> y ") + item.keys + "\n" + mashed.text;
            SCOPED_TRACE("adapter " + std::string(adapter.name) + ", slot " + std::to_string(item.slot) +
                         " at level " + std::to_string(level) + ", key script:\n" + script);
            const testing_support::SessionResult result = runAtLevel(adapter, seed, item.slot, level, script);

            ASSERT_TRUE(result.status == 0 || result.status == 3) << "exit status " << result.status;
            EXPECT_LE(keyGaps(result).longestMs, PerKeyCeilingMs);
            EXPECT_GT(testing_support::countText(result, item.shown), 0) << "the item was not reached";
            EXPECT_TRUE(robustness::everySaveLandedAsMeant());
            if (HasFailure())
                return;
        }
    }
}

// The counting entry and More or Less under mashed keys: Ann Lee signs in at a Counting and a More or
// Less level chosen by the seed and picks one of the two; then keys fall from a mix heavy in Enter,
// Space, Esc and digits, the keys that move through the shape problems, the counting set, its
// demonstration, the explorer and the which-is-more problems. Every run holds the walk's checks, and
// together the runs reach every one of those screens.
TEST_P(RobustnessKeyMashing, CountingScreensUnderMashedKeys) {
    const Adapter adapter = GetParam();
    const int runs = std::max(2, environmentNumber("TALLYWHIRL_MASH_RUNS", 60) / 6);
    const unsigned seedBase =
        adapter.seedBase + 500 + environmentNumber("TALLYWHIRL_MASH_SEED", 0) * 1'000'000u;
    const char* const screens[] = {"Which shape comes next?", "What number comes next?",
                                   "Let's count by",          "to count by:",
                                   "Which is more?",          "Tens and Ones"};
    std::array<int, std::size(screens)> reached{};
    for (int run = 0; run < runs; ++run) {
        const unsigned seed = seedBase + static_cast<unsigned>(run);
        std::mt19937 rng(seed);
        RawDeck deck;
        std::string keys = "<Space> y\n";
        keys += run % 2 == 0 ? "1\n" : "3 1\n";
        const int length = std::uniform_int_distribution<int>(100, 300)(rng);
        for (int i = 0; i < length; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
            if (kind < 25) {
                keys += "<Enter>";
            } else if (kind < 45) {
                keys += "<Space>";
            } else if (kind < 53) {
                keys += "<Esc>";
            } else if (kind < 85) {
                keys += pick(rng, 0, 9);
            } else {
                keys +=
                    randomKey(rng, static_cast<Burst>(std::uniform_int_distribution<int>(1, 4)(rng)), deck);
            }
            keys += i % 16 == 15 ? "\n" : " ";
        }
        keys += "\n<Esc> <Esc> <Esc> y\n";
        const int keyCount = length + 8;
        SCOPED_TRACE("adapter " + std::string(adapter.name) + ", seed " + std::to_string(seed) +
                     ", key script:\n" + keys);

        startAfresh();
        StudentRecord original[StudentSlotCount];
        startingRecords(Start::NoStudents, seed, original);
        std::strncpy(original[0].firstName, "Ann", NameFieldBytes - 1);
        std::strncpy(original[0].lastName, "Lee", NameFieldBytes - 1);
        const int countingLevels[] = {0, 1, 2, 3, 4, 5, 6, 7, 12};
        original[0].categories[CountingSlot].level = static_cast<uint16_t>(countingLevels[seed % 9]);
        original[0].categories[MoreOrLessSlot].level = static_cast<uint16_t>(seed % 11);
        const Bytes originalFile = robustness::storedFileOf(original);
        robustness::writeBytes(path, originalFile);

        testing_support::SessionOptions options;
        options.adapter = adapter.name;
        const testing_support::SessionResult result = testing_support::runSession(keys, runProgram, options);
        const robustness::SaveWatch& saves = robustness::saveWatch();

        ASSERT_TRUE(result.status == 0 || result.status == 3) << "exit status " << result.status;
        EXPECT_LE(result.endMs, StartUpCeilingMs + PerKeyCeilingMs * keyCount);
        const KeyGaps gaps = keyGaps(result);
        EXPECT_LE(gaps.beforeFirstMs, StartUpCeilingMs);
        EXPECT_LE(gaps.longestMs, PerKeyCeilingMs);
        ASSERT_TRUE(robustness::everySaveLandedAsMeant());
        const Bytes finalFile = robustness::readBytes(path);
        EXPECT_TRUE(
            robustness::sameBytes(finalFile, saves.landed.empty() ? originalFile : saves.landed.back()));
        const Bytes beforeLastSave =
            saves.landed.size() >= 2 ? saves.landed[saves.landed.size() - 2] : originalFile;
        EXPECT_TRUE(robustness::holdsRecordsAndBackup(directory, !saves.landed.empty(), beforeLastSave));
        resetProgramState();
        resetDrawingState();
        ASSERT_TRUE(loadRecords());
        EXPECT_STREQ(state.records[0].firstName, "Ann");
        for (size_t i = 0; i < std::size(screens); ++i) {
            for (const std::string& text : testing_support::textsDrawn(result)) {
                if (text.rfind(screens[i], 0) == 0) {
                    ++reached[i];
                    break;
                }
            }
        }
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
    for (size_t i = 0; i < std::size(screens); ++i)
        EXPECT_GT(reached[i], 0) << "never reached: " << screens[i];
}

// Every raw code and extended key that keeps a stage where it is, at each stage a scripted walk
// reaches: both name prompts (all 256 codes but Backspace and Enter), the confirmation, the main menu,
// each second-level menu, Cut the Pie and the re-offer after the exit question.
TEST_P(RobustnessKeyMashing, EveryRawCodeAtEveryStage) {
    const Adapter adapter = GetParam();
    std::string codes;
    for (int n = 0; n < 256; ++n) {
        // Codes that move on (Enter, Esc, the answers, the menu digits, 112 for the options, whose
        // keys the random scripts cover) would leave the stage early.
        if (n == 13 || n == 27 || n == 'y' || n == 'Y' || n == 'n' || n == 'N' || (n >= '1' && n <= '4') ||
            n == 112) {
            continue;
        }
        codes += "<code " + std::to_string(n) + "> ";
    }
    std::string extended;
    for (const char* key : ExtendedKeys) {
        if (std::strcmp(key, "<Alt-F9>") != 0)
            extended += std::string(key) + " ";
    }
    const std::string every = codes + "\n" + extended + "\n";
    // Names: every code but Backspace and Enter typed in, 17 to a name (a shorter one ends with
    // Enter), each pair declined at the confirmation, until "Ann" "Lee" is confirmed.
    std::vector<std::string> names;
    std::string name;
    int inName = 0;
    for (int n = 0; n < 256; ++n) {
        if (n == 8 || n == 13)
            continue;
        name += "<code " + std::to_string(n) + "> ";
        if (++inName == NameFieldBytes - 1) {
            names.push_back(name + "\n");
            name.clear();
            inName = 0;
        }
    }
    if (!name.empty())
        names.push_back(name + "<Enter>\n");
    if (names.size() % 2 != 0)
        names.push_back("<Enter>\n");
    std::string signIn;
    for (size_t i = 0; i < names.size(); i += 2) signIn += names[i] + names[i + 1] + "n\n";
    signIn += "\"Ann\" <Enter> \"Lee\" <Enter>\n";
    // Cut the Pie, reached through the six fraction pictures, keeps every code but Esc too.
    const std::string cutThePie = "3 <Space> <Space> <Space> <Space> <Space> <Space>\n" + every + "<Esc>\n";
    const std::string script = "<Space>\n" + signIn + every + "y\n" + every + "2\n" + every + "<Esc> 3\n" +
                               every + cutThePie + "<Esc> 4\n" + every + "<Esc> <Esc>\n" + "n\n" + every +
                               "y\n" + every + "<Esc> x\n";
    SCOPED_TRACE("adapter " + std::string(adapter.name) + ", key script:\n" + script);

    StudentRecord original[StudentSlotCount];
    startingRecords(Start::NoStudents, 0, original);
    robustness::writeBytes(path, robustness::storedFileOf(original));
    testing_support::SessionOptions options;
    options.adapter = adapter.name;
    const testing_support::SessionResult result = testing_support::runSession(script, runProgram, options);

    // The exit question takes the last key as "leave"; everything before it was used up.
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(testing_support::eventsOf(result, "end").empty());
    const robustness::SaveWatch& saves = robustness::saveWatch();
    ASSERT_EQ(saves.landed.size(), 2u);
    EXPECT_TRUE(robustness::sameBytes(saves.landed[0], saves.expected[0]));
    EXPECT_TRUE(robustness::sameBytes(saves.landed[1], saves.expected[1]));
    // The student typed "Ann" "Lee", and the re-sign-in after 'n' said yes to them.
    resetProgramState();
    resetDrawingState();
    ASSERT_TRUE(loadRecords());
    EXPECT_STREQ(state.records[0].firstName, "Ann");
    EXPECT_STREQ(state.records[0].lastName, "Lee");
    EXPECT_STREQ(state.records[1].firstName, "");
}

// Every raw code at each options screen a scripted walk reaches, on every adapter: the activity graph
// (then a level entry refusing 0 and 99), the names editor with twelve names of ten raw codes each, the
// deletion screen (then student 3 deleted and replaced), the sound switch, the colour switch where
// there is one, and the instruction pages; then every student deleted and a new one entered, the
// records saved twice. Each save lands whole and keeps the file it replaced as the backup.
TEST_P(RobustnessKeyMashing, EveryRawCodeOnTheOptionsScreens) {
    const Adapter adapter = GetParam();
    const bool colour = std::strcmp(adapter.name, "vga") == 0 || std::strcmp(adapter.name, "ega") == 0 ||
                        std::strcmp(adapter.name, "ibm8514") == 0;
    auto codesExcept = [](const std::vector<int>& skipped) {
        std::string codes;
        for (int n = 0; n < 256; ++n) {
            if (std::find(skipped.begin(), skipped.end(), n) == skipped.end())
                codes += "<code " + std::to_string(n) + "> ";
        }
        return codes + "\n";
    };
    std::string names;
    std::vector<std::string> typedNames;
    int code = 1;  // a raw 0 is delivered as an extended key: 0 and then 0 again
    for (int item = 1; item <= ProblemNameCount; ++item) {
        names += "\"" + std::to_string(item) + "\" <Enter> ";
        std::string typed;
        for (int i = 0; i < 10; ++i, ++code) {
            if (code == 8 || code == 13)
                ++code;
            names += "<code " + std::to_string(code) + "> ";
            typed += static_cast<char>(code);
        }
        typedNames.push_back(typed);
        names += "\n";
    }
    std::string extended;
    for (const char* key : ExtendedKeys) extended += std::string(key) + " ";
    const std::string script =
        "<Space> y\n"  // Ann Lee signs in
        "p 1 " +
        codesExcept({13, 27}) + extended +
        "\n"                                                       // the graph
        "<Enter> 0 <Enter> 9 9 <Enter> <Enter> 3 <Enter> <Esc>\n"  // a level entry
        "p 2 " +
        names +                                           // twelve names
        "p 3 " + codesExcept({'1', '2', '3', '4', 27}) +  // the deletion screen
        "3 \"Cy\" <Enter> \"Moss\" <Enter> y\n"           // student 3 replaced
        "<Esc> n y\n"                                     // saved; Ann again
        "p 4 " +
        codesExcept({27}) + "x <Esc>\n" +  // sound, switched back on
        (colour ? "p 5 " + codesExcept({27}) + "x <Esc>\np 6 " : std::string("p 5 ")) +
        codesExcept({'1', '2', '3', '4', '5', '6', '7', 27}) +
        "1 <code 0> 7 <Esc> <Esc>\n"                 // instructions
        "p 3 4 \"Dee\" <Enter> \"Ray\" <Enter> y\n"  // everyone deleted
        "<Esc> y\n";                                 // saved as the run ends
    SCOPED_TRACE("adapter " + std::string(adapter.name) + ", key script:\n" + script);

    StudentRecord original[StudentSlotCount];
    startingRecords(Start::TwoWithAGap, 0, original);
    const Bytes originalFile = robustness::storedFileOf(original);
    robustness::writeBytes(path, originalFile);
    testing_support::SessionOptions options;
    options.adapter = adapter.name;
    const testing_support::SessionResult result = testing_support::runSession(script, runProgram, options);

    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(testing_support::eventsOf(result, "end").empty()) << "the script ran out early";
    const robustness::SaveWatch& saves = robustness::saveWatch();
    ASSERT_EQ(saves.landed.size(), 2u);
    EXPECT_TRUE(robustness::sameBytes(saves.landed[0], saves.expected[0]));
    EXPECT_TRUE(robustness::sameBytes(saves.landed[1], saves.expected[1]));
    EXPECT_TRUE(robustness::holdsRecordsAndBackup(directory, true, saves.landed[0]));
    resetProgramState();
    resetDrawingState();
    ASSERT_TRUE(loadRecords());
    EXPECT_STREQ(state.records[0].firstName, "Dee");
    EXPECT_STREQ(state.records[0].lastName, "Ray");
    EXPECT_STREQ(state.records[1].firstName, "");
    EXPECT_STREQ(state.records[2].firstName, "");
    // The first save held Cy Moss in slot 2 and Ann's twelve names of raw codes, each ended by its
    // tenth character.
    StudentRecord first[StudentSlotCount];
    uint8_t image[RecordsImageBytes];
    std::copy(saves.images[0].begin(), saves.images[0].end(), image);
    decodeRecords(image, first);
    EXPECT_STREQ(first[2].firstName, "Cy");
    for (int i = 0; i < ProblemNameCount; ++i) {
        EXPECT_EQ(std::string(first[0].problemNames[i], 11), typedNames[i] + '\0') << "name " << i + 1;
    }
    // The marker ended on row 1 (Add): code 72 comes before 80, and the Up arrow before the Down.
    EXPECT_EQ(first[0].categories[AddSlot].level, 3) << "the graph's level entry";
}

// A disk that takes no save: every flush of the new file fails with an I/O error. However the keys
// fall, the run ends with the failed-save status or when its script runs out, and the file on disk is
// the one it started with, with no temporary file beside it.
int failingFsync(int) {
    errno = EIO;
    return -1;
}

class RobustnessKeyMashingFailingDisk : public robustness::RecordsDirectory {};

TEST_F(RobustnessKeyMashingFailingDisk, SavesFailCleanlyAndTheFileStaysAsItWas) {
    constexpr int SaveFailureStatus = 2;
    const int runs = environmentNumber("TALLYWHIRL_MASH_RUNS", 60) / 2;
    const unsigned seedBase = 9000 + environmentNumber("TALLYWHIRL_MASH_SEED", 0) * 1'000'000u;
    int failedSaves = 0;
    for (int run = 0; run < runs; ++run) {
        const unsigned seed = seedBase + static_cast<unsigned>(run);
        const auto start = static_cast<Start>(run % static_cast<int>(Start::Count));
        const Script script = makeScript(seed, 2 + static_cast<int>(seed % 7) * 6);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", starting from " + startName(start) +
                     ", key script:\n" + script.text);

        startAfresh();
        StudentRecord original[StudentSlotCount];
        startingRecords(start, seed, original);
        const Bytes originalFile = robustness::storedFileOf(original);
        robustness::writeBytes(path, originalFile);
        pc::files::fileOps().fsync = failingFsync;
        const testing_support::SessionResult result = testing_support::runSession(script.text, runProgram);
        pc::files::fileOps().fsync = pc::files::systemFileOps().fsync;

        ASSERT_TRUE(result.status == SaveFailureStatus || result.status == 3)
            << "exit status " << result.status;
        if (result.status == SaveFailureStatus) {
            ++failedSaves;
            // After "no" the message is on the graphics screen; after leaving, in text mode.
            bool told = false;
            for (const std::string& t : testing_support::textsDrawn(result)) {
                told = told || t == "Error updating the records file.";
            }
            for (int row = 0; row < pc::TextScreen::Rows && result.textMode; ++row) {
                told = told ||
                       testing_support::textRow(result.text, row).find("Cannot update the records file.") !=
                           std::string::npos;
            }
            EXPECT_TRUE(told) << "the failed save was not reported";
        }
        EXPECT_TRUE(robustness::saveWatch().landed.empty());
        EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(path), originalFile));
        // The backup was kept before the save's own write failed. A failed save ends the run with its
        // status, unless the script runs out first while the failure's message waits for a key: the
        // trace tells whether a save was tried.
        bool tried = false;
        for (const testing_support::TraceEvent& e : testing_support::eventsOf(result, "records")) {
            tried = tried || e.text.at("op") == "save";
        }
        if (result.status == SaveFailureStatus) {
            EXPECT_TRUE(tried);
        }
        EXPECT_TRUE(robustness::holdsRecordsAndBackup(directory, tried, originalFile));
        if (HasFailure())
            return;
    }
    EXPECT_GT(failedSaves, 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, RobustnessKeyMashing,
                         ::testing::Values(Adapter{"vga", 1000}, Adapter{"ega", 2000},
                                           Adapter{"ega-mono", 3000}, Adapter{"cga", 4000},
                                           Adapter{"hercules", 5000}, Adapter{"ibm8514", 6000}),
                         [](const ::testing::TestParamInfo<Adapter>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
