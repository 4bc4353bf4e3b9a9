// Read-aloud on the real start-up: what each screen says (a table of screens and their words, from the
// trace), that it changes nothing else (a long session drawn, sounded and keyed the same with and
// without it), F12 and the sound switch, and the speech in the WAV file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "program/startup.h"
#include "startup_fixture.h"
#include "support/files.h"
#include "support/session.h"

using testing_support::SessionOptions;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

class ReadAloud : public startup_test::RecordsDirectory {};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A new student signs in, then one round of the dense session: every activity the menus reach, each
// answer wrong twice; then the options menu and its sound switch, and the exit question.
std::string longSession() {
    return "<Space> \"Ann\" <Enter> \"Lee\" <Enter> y\n" +
           readFile(std::string(TALLYWHIRL_SOURCE_DIR) + "/bench/dense_round.keys") +
           "\n<Alt-F9> <Esc> <Esc> y\n";
}

SessionResult play(const std::string& keys, SessionOptions options) {
    return testing_support::runSession(keys, runProgram, options);
}

SessionOptions withReadAloud(bool on) {
    SessionOptions options;
    options.readAloud = on;
    return options;
}

bool isSpeech(const TraceEvent& e) {
    return e.ev == "speak" || e.ev == "speak_stop" || e.ev == "read_aloud";
}

std::vector<std::string> spoken(const SessionResult& result) {
    std::vector<std::string> out;
    for (const TraceEvent& e : result.trace) {
        if (e.ev == "speak")
            out.push_back(e.text.at("s"));
    }
    return out;
}

// The words said from each screen: a drawn text that marks the screen, and what must be said while it
// stands (before the next clear), each a pattern of the whole utterance.
struct ScreenWords {
    const char* screen;
    std::vector<const char*> words;
};

const ScreenWords Screens[] = {
    {"Please be sure the Num Lock key is ON",
     {"Please be sure the Num Lock key is on if you use the key pad to enter numbers! Press any key to "
      "continue\\."}},
    {"Type your FIRST name, and press <Enter>:", {"Type your first name, and press Enter\\."}},
    {"Type your LAST name, and press <Enter>:", {"Type your last name, and press Enter\\."}},
    {"will be used in the program. Are you sure? y/n",
     {"The name Ann Lee will be used in the program\\. Are you sure\\? Press y for yes, or n for no\\."}},
    {"Hello Ann !", {"Hello Ann!"}},
    {"Counting",
     {"1: Counting\\.", "2: Add, subtract and multiply\\.",
      "3: More or less, tell the time, and fractions\\.", "4: Word problems\\.",
      "Press 1, 2, 3, or 4\\. Escape to exit\\."}},
    {"Subtract",
     {"1: Add\\.", "2: Subtract\\.", "3: Multiply\\.", "Press 1, 2, or 3\\. Escape to go back\\."}},
    {"Tell Time",
     {"1: More or less\\.", "2: Tell the time\\.", "3: Fractions\\.",
      "Press 1, 2, or 3\\. Escape to go back\\."}},
    // Add, Subtract, Multiply: number sentences and stacked problems, the box said as "what".
    {"Fill in the box...",
     {"Fill in the box\\.", "(\\d+|what) (plus|minus|times) (\\d+|what) equals (\\d+|what)\\?",
      "Please try again\\.", "The answer is \\d+\\.", "Press the space bar"}},
    {"Press 1, 2, 3, 4, or 5", {"Press 1, 2, 3, 4, or 5\\."}},
    {"Press 3 again or Q to quit.",
     {"Times 3\\. Press 3 again, or Q to quit\\.", "\\d+ times 3 equals \\d+\\."}},
    {"Press space-bar or Esc",
     {"Press the space bar, or Escape\\.",
      "(One|Two|Three|Four|Five|Six|Seven|Eight|"
      "Nine|Ten|Eleven|Twelve)( O'clock|-.+)"}},
    {"Tell the Time", {"Tell the time\\. What time is it\\?", "It is .+\\.", "Press the space bar"}},
    {"one whole", {"one whole", "one half", "one quarter", "one eighth"}},
    {"1/4", {"One whole\\.", "One half\\.", "One quarter\\."}},
    {"Three Quarters", {"Three Quarters"}},
    {"One Third", {"One Third"}},
    {"Cut the Pie",
     {"Cut the pie\\. How many pieces\\? Press 2 to 9, or Escape to exit\\.", "one seventh of the pie\\.",
      "one ninth of the pie\\.", "one third of the pie\\."}},
    // The whole story of a word problem, its names and numbers, and the number sentence it comes to.
    {"Answer =",
     {"\\w+ (has|had) \\d+ \\w+\\. \\w+ (has \\d+ \\w+|has \\d+ times as many|gave \\d+ \\w+ to \\w+)\\.? "
      "How many \\w+ (do they have together|does \\w+ have( left)?)\\?",
      "Try again\\.", "\\d+ (plus|minus|times) \\d+ equals \\d+\\."}},
    {"Which shape comes next?",
     {"Which shape comes next\\?", "Press the space bar to change, and Enter to choose\\.",
      "Please try again\\."}},
    {"What number comes next?", {"\\d+, \\d+, \\d+, \\d+, what number comes next\\?", "Please try again\\."}},
    {"^\\d+ between each\\.$", {"Counting by \\d+s\\. \\d+ between each\\."}},
    {"to count by:", {"Enter a number from 1 to 20 that you want to count by\\."}},
    {"again.)", {"Counting by \\d+s\\.", "Press Escape, or the space bar to count again\\."}},
    {"Tens and Ones", {"Tens and ones\\.", "\\d+ is \\d+ tens? and \\d+ ones?\\."}},
    {"Which is more?", {"Which is more, \\d+ or \\d+\\?", "Please try again\\.", "\\d+ is more\\."}},
    {"Exit Tallywhirl 1+2 ?", {"Exit Tallywhirl 1 plus 2\\? Press y for yes, or n for no\\."}},
    {"Is this", {"Is this Ann Lee\\? Press y for yes, or n for no\\."}},
    {"(Choose a number or <Esc>)",
     {"1: Activity Graph\\.", "2: Change Word Problem Names\\.", "3: Delete Student Names\\.",
      "4: Sound On/Off\\.", "5: Color/Mono Switch\\.", "6: Instructions\\.",
      "Choose a number, or Escape\\."}},
};

