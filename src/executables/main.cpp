// The executable: reads the command line, then runs the tutor (or the test card) on the chosen host.
// The only place that knows both the program and the hosts.
#include <cstdio>
#include <ctime>
#include <string>

#include "executables/command_line.h"
#include "model/records.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdl.h"
#include "platform/test_card.h"
#include "program/startup.h"
#include "report/report_files.h"

#ifndef TALLYWHIRL_VERSION
#define TALLYWHIRL_VERSION "unknown"
#endif

namespace {

// The status of a bad command line (the BSD convention for usage errors).
constexpr int UsageStatus = 64;

// --report: the progress report from the records file, dated with today's local date.
int writeReport(const pc::HostOptions& options) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const ReportDate date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const std::string records = options.recordsPath.empty() ? recordsPath() : options.recordsPath;
    std::string message;
    if (!writeReportFiles(records, options.reportDir, date, message)) {
        std::fprintf(stderr, "tallywhirl: %s\n", message.c_str());
        return 1;
    }
    std::puts(message.c_str());
    return 0;
}

// --create-records: the host calls this only once it is running (a window is open, or the headless
// host has accepted its files), so a run that never starts the tutor makes no file; an existing file
// is never touched.
int runProgramCreatingRecords() {
    const char* message = writeNewRecordsFileIfMissing(recordsPath());
    if (message != nullptr)
        std::fprintf(stderr, "tallywhirl: %s\n", message);
    return runProgram();
}

}  // namespace

int main(int argc, char** argv) {
    pc::HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tallywhirl: %s\n%s\n", error.c_str(), usageLine());
        return UsageStatus;
    }
    if (options.help) {
        std::fputs(usageLine(), stdout);
        std::fputs("\n\n", stdout);
        std::fputs(helpText(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("tallywhirl " TALLYWHIRL_VERSION);
        // The stroked font's licence asks that these acknowledgements travel with the font data.
        std::puts(
            "\nThe stroked font is converted from the Hershey Fonts, which were originally created by\n"
            "Dr. A. V. Hershey while working at the U. S. National Bureau of Standards. The format of\n"
            "the font data they were distributed in was originally created by James Hurt, Cognition,\n"
            "Inc., 900 Technology Park Drive, Billerica, MA 01821. See docs/FONTS.md.");
        return 0;
    }
    if (!options.newRecordsPath.empty()) {
        const char* message = writeNewRecordsFile(options.newRecordsPath.c_str());
        if (message != nullptr) {
            std::fprintf(stderr, "tallywhirl: %s\n", message);
            return 1;
        }
        return 0;
    }
    if (options.report)
        return writeReport(options);
    if (!options.recordsPath.empty())
        setRecordsPath(options.recordsPath.c_str());

    int (*program)() = options.testCard        ? pc::runTestCard
                       : options.createRecords ? runProgramCreatingRecords
                                               : runProgram;
    if (!options.headless)
        return pc::runSdl(options, program);

    pc::HeadlessConfig config;
    config.keysPath = options.keysPath;
    config.tracePath = options.tracePath;
    config.shotsDir = options.shotsDir;
    config.shotsFourByThree = options.shotsAspect;
    config.audioOutPath = options.audioOutPath;
    config.startTime = options.startTime;
    config.adapter = options.adapter;
    config.readAloud = options.readAloud;
    return pc::runHeadless(config, program);
}
