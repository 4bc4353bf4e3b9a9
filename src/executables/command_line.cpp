// The executable's command line: "--name value" or "--name=value" for options with a value, "--name" for
// switches.
#include "executables/command_line.h"

#include <cstdlib>
#include <string>

#include "platform/machine.h"

namespace {

// A window larger than 16 times the biggest mode would not fit any display.
constexpr long long MaxScale = 16;
// Calendar seconds up to the year 9999.
constexpr long long MaxStartTime = 253402300799LL;

// The kind decides how parseCommandLine gets the value and what acceptable tests: a Switch refuses
// one and stores with an empty string, a Text must not be empty, and a Number must pass inRange
// before its store converts it.
enum class Kind { Switch, Text, Number };

using Value = const std::string&;

// An option: its name, its kind, whether it needs --headless, and where its value goes (store). A
// switch has no value; a text is never empty and passes its check when it has one; a number is in its
// range. Only an acceptable value is stored.
struct OptionRule {
    const char* name;
    Kind kind;
    bool headlessOnly;
    // A plain function pointer, so the lambdas in Rules can capture nothing and reach the result
    // only through line. It runs after acceptable has passed the value, which is why the number
    // rows can call strtoll without looking for errors.
    void (*store)(CommandLine& line, Value value);
    // An extra test after the one for the kind; null means there is none. A check that returns
    // false has to fill error itself, because acceptable passes its result straight on.
    bool (*check)(Value value, std::string& error) = nullptr;
    long long min = 0;  // a number's range, and what it counts ("--N needs COUNTS from MIN to MAX")
    long long max = 0;
    const char* counts = "";
};

bool checkAdapter(Value value, std::string& error) {
    if (pc::findAdapter(value.c_str()) != nullptr)
        return true;
    // The names are written out by hand here and again in helpText, while the test itself asks
    // pc::findAdapter; a change to the adapters has to be carried into both texts.
    error = "unknown adapter \"" + value +
            "\" (vga, ega, ega-mono, cga, hercules, ibm8514, mcga, ega64, att400, pc3270, none)";
    return false;
}

// Every option, one row each; the cross-checks (--headless, --out with --report) follow the loop of
// parseCommandLine.
// clang-format off
const OptionRule Rules[] = {
    {"headless", Kind::Switch, false, [](CommandLine& l, Value) { l.headless = true; }},
    {"adapter", Kind::Text, false, [](CommandLine& l, Value v) { l.run.adapter = v; }, checkAdapter},
    {"scale", Kind::Number, false,
     [](CommandLine& l, Value v) { l.window.scale = static_cast<int>(std::strtoll(v.c_str(), nullptr, 10)); },
     nullptr, 1, MaxScale, "a whole number"},
    {"fullscreen", Kind::Switch, false, [](CommandLine& l, Value) { l.window.fullscreen = true; }},
    {"mute", Kind::Switch, false, [](CommandLine& l, Value) { l.window.mute = true; }},
    {"keys", Kind::Text, true, [](CommandLine& l, Value v) { l.headlessRun.keysPath = v; }},
    {"trace", Kind::Text, false, [](CommandLine& l, Value v) { l.run.tracePath = v; }},
    {"shots", Kind::Text, true, [](CommandLine& l, Value v) { l.headlessRun.shotsDir = v; }},
    {"audio-out", Kind::Text, true, [](CommandLine& l, Value v) { l.headlessRun.audioOutPath = v; }},
    {"start-time", Kind::Number, true,
     [](CommandLine& l, Value v) { l.headlessRun.startTime = std::strtoll(v.c_str(), nullptr, 10); },
     nullptr, 0, MaxStartTime, "whole calendar seconds"},
    {"records", Kind::Text, false,
     [](CommandLine& l, Value v) {
         // recordsPath keeps the last file given, while reportRecords gathers each one in order.
         // The size of that list is how parseCommandLine later notices a repeated --records.
         l.tutor.recordsPath = v;
         l.tutor.reportRecords.push_back(v);
     }},
    {"new-records", Kind::Text, false, [](CommandLine& l, Value v) { l.tutor.newRecordsPath = v; }},
    {"test-card", Kind::Switch, false, [](CommandLine& l, Value) { l.testCard = true; }},
    {"help", Kind::Switch, false, [](CommandLine& l, Value) { l.help = true; }},
    {"version", Kind::Switch, false, [](CommandLine& l, Value) { l.version = true; }},
    {"report", Kind::Switch, false, [](CommandLine& l, Value) { l.tutor.report = true; }},
    {"out", Kind::Text, false, [](CommandLine& l, Value v) { l.tutor.reportDir = v; }},
    {"shots-aspect", Kind::Switch, true,
     [](CommandLine& l, Value) { l.headlessRun.shotsFourByThree = true; }},
    {"create-records", Kind::Switch, false, [](CommandLine& l, Value) { l.tutor.createRecords = true; }},
    {"user-records", Kind::Switch, false, [](CommandLine& l, Value) { l.tutor.userRecords = true; }},
    {"read-aloud", Kind::Switch, false, [](CommandLine& l, Value) { l.run.readAloud = true; }},
    {"title", Kind::Text, false, [](CommandLine& l, Value v) { l.tutor.reportTitle = v; }},
};
// clang-format on

// A whole number from min to max in decimal digits.
bool inRange(Value text, long long min, long long max) {
    // Eighteen digits at most keep v below 10^18, which fits a long long, so the loop cannot
    // overflow. Leading zeros count towards the length, and an empty text is refused here as well.
    if (text.empty() || text.size() > 18)
        return false;
    long long v = 0;
    for (char c : text) {
        // Signs, spaces and decimal points fail too, so "+4" and "-1" are not numbers here, and
        // whatever passes is read whole by strtoll in the store.
        if (c < '0' || c > '9')
            return false;
        // Each digit shifts the earlier ones up one place: "16" gives 1, then 1 * 10 + 6 = 16,
        // which is still within the 1 to 16 of --scale; "17" is not.
        v = v * 10 + (c - '0');
    }
    return v >= min && v <= max;
}

// Checks the value of one option; false with a message when it is not acceptable.
bool acceptable(const OptionRule& rule, Value value, std::string& error) {
    const std::string name = rule.name;
    // An empty text must not get through: the cross-checks in parseCommandLine take an empty
    // reportDir, reportTitle or recordsPath to mean that the option was not given, so "--out="
    // would pass unnoticed.
    if (rule.kind == Kind::Text && value.empty()) {
        error = "--" + name + " needs a non-empty value";
        return false;
    }
    if (rule.kind == Kind::Number && !inRange(value, rule.min, rule.max)) {
        // The message is put together from the rule's row, for example "--scale needs a whole
        // number from 1 to 16".
        error = "--" + name + " needs " + rule.counts + " from " + std::to_string(rule.min) + " to " +
                std::to_string(rule.max);
        return false;
    }
    return rule.check == nullptr || rule.check(value, error);
}

}  // namespace