// The numbers of a text, in order.
std::vector<std::string> numbersIn(const std::string& text) {
    std::vector<std::string> out;
    std::string digits;
    for (const char c : text + " ") {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else if (!digits.empty()) {
            out.push_back(digits);
            digits.clear();
        }
    }
    return out;
}

TEST_F(ReadAloud, EveryScreenSaysItsWords) {
    writeRecordsFile(startup_test::resetStudents());
    const SessionResult result = play(longSession(), withReadAloud(true));
    ASSERT_EQ(result.status, 0);

    for (const ScreenWords& screen : Screens) {
        SCOPED_TRACE(screen.screen);
        // What was said on every showing of the screen, from the drawing that marks it to the next clear.
        std::vector<std::string> said;
        bool shown = false;
        bool on = false;
        const bool byPattern = screen.screen[0] == '^';
        const std::regex markPattern(byPattern ? screen.screen : "");
        const auto marks = [&](const TraceEvent& e) {
            if (e.ev != "text")
                return false;
            return byPattern ? std::regex_search(e.text.at("s"), markPattern)
                             : e.text.at("s") == screen.screen;
        };
        for (const TraceEvent& e : result.trace) {
            if (marks(e)) {
                shown = true;
                on = true;
            } else if (e.ev == "clear" || e.ev == "mode") {
                on = false;
            } else if (on && e.ev == "speak") {
                said.push_back(e.text.at("s"));
            }
        }
        ASSERT_TRUE(shown);
        // Words said just before the marking text (a menu's items) belong to the screen too.
        for (size_t i = 0; i < result.trace.size(); ++i) {
            const TraceEvent& e = result.trace[i];
            if (!marks(e))
                continue;
            for (size_t j = i; j > 0 && result.trace[j - 1].ev != "clear"; --j) {
                if (result.trace[j - 1].ev == "speak")
                    said.push_back(result.trace[j - 1].text.at("s"));
            }
        }
        for (const char* words : screen.words) {
            const std::regex pattern(words);
            bool found = false;
            for (const std::string& s : said) found = found || std::regex_match(s, pattern);
            EXPECT_TRUE(found) << "never said: " << words;
        }
    }

    // A question says the numbers on its screen, no others; the typed digits are never echoed.
    std::vector<std::string> drawnNumbers;
    for (const TraceEvent& e : result.trace) {
        if (e.ev == "clear") {
            drawnNumbers.clear();
        } else if (e.ev == "text") {
            for (const std::string& n : numbersIn(e.text.at("s"))) drawnNumbers.push_back(n);
        } else if (e.ev == "speak" && e.text.at("s").back() == '?') {
            for (const std::string& n : numbersIn(e.text.at("s"))) {
                EXPECT_NE(std::find(drawnNumbers.begin(), drawnNumbers.end(), n), drawnNumbers.end())
                    << "\"" << e.text.at("s") << "\" says " << n << ", which the screen does not show";
            }
        }
    }
    // Not said: the banner, the instructions, what is typed.
    for (const std::string& s : spoken(result)) {
        EXPECT_EQ(s.find("Tallywhirl 1+2"), std::string::npos) << s;
        EXPECT_NE(s, "99") << "a typed answer was echoed";
        EXPECT_NE(s, "Ann") << "a typed name was echoed";
    }
}

