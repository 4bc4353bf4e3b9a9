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

// --report: the progress report from the records file, dated with today's local date.
int writeReport(const TutorOptions& options) {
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
    CommandLine line;
    std::string error;
    if (!parseCommandLine(argc, argv, line, error)) {
        std::fprintf(stderr, "tallywhirl: %s\n%s\n", error.c_str(), usageLine());
        return pc::UsageStatus;
    }
    if (line.help) {
        std::fputs(usageLine(), stdout);
        std::fputs("\n\n", stdout);
        std::fputs(helpText(), stdout);
        return 0;
    }
    if (line.version) {
        std::puts("tallywhirl " TALLYWHIRL_VERSION);
        // The stroked font's licence asks that these acknowledgements travel with the font data.
        std::puts(
            "\nThe stroked font is converted from the Hershey Fonts, which were originally created by\n"
            "Dr. A. V. Hershey while working at the U. S. National Bureau of Standards. The format of\n"
            "the font data they were distributed in was originally created by James Hurt, Cognition,\n"
            "Inc., 900 Technology Park Drive, Billerica, MA 01821. See docs/FONTS.md.");
        return 0;
    }
    const TutorOptions& tutor = line.tutor;
    if (!tutor.newRecordsPath.empty()) {
        const char* message = writeNewRecordsFile(tutor.newRecordsPath.c_str());
        if (message != nullptr) {
            std::fprintf(stderr, "tallywhirl: %s\n", message);
            return 1;
        }
        return 0;
    }
    if (tutor.report)
        return writeReport(tutor);
    if (!tutor.recordsPath.empty())
        setRecordsPath(tutor.recordsPath.c_str());

    int (*program)() = line.testCard         ? pc::runTestCard
                       : tutor.createRecords ? runProgramCreatingRecords
                                             : runProgram;
    if (line.headless)
        return pc::runHeadless(line.run, line.headlessRun, program);
    return pc::runSdl(line.run, line.window, program);
}