// Goes through the arguments once, from left to right: find the rule, get the value, check it,
// store it. A repeated option therefore overwrites its earlier value, apart from the list
// --records gathers. Rules about combinations wait until after the loop, so the order of options
// does not matter to them. On false, error holds the message and line may already hold the options
// stored before the failure.
bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    const char* headlessOnlyName = nullptr;  // the last option given that needs --headless
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] != nullptr ? argv[i] : "";
        if (arg == "-h")
            arg = "--help";  // the short form everyone tries first
        // At least one character must follow the two dashes, so a bare "--", a plain word and the
        // empty text made from a null argument all end here.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            error = "unexpected argument \"" + arg + "\"";
            return false;
        }
        const size_t equals = arg.find('=');
        // Only the first '=' divides name from value. In "--scale=3" it is at index 7, so the name
        // is the 7 - 2 = 5 characters from index 2; "--title=a=b" gives the value "a=b".
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRule* rule = nullptr;
        for (const OptionRule& r : Rules) {
            // The whole name has to match; shortened names are not accepted. The loop runs on
            // after a match, so names in Rules need to be unique: with two equal rows the later
            // one would be used.
            if (name == r.name)
                rule = &r;
        }
        if (rule == nullptr) {
            error = "unknown option --" + name;
            return false;
        }
        std::string value;
        if (rule->kind == Kind::Switch) {
            // Tests for the '=' itself, so "--mute=" is refused although nothing follows it.
            if (equals != std::string::npos) {
                error = "--" + name + " takes no value";
                return false;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else {
            if (i + 1 >= argc || argv[i + 1] == nullptr) {
                error = "--" + name + " needs a value";
                return false;
            }
            // Moves i past the value so that the loop does not read it as an option. The next
            // argument is taken as it stands, even if it begins with a dash, which is what lets
            // "--keys -" work.
            value = argv[++i];
        }
        if (!acceptable(*rule, value, error))
            return false;
        rule->store(line, value);
        if (rule->headlessOnly)
            headlessOnlyName = rule->name;
    }
    // Judged only now, so --headless may come after the options that need it. When several were
    // given, the message names the last.
    if (headlessOnlyName != nullptr && !line.headless) {
        error = std::string("--") + headlessOnlyName + " works only with --headless";
        return false;
    }
    if (!line.tutor.reportDir.empty() && !line.tutor.report) {
        error = "--out works only with --report";
        return false;
    }
    if (!line.tutor.reportTitle.empty() && !line.tutor.report) {
        error = "--title works only with --report";
        return false;
    }
    // A single --records is valid without --report and names the file of the run; only a longer
    // list needs the report, which can take several.
    if (line.tutor.reportRecords.size() > 1 && !line.tutor.report) {
        error = "--records more than once works only with --report";
        return false;
    }
    // recordsPath is non-empty only after a --records, so this catches the pair in either order.
    if (line.tutor.userRecords && !line.tutor.recordsPath.empty()) {
        error = "--user-records and --records name two records files: give one of them";
        return false;
    }
    return true;
}

