// The command line: parsing into the settings of the hosts and the tutor, refusals, and the
// executable's own answers.
#include "executables/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/shell.h"

namespace {

// Tests the command line at two levels: argument lists handed straight to parseCommandLine, and
// the built executable run through the shell. parse builds an argv as main would get it, with the
// program name first and a null pointer last that is not counted. The executable tests go through
// run and judge exit status, output and the files left behind, using paths from tempPath. The
// statuses they expect are 0 for success, 1 for a failure at start-up or in writing a file, 3 for
// a script that ran out and 64 for a refused command line.
bool parse(std::vector<std::string> args, CommandLine& line, std::string& error) {
    args.insert(args.begin(), "tallywhirl");
    std::vector<char*> argv;
    // Taken only after the insert above, which may move the strings and leave earlier pointers
    // dangling. data() gives the writable, NUL-terminated buffer that a char* argv calls for.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(args.size()), argv.data(), line, error);
}

TEST(OptionsParse, ValuesEitherSeparateOrAfterAnEqualsSign) {
    CommandLine o;
    std::string error;
    // Mixes both spellings in one call, so a value taken from the next argument must not upset the
    // option after it.
    ASSERT_TRUE(parse({"--headless", "--keys", "k.txt", "--trace=t.jsonl", "--shots", "out",
                       "--audio-out=a.wav", "--start-time", "86400", "--adapter=hercules", "--scale", "3",
                       "--fullscreen", "--mute", "--records", "r.dat", "--test-card"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.headlessRun.keysPath, "k.txt");
    EXPECT_EQ(o.run.tracePath, "t.jsonl");
    EXPECT_EQ(o.headlessRun.shotsDir, "out");
    EXPECT_EQ(o.headlessRun.audioOutPath, "a.wav");
    EXPECT_EQ(o.headlessRun.startTime, 86400);
    EXPECT_EQ(o.run.adapter, "hercules");
    EXPECT_EQ(o.window.scale, 3);
    EXPECT_TRUE(o.window.fullscreen);
    EXPECT_TRUE(o.window.mute);
    EXPECT_EQ(o.tutor.recordsPath, "r.dat");
    EXPECT_TRUE(o.testCard);
    EXPECT_FALSE(o.help);

    // An empty list still passes the program name, as a bare start of the program does.
    CommandLine defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.run.adapter, "vga");
    // --scale 0 is refused further down, so a scale of 0 can only mean that the option was not
    // given.
    EXPECT_EQ(defaults.window.scale, 0);
    EXPECT_EQ(defaults.headlessRun.startTime, 1767225600);

    CommandLine stdinKeys;
    // A lone - is accepted as the value of --keys although it begins with a dash. --help and
    // --version do not stop the parsing: both end up set, next to the other options.
    ASSERT_TRUE(parse({"--headless", "--keys", "-", "--new-records", "n.dat", "--help", "--version"},
                      stdinKeys, error));
    EXPECT_EQ(stdinKeys.headlessRun.keysPath, "-");
    EXPECT_EQ(stdinKeys.tutor.newRecordsPath, "n.dat");
    EXPECT_TRUE(stdinKeys.help);
    EXPECT_TRUE(stdinKeys.version);
}

TEST(OptionsParse, EveryAdapterNameIsAcceptedAndNoOther) {
    // The refusal of other names is covered by the table of bad command lines, where svga and also
    // VGA fail: names are case-sensitive.
    for (const char* name : {"vga", "ega", "ega-mono", "cga", "hercules", "ibm8514", "mcga", "ega64",
                             "att400", "pc3270", "none"}) {
        CommandLine o;
        std::string error;
        EXPECT_TRUE(parse({"--adapter", name}, o, error)) << name << ": " << error;
        EXPECT_EQ(o.run.adapter, name);
    }
}

TEST(OptionsParse, BadCommandLinesAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // A missing value and an empty one get different messages. Numbers must be whole and in range:
    // 2x is not read as 2, nor 1e9 as 1, and 99999999999999999999 is beyond the largest signed
    // 64-bit value, 9223372036854775807, so it must be caught as an overflow. In --start-time -5
    // the -5 is taken as the value and then refused, not treated as another option. The options
    // that belong to headless runs are refused without --headless.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unexpected argument"},
        {{"-help"}, "unexpected argument"},
        {{"file.txt"}, "unexpected argument"},
        {{"--"}, "unexpected argument"},
        {{"--adapter", "svga"}, "unknown adapter"},
        {{"--adapter", "VGA"}, "unknown adapter"},
        {{"--adapter"}, "needs a value"},
        {{"--adapter="}, "non-empty"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "17"}, "--scale"},
        {{"--scale", "2x"}, "--scale"},
        {{"--scale=-1"}, "--scale"},
        {{"--scale", ""}, "--scale"},
        {{"--headless", "--start-time", "-5"}, "--start-time"},
        {{"--headless", "--start-time", "1e9"}, "--start-time"},
        {{"--headless", "--start-time", "99999999999999999999"}, "--start-time"},
        {{"--headless=yes"}, "takes no value"},
        {{"--mute=1"}, "takes no value"},
        {{"--keys", "k.txt"}, "only with --headless"},
        {{"--shots", "d"}, "only with --headless"},
        {{"--audio-out", "a.wav"}, "only with --headless"},
        {{"--start-time", "5"}, "only with --headless"},
        {{"--headless", "--trace"}, "needs a value"},
    };
    for (const Case& c : cases) {
        CommandLine o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        // Only a fragment is looked for, so the rest of the message can be reworded freely.
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.args[0] << " -> " << error;
    }
}

