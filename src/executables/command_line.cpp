// The executable's command line: "--name value" or "--name=value" for options with a value, "--name" for
// switches.
#include "executables/command_line.h"

#include <cstring>

#include "platform/machine.h"

using pc::HostOptions;

namespace {

// A window larger than 16 times the biggest mode would not fit any display.
constexpr long long MaxScale = 16;
// Calendar seconds up to the year 9999.
constexpr long long MaxStartTime = 253402300799LL;

enum class Kind { Switch, Text, Number };

struct OptionRule {
    const char* name;
    Kind kind;
    bool headlessOnly;
};

constexpr OptionRule Specs[] = {
    {"headless", Kind::Switch, false},
    {"adapter", Kind::Text, false},
    {"scale", Kind::Number, false},
    {"fullscreen", Kind::Switch, false},
    {"mute", Kind::Switch, false},
    {"keys", Kind::Text, true},
    {"trace", Kind::Text, false},
    {"shots", Kind::Text, true},
    {"audio-out", Kind::Text, true},
    {"start-time", Kind::Number, true},
    {"records", Kind::Text, false},
    {"new-records", Kind::Text, false},
    {"test-card", Kind::Switch, false},
    {"help", Kind::Switch, false},
    {"version", Kind::Switch, false},
    {"report", Kind::Switch, false},
    {"out", Kind::Text, false},
    {"shots-aspect", Kind::Switch, true},
    {"create-records", Kind::Switch, false},
    {"read-aloud", Kind::Switch, false},
};

bool parseInteger(const std::string& text, long long min, long long max, long long& value) {
    if (text.empty() || text.size() > 18)
        return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max)
        return false;
    value = v;
    return true;
}

// Stores the value of one option; false with a message when it is not acceptable.
bool apply(const OptionRule& rule, const std::string& value, HostOptions& options, std::string& error) {
    const std::string name = rule.name;
    if (rule.kind == Kind::Text && value.empty()) {
        error = "--" + name + " needs a non-empty value";
        return false;
    }
    if (name == "headless")
        options.headless = true;
    else if (name == "fullscreen")
        options.fullscreen = true;
    else if (name == "mute")
        options.mute = true;
    else if (name == "test-card")
        options.testCard = true;
    else if (name == "shots-aspect")
        options.shotsAspect = true;
    else if (name == "create-records")
        options.createRecords = true;
    else if (name == "read-aloud")
        options.readAloud = true;
    else if (name == "help")
        options.help = true;
    else if (name == "version")
        options.version = true;
    else if (name == "report")
        options.report = true;
    else if (name == "out")
        options.reportDir = value;
    else if (name == "keys")
        options.keysPath = value;
    else if (name == "trace")
        options.tracePath = value;
    else if (name == "shots")
        options.shotsDir = value;
    else if (name == "audio-out")
        options.audioOutPath = value;
    else if (name == "records")
        options.recordsPath = value;
    else if (name == "new-records")
        options.newRecordsPath = value;
    else if (name == "adapter") {
        if (pc::findAdapter(value.c_str()) == nullptr) {
            error = "unknown adapter \"" + value +
                    "\" (vga, ega, ega-mono, cga, hercules, ibm8514, mcga, ega64, att400, pc3270, none)";
            return false;
        }
        options.adapter = value;
    } else if (name == "scale") {
        long long v = 0;
        if (!parseInteger(value, 1, MaxScale, v)) {
            error = "--scale needs a whole number from 1 to " + std::to_string(MaxScale);
            return false;
        }
        options.scale = static_cast<int>(v);
    } else if (name == "start-time") {
        long long v = 0;
        if (!parseInteger(value, 0, MaxStartTime, v)) {
            error = "--start-time needs whole calendar seconds from 0 to " + std::to_string(MaxStartTime);
            return false;
        }
        options.startTime = v;
    }
    return true;
}

}  // namespace

bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
    bool headlessOnlyGiven = false;
    std::string headlessOnlyName;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] != nullptr ? argv[i] : "";
        if (arg == "-h")
            arg = "--help";  // the short form everyone tries first
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            error = "unexpected argument \"" + arg + "\"";
            return false;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRule* rule = nullptr;
        for (const OptionRule& s : Specs) {
            if (name == s.name)
                rule = &s;
        }
        if (rule == nullptr) {
            error = "unknown option --" + name;
            return false;
        }
        std::string value;
        if (rule->kind == Kind::Switch) {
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
            value = argv[++i];
        }
        if (!apply(*rule, value, options, error))
            return false;
        if (rule->headlessOnly) {
            headlessOnlyGiven = true;
            headlessOnlyName = name;
        }
    }
    if (headlessOnlyGiven && !options.headless) {
        error = "--" + headlessOnlyName + " works only with --headless";
        return false;
    }
    if (!options.reportDir.empty() && !options.report) {
        error = "--out works only with --report";
        return false;
    }
    return true;
}

const char* usageLine() {
    return "usage: tallywhirl [--headless [--keys FILE|-] [--start-time SECONDS] [--shots DIR] "
           "[--audio-out FILE.wav] [--shots-aspect]] [--adapter NAME] [--scale N] [--fullscreen] [--mute] "
           "[--read-aloud] [--trace FILE] [--records FILE] [--create-records] [--new-records FILE] [--report "
           "[--out DIR]] "
           "[--test-card] [--help|-h] [--version]";
}

const char* helpText() {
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
           "  --create-records     before starting, write a starting records file when there is none\n"
           "  --new-records FILE   write a starting records file (three empty places) and exit;\n"
           "                       an existing file is never overwritten\n"
           "  --report             write the progress report (tallywhirl-report.html and .csv) from the\n"
           "                       records file, beside it, and exit; the records file is not changed\n"
           "    --out DIR          write the report into DIR instead\n"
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
