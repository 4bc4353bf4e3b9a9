// The browser build's entry: a starting records file on the first visit, then the tutor on the
// browser host; and what the page's records and report buttons ask of the program. The only place of the
// browser build that knows both the program and the host.
#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/records.h"
#include "model/web_records.h"
#include "platform/files.h"
#include "platform/hosts/web.h"
#include "program/startup.h"
#include "report/report_csv.h"
#include "report/report_files.h"
#include "report/report_html.h"
#include "report/report_text.h"

namespace {

const uint8_t* replacementData = nullptr;
size_t replacementSize = 0;
const char* replacementMessage = nullptr;

void writeReplacement() {
    static char message[300];
    replacementMessage = nullptr;
    const pc::files::FileResult result = pc::files::writeFileSafely(
        recordsPath(), replacementData, replacementSize, pc::files::WriteMode::Replace);
    if (result != pc::files::FileResult::Ok) {
        std::snprintf(message, sizeof message, "The records could not be written: %s.",
                      std::strerror(pc::files::lastError()));
        replacementMessage = message;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The page passes the adapter, whether to trace and the clock's speed, from its address
    // (?adapter=ega&trace=1&speed=10), and whether its "Read aloud" button is on.
    pc::RunOptions run;
    if (argc > 1 && argv[1][0] != '\0')
        run.adapter = argv[1];
    if (argc > 2 && std::strcmp(argv[2], "trace") == 0)
        run.tracePath = pc::WebTracePath;
    pc::WebOptions options;
    if (argc > 3)
        options.timeScale = std::atoi(argv[3]);
    run.readAloud = argc > 4 && std::strcmp(argv[4], "read-aloud") == 0;
    pc::webPrepareFiles();
    // The first visit finds no file and gets three empty places, stored without waiting for the
    // browser's answer (should the tab close first, the next visit makes them again); when the browser
    // refused its storage there is none, and the start-up says it cannot open the records file.
    if (pc::webStorageAvailable() && ::access(recordsPath(), F_OK) != 0 && errno == ENOENT) {
        pc::webStoreWithoutWaiting(true);
        const char* message = writeNewRecordsFile(recordsPath());
        pc::webStoreWithoutWaiting(false);
        if (message)
            std::fprintf(stderr, "tallywhirl: %s\n", message);
    }
    return pc::runWeb(run, options, runProgram);
}

// The reason a file cannot be loaded, or null when it can.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tallywhirlCheckRecords(const uint8_t* data, int size) {
    return checkRecordsUpload(data, size < 0 ? 0 : static_cast<size_t>(size));
}

// Replaces the records file with a checked file (crash-safely; the page then waits for the browser's
// storage and starts the tutor again). Returns null, or why nothing was replaced.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tallywhirlReplaceRecords(const uint8_t* data, int size) {
    if (const char* reason = tallywhirlCheckRecords(data, size))
        return reason;
    replacementData = data;
    replacementSize = static_cast<size_t>(size);
    pc::webRunPageEvent(writeReplacement);
    return replacementMessage;
}

// ---- The progress report ---------------------------------------------------------------------------

namespace {

std::string reportPage;
std::string reportMessage;

}  // namespace

// The progress report of the records file as last saved, the page that `tallywhirl --report` writes,
// with its CSV linked for download; null when the file cannot be read (tallywhirlReportMessage says
// why). The text lasts until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tallywhirlMakeReport() {
    ReportInput input;
    input.date = reportDateToday();
    reportPage.clear();
    if (!readReportInput({recordsPath()}, input, reportMessage)) {
        // The message's lines are meant for a terminal; the page shows them as one.
        for (char& c : reportMessage) c = c == '\n' ? ' ' : c;
        return nullptr;
    }
    reportPage = reportHtml(input, "data:text/csv;charset=utf-8," + percentEncoded(reportCsv(input)));
    return reportPage.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tallywhirlReportMessage() {
    return reportMessage.c_str();
}