// The executable, run through the shell; its standard output and status.
using Ran = testing_support::ShellRun;

// prefix goes before the executable (an environment change, a time limit).
Ran run(const std::string& arguments, const std::string& prefix = "") {
    // Only the executable's path is quoted here. arguments reaches the shell as it stands, which
    // lets callers add redirections, here-documents or further commands but leaves the quoting of
    // paths to them. A prefix has to end with a blank.
    const std::string command = prefix + "'" + TALLYWHIRL_BINARY + "' " + arguments;
    return testing_support::runShell(command);
}

// The process id keeps test programs that run at the same time apart; within one process, the name
// has to do it.
std::string tempPath(const char* name) {
    return std::string("/tmp/tw_options_") + std::to_string(::getpid()) + "_" + name;
}

TEST(OptionsExecutable, HelpVersionAndABadOption) {
    const Ran help = run("--help");
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(help.out.rfind("usage: tallywhirl", 0), 0u);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);

    const Ran version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind(std::string("tallywhirl ") + TALLYWHIRL_VERSION + "\n", 0), 0u);
    EXPECT_NE(version.out.find("Dr. A. V. Hershey"), std::string::npos);

    const std::string err = tempPath("err.txt");
    // Standard error goes to a file so that the two streams can be judged apart: a refusal must
    // leave standard output empty and put both message and usage on standard error.
    const Ran bad = run("--adapter svga 2>'" + err + "'");
    EXPECT_EQ(bad.status, 64);
    EXPECT_EQ(bad.out, "");
    std::ifstream in(err);
    // The extra parentheses round the first argument matter: without them the line would declare a
    // function instead of reading the file.
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("unknown adapter"), std::string::npos);
    EXPECT_NE(message.find("usage: tallywhirl"), std::string::npos);
    std::remove(err.c_str());
}

TEST(OptionsExecutable, TheTestCardEndsOnEscAndASpentScriptWith3) {
    const std::string trace = tempPath("trace.jsonl");
    // With --keys - the script comes from standard input, here a here-document. Quoting EOF keeps
    // the shell from expanding anything inside it.
    const Ran card = run("--headless --test-card --trace '" + trace + "' --keys - <<'EOF'\n<Esc>\nEOF");
    EXPECT_EQ(card.status, 0);
    std::ifstream in(trace);
    std::string line;
    std::string last;
    while (std::getline(in, line)) last = line;
    // The loop leaves the final line of the trace in last, so the exit event must be the last
    // thing written.
    EXPECT_NE(last.find("\"ev\":\"exit\""), std::string::npos) << last;

    // /dev/null is an empty script, so the first request for a key already ends the run.
    const Ran spent = run("--headless --test-card --keys /dev/null");
    EXPECT_EQ(spent.status, 3);
    std::remove(trace.c_str());
}