TEST_F(ReadAloud, ANewScreenOrQuestionStopsWhatWasStillBeingSaid) {
    writeRecordsFile(startup_test::resetStudents());
    const SessionResult result = play(longSession(), withReadAloud(true));
    // Every clear after something was said stops it at once; a key alone stops nothing.
    bool saying = false;
    for (size_t i = 0; i < result.trace.size(); ++i) {
        const TraceEvent& e = result.trace[i];
        if (e.ev == "speak") {
            saying = true;
        } else if (e.ev == "clear" && saying) {
            ASSERT_LT(i + 1, result.trace.size());
            EXPECT_EQ(result.trace[i + 1].ev, "speak_stop") << "at t " << e.t;
            EXPECT_EQ(result.trace[i + 1].t, e.t);
            saying = false;
        } else if (e.ev == "speak_stop") {
            saying = false;
        } else if (e.ev == "key") {
            EXPECT_TRUE(i + 1 >= result.trace.size() || result.trace[i + 1].ev != "speak_stop");
        }
    }
    // The times table's steps are new questions on one screen: each stops the one before.
    size_t steps = 0;
    for (size_t i = 1; i < result.trace.size(); ++i) {
        const TraceEvent& e = result.trace[i];
        if (e.ev == "speak" && std::regex_match(e.text.at("s"), std::regex("\\d+ times 3 equals \\d+\\."))) {
            ++steps;
            EXPECT_TRUE(steps == 1 || result.trace[i - 1].ev == "speak_stop");
        }
    }
    EXPECT_EQ(steps, 12u);
}

// With read-aloud off nothing is said; with it on, every drawing, tone, key, pause and record of a long
// session is as it was.
TEST_F(ReadAloud, ChangesNothingElse) {
    writeRecordsFile(startup_test::resetStudents());
    const SessionResult off = play(longSession(), withReadAloud(false));
    const std::string savedOff = readFile(path);
    writeRecordsFile(startup_test::resetStudents());
    const SessionResult on = play(longSession(), withReadAloud(true));
    const std::string savedOn = readFile(path);

    EXPECT_TRUE(spoken(off).empty());
    for (const TraceEvent& e : off.trace) EXPECT_FALSE(isSpeech(e)) << e.raw;
    EXPECT_GT(spoken(on).size(), 300u);
    std::vector<std::string> linesOff;
    std::vector<std::string> linesOn;
    for (const TraceEvent& e : off.trace) linesOff.push_back(e.raw);
    for (const TraceEvent& e : on.trace) {
        if (!isSpeech(e))
            linesOn.push_back(e.raw);
    }
    ASSERT_EQ(linesOn.size(), linesOff.size());
    for (size_t i = 0; i < linesOff.size(); ++i) ASSERT_EQ(linesOn[i], linesOff[i]) << "line " << i;
    EXPECT_EQ(on.status, off.status);
    EXPECT_EQ(on.endMs, off.endMs);
    EXPECT_EQ(on.frame.pixels, off.frame.pixels);
    ASSERT_EQ(on.speaker.size(), off.speaker.size());
    for (size_t i = 0; i < on.speaker.size(); ++i) {
        EXPECT_EQ(on.speaker[i].timeMs, off.speaker[i].timeMs);
        EXPECT_EQ(on.speaker[i].hertz, off.speaker[i].hertz);
    }
    EXPECT_EQ(savedOn, savedOff);
}

