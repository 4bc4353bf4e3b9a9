// A host's settings as the command line gives them: which host, which adapter, and how it runs.
#pragma once

#include <string>

namespace pc {

struct HostOptions {
    bool headless = false;
    std::string adapter = "vga";
    int scale = 0;  // window scale; 0 lets the host choose
    bool fullscreen = false;
    bool mute = false;           // silences the audio device only (the speaker and speech)
    bool readAloud = false;      // --read-aloud: say each screen's words from the start
    std::string keysPath;        // headless: key script, "-" for standard input
    std::string tracePath;       // both hosts
    std::string shotsDir;        // headless: where <shot NAME> writes NAME.png
    bool shotsAspect = false;    // headless: --shots-aspect, shots at 4:3 rather than the raw framebuffer
    bool createRecords = false;  // --create-records: write a starting records file first when there is none
    std::string audioOutPath;    // headless: WAV of the speaker
    long long startTime = 1767225600;  // headless: calendar seconds at start (2026-01-01 00:00 UTC)
    std::string recordsPath;           // --records FILE
    std::string newRecordsPath;        // --new-records FILE: write a starting file and exit
    bool report = false;               // --report: write the progress report and exit
    std::string reportDir;             // --out DIR: where the report goes (default: beside the records file)
    bool testCard = false;             // --test-card: the kernel's test card instead of the program
    bool help = false;
    bool version = false;
};

}  // namespace pc
