// The executable's command line: what it asks for, parsed into the settings of the hosts and of the
// tutor, the usage line and the help text. A new option is one row of the option table in
// command_line.cpp (its name, its kind and where its value goes), a field here or in its host's
// settings, and a line in usageLine and helpText.
#pragma once

#include <string>
#include <vector>

#include "platform/hosts/headless.h"
#include "platform/hosts/sdl.h"
#include "platform/start_up.h"

// What the command line asks of the tutor itself rather than of a host.
struct TutorOptions {
    std::string recordsPath;     // --records FILE (default: TW12RECS.DAT in the working directory)
    bool userRecords = false;    // --user-records: the records file in the user's data folder
    bool createRecords = false;  // --create-records: write a starting records file first when there is none
    std::string newRecordsPath;  // --new-records FILE: write a starting file and exit
    bool report = false;         // --report: write the progress report and exit
    std::string reportDir;       // --out DIR: where the report goes (default: beside the records file)
    // The class report: every --records in order (recordsPath keeps the last), and --title TEXT.
    std::vector<std::string> reportRecords;
    std::string reportTitle;
};

struct CommandLine {
    bool headless = false;            // --headless: the headless host instead of the window
    pc::RunOptions run;               // every host: --adapter, --trace
    pc::WindowOptions window;         // the window: --scale, --fullscreen, --mute
    pc::HeadlessOptions headlessRun;  // headless: --keys, --start-time, --shots, --shots-aspect, --audio-out
    TutorOptions tutor;
    bool testCard = false;  // --test-card: the kernel's test card instead of the tutor
    bool help = false;      // --help, -h
    bool version = false;   // --version
};

// Parses argv; false with a message in error for a bad option (the caller prints the usage line and
// ends with pc::UsageStatus).
bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);
// The usage line and the help text.
const char* usageLine();
const char* helpText();