// F12 is the host's key: it switches read-aloud and says so, and the program never sees it. The
// options' sound switch silences speech as it silences the tones.
TEST_F(ReadAloud, F12AndTheSoundSwitch) {
    writeRecordsFile(startup_test::resetStudents());
    const std::string keys =
        "<F12> <Space> \"Ann\" <Enter> \"Lee\" <Enter> y  # on at the Num Lock notice\n"
        "2 <F12> <Esc>                                   # off in the operation menu\n"
        "<F12> <Alt-F9> 4 <Space> <Esc>                  # on again; the sound switched off\n"
        "2 <Esc> <F12> <F12>                             # nothing said, nor announced\n"
        "<Alt-F9> 4 <Space> <Esc> 3 <Esc> <Esc> y        # sound on: speech again\n";
    const SessionResult result = play(keys, withReadAloud(false));
    ASSERT_EQ(result.status, 0);

    std::vector<long long> switches;
    for (const TraceEvent& e : result.trace) {
        if (e.ev == "read_aloud")
            switches.push_back(e.number.at("on"));
        EXPECT_FALSE(e.ev == "key" && e.number.at("code") == 88) << "F12 reached the program";
    }
    EXPECT_EQ(switches, (std::vector<long long>{1, 0, 1, 0, 1}));

    const std::vector<std::string> said = spoken(result);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "Read aloud on");
    EXPECT_EQ(said[1], "Type your first name, and press Enter.");
    auto index = [&](const std::string& s, size_t from = 0) {
        for (size_t i = from; i < said.size(); ++i) {
            if (said[i] == s)
                return i;
        }
        return said.size();
    };
    const size_t off = index("Read aloud off");
    ASSERT_LT(off, said.size());
    // Off in the operation menu: its items were said before, nothing after but "Read aloud on".
    EXPECT_EQ(said[off - 1], "Press 1, 2, or 3. Escape to go back.");
    EXPECT_EQ(said[off + 1], "Read aloud on");
    // The sound switched off at the options: from then on nothing is said and F12 announces nothing,
    // until the second visit to the sound switch turns it back on: the main menu is said again.
    EXPECT_EQ(said[off + 2], "1: Activity Graph.");
    EXPECT_EQ(said[off + 8], "Choose a number, or Escape.");
    EXPECT_EQ(said[off + 9], "1: Counting.");
    EXPECT_EQ(index("1: More or less.", off), off + 14);
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[said.size() - 2], "Exit Tallywhirl 1 plus 2? Press y for yes, or n for no.");
    EXPECT_EQ(said.back(), "Goodbye! See you soon!");
}

// The WAV file of a run: 16-bit mono samples after the 44-byte header.
std::vector<int16_t> wavSamples(const std::string& file) {
    const std::string bytes = readFile(file);
    std::vector<int16_t> samples;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return samples;
}

