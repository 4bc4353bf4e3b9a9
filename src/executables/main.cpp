// The executable: reads the command line, then runs the tutor (or the test card) on the chosen host.
// The only place that knows both the program and the hosts.
#include <algorithm>
#include <cstdio>
#include <string>

#include "executables/command_line.h"
#include "executables/user_records.h"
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

// Each line of a message for the user, after the program's name.
void printLines(std::FILE* out, const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::fprintf(out, "tallywhirl: %s\n", text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

// --report: the progress report from the records files, dated with today's local date.
int writeReport(const TutorOptions& options) {
    ReportInput input;
    input.date = reportDateToday();
    input.title = options.reportTitle;
    std::string message;
    if (!readReportInput(options.reportRecords, input, message)) {
        printLines(stderr, message);
        return 1;
    }
    for (const ReportFile& file : input.files) {
        for (const std::string& warning : file.warnings)
            std::fprintf(stderr, "tallywhirl: warning: %s\n", warning.c_str());
    }
    if (!writeReportFiles(input, options.reportDir, message)) {
        printLines(stderr, message);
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
    TutorOptions& tutor = line.tutor;
    if (!tutor.newRecordsPath.empty()) {
        const char* message = writeNewRecordsFile(tutor.newRecordsPath.c_str());
        if (message != nullptr) {
            std::fprintf(stderr, "tallywhirl: %s\n", message);
            return 1;
        }
        return 0;
    }
    if (tutor.userRecords) {
        // The report only reads: it makes no folder and no file.
        std::string path;
        if (!userRecordsPath(!tutor.report, path, error)) {
            std::fprintf(stderr, "tallywhirl: %s\n", error.c_str());
            return 1;
        }
        tutor.recordsPath = path;
        tutor.reportRecords = {path};
        tutor.createRecords = tutor.createRecords || !tutor.report;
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