// Written by hand, not built from Rules: a new or renamed option has to be entered here and in
// helpText too. The result is a string literal, so the caller must not free it.
const char* usageLine() {
    return "usage: tallywhirl [--headless [--keys FILE|-] [--start-time SECONDS] [--shots DIR] "
           "[--audio-out FILE.wav] [--shots-aspect]] [--adapter NAME] [--scale N] [--fullscreen] [--mute] "
           "[--read-aloud] [--trace FILE] [--records FILE | --user-records] [--create-records] "
           "[--new-records FILE] "
           "[--report [--records FILE|DIR]... [--out DIR] [--title TEXT]] "
           "[--test-card] [--help|-h] [--version]";
}

// The help text names the exit statuses in words.
static_assert(pc::UsageStatus == 64, "the help text gives the usage status as 64");

const char* helpText() {
    // The adjacent literals join into one string. Its numbers are copies, such as the 1 to 16 of
    // --scale from its row in Rules and MaxScale; only the usage status 64 is held to its
    // constant, by the static_assert above.
    return "tallywhirl: a maths tutor for grades 1 and 2.\n"
           "\n"
           "Options (a value follows as --name VALUE or --name=VALUE):\n"
           "  --adapter NAME       the display adapter: vga (default), ega, ega-mono, cga, hercules,\n"
           "                       ibm8514, mcga, ega64, att400, pc3270, or none (no graphics)\n"
           "  --scale N            window scale, 1 to 16 (default: fit the display)\n"
           "  --fullscreen         start full screen\n"
           "  --mute               silence the audio device (timing is unchanged)\n"
           "  --read-aloud         say each screen's questions and words aloud (F12 switches it)\n"
           "  --trace FILE         write the trace of the run (JSON Lines) to FILE\n"
           "  --records FILE       use FILE as the records file instead of TW12RECS.DAT\n"
           "  --user-records       use the records file in the user's data folder,\n"
           "                       $XDG_DATA_HOME/tallywhirl/TW12RECS.DAT (~/.local/share/tallywhirl/),\n"
           "                       made with three empty places at the first start\n"
           "  --create-records     before starting, write a starting records file when there is none\n"
           "  --new-records FILE   write a starting records file (three empty places) and exit;\n"
           "                       an existing file is never overwritten\n"
           "  --report             write the progress report (tallywhirl-report.html and .csv) from the\n"
           "                       records file, beside it, and exit; the records file is not changed\n"
           "    --records FILE|DIR any number of times: one report of every student of every file (a\n"
           "                       folder gives each file in it whose name ends in .DAT)\n"
           "    --out DIR          write the report into DIR instead of beside the first file\n"
           "    --title TEXT       the class's name, for the report's heading\n"
           "  --test-card          show the drawing test card instead of the tutor (Esc ends it)\n"
           "  --headless           run without a window or audio, on virtual time:\n"
           "    --keys FILE        the key script (docs/key-scripts.md); - reads standard input;\n"
           "                       without it the run ends when the first key is asked for\n"
           "    --start-time SECS  calendar seconds at the start (default 1767225600)\n"
           "    --shots DIR        where <shot NAME> writes NAME.png: the raw framebuffer (640 x 200\n"
           "                       on CGA, 640 x 350 on EGA, the text screen at 640 x 400)\n"
           "    --shots-aspect     write the shots at 4:3 instead, as the screen is shown\n"
           "    --audio-out FILE   write the speaker to FILE as a 16-bit mono WAV\n"
           "  --help, -h           show this text\n"
           "  --version            show the version\n"
           "\n"
           "Exit status: 0 on the normal end, 1 when start-up fails (graphics, records file), 2 when the\n"
           "records could not be saved, 3 when a headless key script runs out, 64 for a bad command line\n"
           "or key script. --report ends with 0 when both files were written and 1 otherwise.\n";
}