double rms(const std::vector<int16_t>& samples, long long fromMs, long long toMs) {
    const size_t from = static_cast<size_t>(fromMs * 44100 / 1000);
    const size_t to = std::min(samples.size(), static_cast<size_t>(toMs * 44100 / 1000));
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Speech is heard in the WAV file where the trace says it was said (and stops where it was stopped);
// with read-aloud off the file holds the speaker alone.
TEST_F(ReadAloud, SpeechIsInTheWavFile) {
    const std::string directory = testing_support::makeTempDirectory("tw-read-aloud");
    ASSERT_FALSE(directory.empty());
    // The Num Lock notice (about 7 s of speech) waits for its key until 12 s, after its three beeps; the
    // first-name prompt (under 3 s of speech) until 15 s, after its beep.
    const std::string keys =
        "<wait 12000> <Space> <wait 3000> \"Ann\" <Enter> \"Lee\" <Enter> y <wait 5000> <Esc> y";
    SessionOptions options;
    options.audioOutPath = directory + "/off.wav";
    writeRecordsFile(startup_test::resetStudents());
    const SessionResult off = play(keys, options);
    options.audioOutPath = directory + "/on.wav";
    options.readAloud = true;
    writeRecordsFile(startup_test::resetStudents());
    const SessionResult on = play(keys, options);
    const std::vector<int16_t> silent = wavSamples(directory + "/off.wav");
    const std::vector<int16_t> spoken = wavSamples(directory + "/on.wav");
    ASSERT_EQ(silent.size(), spoken.size());

    long long noticeMs = -1;
    long long stoppedMs = -1;
    long long firstNameMs = -1;
    for (const TraceEvent& e : on.trace) {
        if (e.ev == "speak" && e.text.at("s").rfind("Please be sure", 0) == 0)
            noticeMs = e.t;
        if (e.ev == "speak_stop" && noticeMs >= 0 && stoppedMs < 0)
            stoppedMs = e.t;
        if (e.ev == "speak" && e.text.at("s") == "Type your first name, and press Enter.")
            firstNameMs = e.t;
    }
    ASSERT_GE(noticeMs, 0);
    ASSERT_EQ(stoppedMs, 12000);
    ASSERT_EQ(firstNameMs, 12000);
    // Before anything is said both files are the same; after the notice's beeps only speech sounds.
    for (size_t i = 0; i < static_cast<size_t>(noticeMs * 44100 / 1000); ++i) ASSERT_EQ(spoken[i], silent[i]);
    EXPECT_EQ(rms(silent, noticeMs + 900, stoppedMs), 0.0);
    EXPECT_GT(rms(spoken, noticeMs + 900, stoppedMs), 1000.0);
    // The notice was cut off when the next screen came: after the prompt's beep its own words follow at
    // once, and end before the name is typed, where the rest of the notice would still be sounding.
    EXPECT_EQ(rms(silent, firstNameMs + 110, 15000), 0.0);
    EXPECT_GT(rms(spoken, firstNameMs + 110, firstNameMs + 1500), 1000.0);
    EXPECT_EQ(rms(spoken, 14900, 15000), 0.0);
}

// Without the speech engine the run is the same, the words are still traced, and standard error says
// once how to install it.
TEST_F(ReadAloud, WithoutTheEngineTheTutorRunsAsBefore) {
    const std::string directory = testing_support::makeTempDirectory("tw-no-engine");
    ASSERT_FALSE(directory.empty());
    // Read-aloud switched off and on again with F12: still said once only.
    std::ofstream(directory + "/on.keys")
        << "<Space> \"Ann\" <Enter> \"Lee\" <Enter> y <F12> <F12> 2 <Esc> <Esc> y\n";
    std::ofstream(directory + "/off.keys") << "<Space> \"Ann\" <Enter> \"Lee\" <Enter> y 2 <Esc> <Esc> y\n";
    const auto run = [&](const std::string& name, const char* switches) {
        writeRecordsFile(startup_test::resetStudents());
        const std::string command =
            "TALLYWHIRL_SPEECH_LIBRARY=" + directory + "/none.so '" TALLYWHIRL_BINARY "' --headless " +
            switches + " --records '" + path + "' --keys '" + directory + "/" + name +
            ".keys' --audio-out '" + directory + "/" + name + ".wav' 2>'" + directory + "/" + name + ".err'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(run("on", "--read-aloud"), 0);
    EXPECT_EQ(run("off", ""), 0);
    EXPECT_EQ(readFile(directory + "/on.err"),
              "tallywhirl: read-aloud cannot be heard without the speech engine; install it with \"apt-get "
              "install libespeak-ng1 espeak-ng-data\" (or tools/deps.sh run)\n");
    EXPECT_EQ(readFile(directory + "/off.err"), "");
    // The WAV file holds the speaker alone, as without read-aloud.
    const std::string on = readFile(directory + "/on.wav");
    EXPECT_GT(on.size(), 44100u);
    EXPECT_TRUE(on == readFile(directory + "/off.wav"));
}

}  // namespace
