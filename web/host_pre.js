// The browser host's JavaScript half (src/platform/hosts/web.cpp is the other). It is built into the
// emitted script, so it sees the runtime's FS, IDBFS and HEAPU8. The page (page.js) gives it
// Module.canvas and Module.page = {frameSize(width, height), storage(ok, reason), ended(status),
// mayStart (a promise: whether this tab may start the program), stored (a promise: the stored files,
// see readStored)}.
//
// Storage: the records directory is an in-memory file system whose files are kept in IndexedDB with
// Emscripten's IDBFS routines and in its entry format (one database named after the directory). The page
// reads them as it starts; they are put in place before start-up, and written after every save in one
// readwrite transaction, which IndexedDB applies whole or not at all.
(function () {
  'use strict';
  const directory = '/tallywhirl';
  const recordsPath = directory + '/TW12RECS.DAT';
  const storageTimeoutMs = 10000;
  const speakerLevel = 0.12;     // the square wave is loud at full scale
  const speakerLatencyS = 0.03;  // tones start this long after the program asked for them
  const speakerRampS = 0.002;    // starting and stopping without a click

  function page() { return Module.page || {}; }

  const host = {
    storageAvailable: false,
    storageReason: '',
    closing: false,        // the tab is being closed or reloaded
    skipCloseSave: false,  // the records were replaced: closing must not save the old ones over them
    running: false,
    waitingForKey: false,  // the program sleeps until a key arrives
    endedStatus: null,
    framesShown: 0,
    tonesPlayed: 0,        // tones handed to Web Audio
    spoken: [],            // what the program asked to be said, in order, the newest 1,000 or more (for tests)
    readAloud: false,      // read-aloud is on (the program's switch, shown by the page's button)
    firstFrameMs: null,    // performance.now() at the first frame: milliseconds since navigation
    lastStore: Promise.resolve(true),
    wakeUp: null,
  };
  Module.tallywhirl = host;

  // ---- Waits: the program's sleeps end on a timer (ms >= 0) or when a key arrives.
  // The program's own time on the main thread: from each wake to the next sleep (ms, all together).
  host.workMs = 0;
  let awakeSince = null;
  host.sleep = function (ms) {
    if (awakeSince !== null) host.workMs += performance.now() - awakeSince;
    awakeSince = null;
    return new Promise((resolve) => {
      let timer = 0;
      const done = () => {
        clearTimeout(timer);
        if (host.wakeUp === done) host.wakeUp = null;
        awakeSince = performance.now();
        resolve();
      };
      if (ms >= 0) timer = setTimeout(done, ms);
      host.wakeUp = done;
    });
  };
  host.wake = function () {
    if (host.wakeUp) host.wakeUp();
  };

  // ---- The screen: the part of it that changed, columns wide from (left, top) (pixels holds it, in the
  // program's memory), put onto the canvas alone.
  host.pixelsShown = 0;  // pixels drawn onto the canvas, all frames together
  host.showFrame = function (pixels, width, height, left, top, columns) {
    const canvas = Module.canvas;
    if (!canvas) return;
    // Desynchronized: each change goes to the compositor on its own, without a frame of the page's main
    // thread (style, paint and commit of the whole page); the pixels shown are the same.
    if (!host.context) host.context = canvas.getContext('2d', { desynchronized: true });
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      if (page().frameSize) page().frameSize(width, height);
    }
    const rows = pixels.length / (columns * 4);
    // An image over the program's own bytes: putting it is the only copy.
    const part = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
    host.context.putImageData(new ImageData(part, columns, rows), left, top);
    host.pixelsShown += rows * columns;
    host.framesShown++;
    if (host.firstFrameMs === null) host.firstFrameMs = performance.now();
  };

  host.toggleFullscreen = function () {
    const target = page().fullscreenTarget || Module.canvas;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (target && target.requestFullscreen) {
      target.requestFullscreen().catch(() => {});
    }
  };

  // ---- The speaker: one square-wave oscillator behind a gain that switches it on and off. Browsers
  // start sound only after a gesture, so the first key press or click starts it; tones before that
  // are silent. A running audio context renders, silence too, on threads of its own all the time (2 to
  // 3 % of a core), so after 3 s without a tone it is suspended; the next tone, or key, resumes it, and
  // what was asked for meanwhile sounds once it runs, in order, its timing kept.
  const audioIdleMs = 3000;
  const audio = {
    context: null, oscillator: null, gain: null, offsetS: null, muted: false,
    toneOn: false,
    idle: false,        // suspended (or being suspended) after a silence
    idleTimer: 0,
    resuming: false,
    waiting: [],        // [ms, hertz] asked for while idle, the newest 64
  };

  function suspendWhenSilent() {
    clearTimeout(audio.idleTimer);
    audio.idleTimer = setTimeout(() => {
      audio.idleTimer = 0;
      if (audio.toneOn || audio.idle || audio.context.state !== 'running') return;
      audio.idle = true;
      audio.context.suspend().catch(() => {});
    }, audioIdleMs);
  }

  function resumeAudio() {
    if (audio.resuming) return;
    audio.resuming = true;
    audio.context.resume().then(() => {
      audio.resuming = false;
      audio.idle = false;
      const waiting = audio.waiting;
      audio.waiting = [];
      for (const change of waiting) playSpeaker(change[0], change[1]);
      if (!audio.toneOn) suspendWhenSilent();
    }, () => {
      audio.resuming = false;
    });
  }

  function startAudio() {
    if (!audio.context) {
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      audio.context = new AudioContextType();
      audio.oscillator = audio.context.createOscillator();
      audio.oscillator.type = 'square';
      audio.gain = audio.context.createGain();
      audio.gain.gain.value = 0;
      audio.oscillator.connect(audio.gain);
      audio.gain.connect(audio.context.destination);
      audio.oscillator.start();
      suspendWhenSilent();
    }
    if (audio.idle) {
      resumeAudio();
    } else if (audio.context.state === 'suspended') {
      audio.context.resume().catch(() => {});
    }
  }
  window.addEventListener('keydown', startAudio, true);
  window.addEventListener('pointerdown', startAudio, true);

  function playSpeaker(ms, hertz) {
    const context = audio.context;
    // The program's clock and the audio clock run side by side; a tone is placed at its own time on
    // the audio clock plus a small fixed latency, resynchronised whenever the two have drifted apart.
    let at = audio.offsetS === null ? -1 : ms / 1000 + audio.offsetS;
    if (at < context.currentTime || at > context.currentTime + 0.25) {
      audio.offsetS = context.currentTime + speakerLatencyS - ms / 1000;
      at = ms / 1000 + audio.offsetS;
    }
    const gain = audio.gain.gain;
    if (hertz > 0) {
      host.tonesPlayed++;
      audio.oscillator.frequency.setValueAtTime(hertz, at);
      gain.setTargetAtTime(audio.muted ? 0 : speakerLevel, at, speakerRampS);
    } else {
      gain.setTargetAtTime(0, at, speakerRampS);
    }
  }

  host.speaker = function (ms, hertz) {
    const context = audio.context;
    if (!context) return;
    audio.toneOn = hertz > 0;
    if (audio.idle) {
      audio.waiting.push([ms, hertz]);
      if (audio.waiting.length > 64) audio.waiting.shift();
      resumeAudio();
      return;
    }
    if (context.state !== 'running') return;
    if (audio.toneOn) {
      clearTimeout(audio.idleTimer);
      audio.idleTimer = 0;
    } else {
      suspendWhenSilent();
    }
    playSpeaker(ms, hertz);
  };

  // ---- Read-aloud: the browser's own speech (Web Speech API), an English voice a little slower than
  // its usual pace. The program decides what is said and when it stops; a muted page says nothing.
  const speechRate = 0.9;
  let englishVoice = null;
  function findVoice() {
    if (!window.speechSynthesis) return;
    const voices = window.speechSynthesis.getVoices();
    englishVoice = voices.find((v) => /^en(-|_|$)/i.test(v.lang) && v.localService) ||
      voices.find((v) => /^en(-|_|$)/i.test(v.lang)) || null;
  }
  if (window.speechSynthesis) {
    findVoice();
    window.speechSynthesis.addEventListener('voiceschanged', findVoice);
  }

  host.speak = function (text) {
    host.spoken.push(text);
    // The newest utterances are enough for a test; a day's session must not grow the page without end.
    if (host.spoken.length > 2000) host.spoken.splice(0, 1000);
    if (audio.muted || !window.speechSynthesis || !window.SpeechSynthesisUtterance) return;
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.lang = englishVoice ? englishVoice.lang : 'en';
    if (englishVoice) utterance.voice = englishVoice;
    utterance.rate = speechRate;
    window.speechSynthesis.speak(utterance);
  };
  host.stopSpeech = function () {
    if (window.speechSynthesis) window.speechSynthesis.cancel();
  };
  host.readAloudSwitched = function (on) {
    host.readAloud = on;
    if (page().readAloud) page().readAloud(on);
  };
  // The page's button: the program switches and says so, as with F12.
  host.setReadAloud = function (on) {
    if (host.running) {
      _tallywhirlSetReadAloud(on ? 1 : 0);
    } else {
      host.readAloud = on;
    }
  };

  host.setMuted = function (muted) {
    if (muted) host.stopSpeech();
    audio.muted = muted;
    if (audio.context && muted) {
      audio.gain.gain.cancelScheduledValues(audio.context.currentTime);
      audio.gain.gain.setValueAtTime(0, audio.context.currentTime);
    }
  };
  host.audioMuted = function () {
    return audio.muted;
  };
  host.audioState = function () {
    return audio.context ? audio.context.state : 'not started';
  };

  // ---- The end of the run.
  host.ended = function (status) {
    host.running = false;
    host.endedStatus = status;
    if (page().ended) page().ended(status);
  };

  // ---- Storage.
  function finishLoad(ok, reason) {
    host.storageAvailable = ok;
    host.storageReason = reason || '';
    if (page().storage) page().storage(ok, host.storageReason);
  }

  // The stored files, as the page read them when it started (page().stored: opening IndexedDB is the
  // slowest thing a start waits for, so the page asks before this script is even in): {database,
  // version, store, keys, values} with the keys in order, or {error}. The database must be the one the
  // file routines below keep the files in.
  function readStored() {
    const stored = page().stored;
    if (!stored) return Promise.resolve({ error: 'the page did not read its storage' });
    let timer = 0;
    const timeout = new Promise((resolve) => {
      timer = setTimeout(() => resolve({ error: 'the browser did not open its storage' }), storageTimeoutMs);
    });
    return Promise.race([stored, timeout]).then((read) => {
      clearTimeout(timer);
      if (read.error) return read;
      if (read.version !== IDBFS.DB_VERSION || read.store !== IDBFS.DB_STORE_NAME) {
        read.database.close();
        return { error: 'the page opened the records in another format (version ' + read.version + ')' };
      }
      IDBFS.dbs[directory] = read.database;  // later saves use the same connection
      return read;
    });
  }

  // Before the program starts: the files in place, once the page lets this tab start (page().mayStart,
  // a promise of true or false: another tab may have the records).
  function loadStorage() {
    FS.mkdir(directory);
    // A plain in-memory mount: flushing a file or the directory returns at once, and the host stores
    // the files itself when a save flushes the directory. (An IDBFS mount would start a whole sync of
    // its own at every fsync, which a closing tab cannot wait for.)
    FS.mount(MEMFS, {}, directory);
    addRunDependency('tallywhirl-storage');
    const settle = (ok, reason) => {
      finishLoad(ok, reason);
      removeRunDependency('tallywhirl-storage');
    };
    const mayStart = 'mayStart' in page() ? page().mayStart : true;
    Promise.all([readStored(), mayStart]).then(([read, start]) => {
      if (!start) return;  // this tab does not start: the files stay as another tab keeps them
      if (read.error) return settle(false, read.error);
      let failure = null;
      // Both lists come in key order; directories sort before the files inside them.
      read.keys.forEach((path, i) => {
        IDBFS.storeLocalEntry(path, read.values[i], (e) => { failure = failure || e; });
      });
      if (failure) return settle(false, String(failure));
      // Ask the browser not to clear the records when it runs short of room (it may say no).
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      // A save made while the tab closed may not have reached IndexedDB; its journal has it.
      if (!applyJournal()) return settle(true, '');
      host.store(false).then((ok) => {
        if (ok) clearJournal();
        settle(true, '');
      });
    }, (e) => settle(false, String(e && e.message || e)));
  }
  Module.preRun = [].concat(Module.preRun || [], [loadStorage]);

  // The closing journal: IndexedDB cannot be waited for while a tab closes, and a transaction begun
  // then may be cut off. The files are also written, whole and synchronously, to one localStorage
  // item, which the next start applies when it is newer than what IndexedDB holds.
  const journalKey = 'tallywhirl.closing-journal';

  function writeJournal(local) {
    try {
      const files = Object.keys(local.entries).sort().map((path) => {
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) return { path: path, mode: stat.mode, mtime: stat.mtime.getTime() };
        const bytes = FS.readFile(path);
        let text = '';
        for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
        return { path: path, mode: stat.mode, mtime: stat.mtime.getTime(), data: btoa(text) };
      });
      localStorage.setItem(journalKey, JSON.stringify(files));
    } catch (e) {
      // No localStorage (or no room): the IndexedDB transaction is all there is.
    }
  }

  function clearJournal() {
    try {
      localStorage.removeItem(journalKey);
    } catch (e) {
      // Nothing to clear.
    }
  }

  // Puts the journal's files that are newer than the loaded ones in place; true when it changed any.
  function applyJournal() {
    let files = null;
    try {
      files = JSON.parse(localStorage.getItem(journalKey) || 'null');
    } catch (e) {
      files = null;
    }
    if (!Array.isArray(files)) return false;
    let changed = false;
    for (const file of files) {
      if (typeof file.path !== 'string' || !file.path.startsWith(directory + '/')) continue;
      let loadedMs = -1;
      try {
        loadedMs = FS.stat(file.path).mtime.getTime();
      } catch (e) {
        loadedMs = -1;
      }
      if (file.mtime <= loadedMs) continue;
      try {
        if (FS.isDir(file.mode)) {
          FS.mkdirTree(file.path, file.mode);
        } else {
          const text = atob(file.data);
          const bytes = new Uint8Array(text.length);
          for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
          FS.writeFile(file.path, bytes);
          FS.chmod(file.path, file.mode);
        }
        FS.utime(file.path, file.mtime, file.mtime);
        changed = true;
      } catch (e) {
        // A damaged journal entry is left out; the file keeps what IndexedDB held.
      }
    }
    if (!changed) clearJournal();
    return changed;
  }

  // Writes every file of the directory and removes those it no longer has, in one transaction.
  // Resolves true once IndexedDB has committed it, false when it refused. A closing tab cannot wait
  // for the list of stored names, so it only writes, and commits at once.
  host.store = function (closing) {
    const done = new Promise((resolve) => {
      let settled = false;
      const settle = (ok) => {
        if (!settled) {
          settled = true;
          resolve(ok);
        }
      };
      try {
        const mount = FS.lookupPath(directory).node.mount;
        IDBFS.getLocalSet(mount, (error, local) => {
          if (error) return settle(false);
          if (closing) writeJournal(local);
          IDBFS.getDB(directory, (error, db) => {
            if (error || !db) return settle(false);
            try {
              const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
              transaction.oncomplete = () => {
                if (!closing) clearJournal();
                settle(true);
              };
              transaction.onabort = () => settle(false);
              const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
              Object.keys(local.entries).sort().forEach((path) => {
                IDBFS.loadLocalEntry(path, (error, entry) => {
                  if (error) throw error;
                  store.put(entry, path);
                });
              });
              if (closing) {
                if (transaction.commit) transaction.commit();
              } else {
                const stored = store.getAllKeys();
                stored.onsuccess = () => {
                  stored.result.forEach((path) => {
                    if (!(path in local.entries)) store.delete(path);
                  });
                };
              }
            } catch (e) {
              settle(false);
            }
          });
        });
      } catch (e) {
        settle(false);
      }
    });
    host.lastStore = done;
    return done;
  };

  // ---- The records buttons.
  // The records file as last saved, or null when there is none.
  host.readRecords = function () {
    try {
      return FS.readFile(recordsPath);
    } catch (e) {
      return null;
    }
  };

  // The trace of the run, when the page's address asked for one (?trace=1); '' otherwise.
  host.readTrace = function () {
    try {
      return FS.readFile('/tmp/tallywhirl-trace.jsonl', { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  };

  function withBytes(bytes, routine) {
    const pointer = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, pointer);
    try {
      const reason = routine(pointer, bytes.length);
      return reason ? UTF8ToString(reason) : null;
    } finally {
      _free(pointer);
    }
  }

  // Null when the file can replace the records, otherwise why not.
  host.checkRecords = function (bytes) {
    return withBytes(bytes, _tallywhirlCheckRecords);
  };

  // Replaces the records file (checked again) and waits for the storage. Resolves to null, or why the
  // records were not replaced.
  host.replaceRecords = async function (bytes) {
    const reason = withBytes(bytes, _tallywhirlReplaceRecords);
    if (reason) return reason;
    if (!host.storageAvailable) return null;
    if (!(await host.lastStore)) return 'The browser did not keep the loaded records.';
    return null;
  };

  // ---- The progress report: the program makes it from the records file as last saved.
  // {html} with the page (its CSV linked in it), {error} with why there is none, or null before the
  // program has started.
  host.makeReport = function () {
    if (!host.running && host.endedStatus === null) return null;  // the program has not started yet
    const page = _tallywhirlMakeReport();
    if (!page) return { error: UTF8ToString(_tallywhirlReportMessage()) };
    return { html: UTF8ToString(page) };
  };

  // ---- Closing or reloading the tab saves as closing the window does.
  window.addEventListener('pagehide', () => {
    if (!host.running || host.skipCloseSave) return;
    host.closing = true;
    try {
      _tallywhirlPageClosing();
    } catch (e) {
      // The run ends by unwinding to here.
    }
  });
  // A page brought back from the back-forward cache starts afresh: its run has ended.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) location.reload();
  });
})();
