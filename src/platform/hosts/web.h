// The browser host: the screen in the page's <canvas> at 4:3 with crisp pixels, keys from the page's
// key events, the speaker as a Web Audio square wave, and the files of the records directory kept in
// the browser's storage (IndexedDB), loaded before start-up and stored again after every save.
//
// The page (web/index.html and web/page.js) owns the controls around the canvas; the host's own
// JavaScript half (web/host_pre.js, built into the emitted script) mounts the storage, keeps the
// files and talks to the page through Module.tallywhirl.
#pragma once

#include "platform/start_up.h"

namespace pc {

// The directory whose files the browser keeps; the host makes it the working directory.
constexpr const char* WebRecordsDirectory = "/tallywhirl";

// Makes the records directory the working directory and has the file layer store the directory in
// the browser at the end of every whole-file write. Call before the first file is touched; runWeb
// calls it too.
void webPrepareFiles();

// True when the browser's storage answered before start-up; false when it was refused (the files of
// the records directory then live only as long as the page).
bool webStorageAvailable();

// Whole-file writes made while this is on only start storing the directory and do not wait for the
// browser's answer: for files whose loss costs nothing (a first visit's empty records, which the next
// visit makes again). Later writes are stored after them, IndexedDB keeps that order.
void webStoreWithoutWaiting(bool on);

// Where the trace goes when the page asks for one (?trace=1): a file in the page's memory, outside the
// records directory, which tests read through Module.tallywhirl.readTrace().
constexpr const char* WebTracePath = "/tmp/tallywhirl-trace.jsonl";

// The browser host's own settings (the adapter and the trace file are the start-up's).
struct WebOptions {
    // The program's clock runs this many times faster than the page's (?speed=N, 1 to 100), so tests
    // and demonstrations pass the tutor's pauses quickly; 1 for everybody else.
    int timeScale = 1;
    bool readAloud = false;  // the page's "Read aloud" button was left on
};

// Runs program in the page (startUp); the program's waits return to the browser's event loop. A run
// that started never returns: its end is told to the page. A run that could not start (an unknown
// adapter: UsageStatus) tells the page so and returns the status.
int runWeb(const RunOptions& run, const WebOptions& options, int (*program)());

// True while a page event (a closing tab, a loaded file) runs program code on the host's stack
// rather than the program's own: such code must not wait.
bool webInPageEvent();

// Runs routine as a page event. The program may end inside it (pc::exit); the page catches that.
void webRunPageEvent(void (*routine)());

}  // namespace pc