TEST(OptionsExecutable, NewRecordsWritesOnceAndRefusesToOverwrite) {
    const std::string file = tempPath("recs.dat");
    // A leftover from an earlier run with the same process id would make the first call refuse.
    std::remove(file.c_str());
    EXPECT_EQ(run("--new-records '" + file + "'").status, 0);
    std::ifstream in(file, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(image.size(), 1524u);  // the records image, with a CR before every LF
    EXPECT_EQ(run("--new-records '" + file + "' 2>/dev/null").status, 1);
    std::ifstream again(file, std::ios::binary);
    const std::string unchanged((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    // The refusal alone is not enough: the bytes must be the same as before the second call.
    EXPECT_EQ(unchanged, image);
    std::remove(file.c_str());
}

TEST(OptionsExecutable, TheRecordsOptionNamesTheFileTheProgramLoads) {
    const std::string trace = tempPath("records_trace.jsonl");
    const std::string missing = tempPath("missing.dat");
    // Makes sure that the name really has no file behind it.
    std::remove(missing.c_str());
    // No such file: start-up reports it and ends with status 1 before asking for any key.
    const Ran ran =
        run("--headless --records '" + missing + "' --trace '" + trace + "' --keys /dev/null 2>/dev/null");
    EXPECT_EQ(ran.status, 1);
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Status 1 could have other causes; the records event with ok 0 shows that loading was tried
    // and failed.
    EXPECT_NE(text.find("\"ev\":\"records\""), std::string::npos);
    EXPECT_NE(text.find("\"ok\":0"), std::string::npos);
    std::remove(trace.c_str());
}

// Standard error of a run, from the file it was sent to.
std::string readText(const std::string& path) {
    // Also used for records files and PNG images, which is fine on POSIX systems, where text mode
    // alters no bytes. A file that cannot be opened gives an empty string, so use exists to tell a
    // missing file from an empty one.
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The environment drops the display variables and points XDG_RUNTIME_DIR at nothing, so a Wayland
// socket with the default name is not found either. Should a window open after all, timeout ends
// the run after 60 seconds with status 124, which fails the check for 1.
TEST(OptionsExecutable, WithoutADisplayTheWindowHostEndsAtOnceWithOneLine) {
    const std::string records = tempPath("nodisplay.dat");
    const std::string err = tempPath("nodisplay.err");
    std::remove(records.c_str());
    // No window system and no driver named: SDL would fall back to one that shows nothing. The tutor
    // never starts, so not even the run command's starting records file is written.
    const Ran ran = run("--create-records --records '" + records + "' 2>'" + err + "'; exit $?",
                        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                        "XDG_RUNTIME_DIR=/nonexistent timeout 60 ");
    const std::string message = readText(err);
    EXPECT_EQ(ran.status, 1) << message;
    const size_t at = message.find("tallywhirl: no display: ");
    ASSERT_NE(at, std::string::npos) << message;
    // Cuts out the one line, since other output may surround it. If no newline follows, find
    // returns npos and the length is still large enough for substr to take everything to the end.
    const std::string line = message.substr(at, message.find('\n', at) - at);
    EXPECT_NE(line.find("; use --headless for scripted runs"), std::string::npos) << line;
    struct stat info {};
    // A non-zero result from stat means there is no such file, so the tutor was not started.
    EXPECT_NE(::stat(records.c_str(), &info), 0);
    std::remove(records.c_str());
    std::remove(err.c_str());
}

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

TEST(OptionsParse, ShortHelpAndTheNewSwitches) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(parse({"-h"}, o, error)) << error;
    EXPECT_TRUE(o.help);
    ASSERT_TRUE(parse({"--headless", "--shots-aspect", "--create-records"}, o, error)) << error;
    EXPECT_TRUE(o.headlessRun.shotsFourByThree);
    EXPECT_TRUE(o.tutor.createRecords);
    EXPECT_FALSE(parse({"--create-records=yes"}, o, error));
}

TEST(OptionsExecutable, ShortHelpIsTheLongHelp) {
    const Ran shortHelp = run("-h");
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, run("--help").out);
    EXPECT_NE(shortHelp.out.find("--create-records"), std::string::npos);
}

// The run command passes --create-records: only a run that starts the tutor writes a records file.
TEST(OptionsExecutable, CreateRecordsWritesAStartingFileOnlyWhenTheTutorStarts) {
    const std::string file = tempPath("created.dat");
    const std::string other = tempPath("other.dat");
    std::remove(file.c_str());
    std::remove(other.c_str());
    const std::string records = "--create-records --records '" + file + "' ";
    // These either print an answer, are refused or show only the test card. Their statuses differ,
    // so only the absence of the file is checked.
    for (const char* nothing : {"--help", "-h", "--version", "--adapter svga 2>/dev/null",
                                "--bogus 2>/dev/null", "--headless --test-card --keys /dev/null"}) {
        run(records + nothing);
        EXPECT_FALSE(exists(file)) << nothing;
    }
    // --new-records writes its own file and ends the run, so the file named by --records stays
    // absent even with --create-records given.
    EXPECT_EQ(run(records + "--new-records '" + other + "'").status, 0);
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(exists(other));

    // The tutor starts (and the empty script ends it at the first key): the file is there, whole.
    EXPECT_EQ(run(records + "--headless --keys /dev/null").status, 3);
    // Read before the file is replaced below; the copy made by --new-records serves as the
    // reference.
    const std::string made = readText(file);
    EXPECT_GE(made.size(), 1524u);
    EXPECT_EQ(made, readText(other));  // the same starting file
    // An existing file is left as it is.
    { std::ofstream(file, std::ios::binary) << "kept"; }
    // How a run ends on a four-byte records file is not checked here, only that --create-records
    // leaves the file alone.
    run(records + "--headless --keys /dev/null 2>/dev/null");
    EXPECT_EQ(readText(file), "kept");
    std::remove(file.c_str());
    std::remove(other.c_str());
}

TEST(OptionsExecutable, AnAudioFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
    const std::string err = tempPath("audio.err");
    const std::string trace = tempPath("audio_trace.jsonl");
    // The trace is asked for only as evidence: if it is missing afterwards, the run never began.
    // An old one has to go first.
    std::remove(trace.c_str());
    const Ran ran = run("--headless --test-card --keys /dev/null --trace '" + trace +
                        "' --audio-out /nonexistent-dir/run.wav 2>'" + err + "'");
    // Counts as a refused command line, hence 64 and not 1.
    EXPECT_EQ(ran.status, 64);
    EXPECT_NE(
        readText(err).find("cannot write the audio file /nonexistent-dir/run.wav: No such file or directory"),
        std::string::npos)
        << readText(err);
    EXPECT_FALSE(exists(trace));  // refused before anything ran
    // A directory under the name is refused the same way.
    EXPECT_EQ(run("--headless --test-card --keys /dev/null --audio-out /tmp 2>/dev/null").status, 64);
    std::remove(err.c_str());
}

// The width and height in a PNG file's header.
std::pair<int, int> pngSize(const std::string& path) {
    const std::string bytes = readText(path);
    // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // so width is at offset 16 and height at 20, and 24 bytes are the least that hold both. A
    // missing or cut-off file gives 0 by 0, which matches no expected size.
    if (bytes.size() < 24)
        return {0, 0};
    // PNG numbers are big-endian. 640 is stored as 0, 0, 2, 128, giving 2 * 256 + 128. Without the
    // cast to unsigned char, the 128 could be negative where char is signed and spoil the upper
    // bits.
    auto word = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {word(16), word(20)};
}

TEST(OptionsExecutable, ShotsAreTheRawFramebufferOrFourByThreeOnRequest) {
    const std::string dir = tempPath("shots");
    ::mkdir(dir.c_str(), 0755);
    struct Case {
        const char* adapter;
        int width, rawHeight, aspectHeight;
    };
    // The 4:3 picture keeps the width and sets the height to three quarters of it: 640 gives 480
    // and 720 gives 540. VGA is 4:3 already, so both of its heights are 480.
    for (const Case& c : {Case{"cga", 640, 200, 480}, Case{"ega", 640, 350, 480},
                          Case{"hercules", 720, 348, 540}, Case{"vga", 640, 480, 480}}) {
        SCOPED_TRACE(c.adapter);
        const std::string common =
            std::string("--headless --test-card --adapter ") + c.adapter + " --shots '" + dir + "' ";
        // The word after shot names the picture, so this run writes raw.png and the next
        // aspect.png into the same directory.
        EXPECT_EQ(run(common + "--keys - <<'EOF'\n<shot raw> <Esc>\nEOF").status, 0);
        EXPECT_EQ(run(common + "--shots-aspect --keys - <<'EOF'\n<shot aspect> <Esc>\nEOF").status, 0);
        EXPECT_EQ(pngSize(dir + "/raw.png"), std::make_pair(c.width, c.rawHeight));
        EXPECT_EQ(pngSize(dir + "/aspect.png"), std::make_pair(c.width, c.aspectHeight));
        // Removed on each round so that the next adapter cannot pass on old pictures, and because
        // rmdir needs an empty directory.
        std::remove((dir + "/raw.png").c_str());
        std::remove((dir + "/aspect.png").c_str());
    }
    ::rmdir(dir.c_str());
    // Shots belong to headless runs.
    EXPECT_EQ(run("--shots-aspect 2>/dev/null").status, 64);
}

}  // namespace
