// The page around the tutor's screen: its size beside the keys on the screen (keypad.js), the controls,
// what it says when the run ends or cannot start, and the service worker that keeps the site for use
// offline (sw.js). The browser host itself is in tallywhirl.js (see host_pre.js).
(function () {
  'use strict';
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const noticeDetails = document.getElementById('notice-details');
  const restart = document.getElementById('restart');
  const status = document.getElementById('status');
  const soundButton = document.getElementById('sound');
  const readAloudButton = document.getElementById('read-aloud');
  const loadInput = document.getElementById('load-file');
  // Larger files are not records files; they are refused before being read into the program.
  const largestRecordsFile = 4096;

  const parameters = new URLSearchParams(location.search);
  const adapter = parameters.get('adapter') || 'vga';
  const trace = parameters.get('trace') === '1';
  const speed = parameters.get('speed') || '1';
  const messages = [];  // what the program wrote to standard error
  const printed = [];   // and to its console (why it could not start, the goodbye banner)

  // Asked for before the page was even read (first.js): the lock, and the records as stored.
  const mayStart = TallywhirlFirst.mayStart;
  const stored = TallywhirlFirst.stored;
  let tutorElsewhere = false;  // another tab has the lock: this one shows the page, its tutor not started
  mayStart.then((granted) => {
    if (granted) return;
    tutorElsewhere = true;
    keepOffline();
    showNotice('The tutor is already open in another tab or window of this browser. ' +
      'Close it there, then start again here.', '', true);
    say('');
  });

  function say(text) {
    status.textContent = text;
  }

  function showNotice(text, details, offerRestart) {
    noticeText.textContent = text;
    noticeDetails.textContent = details || '';
    noticeDetails.hidden = !details;
    restart.hidden = !offerRestart;
    notice.hidden = false;
    if (offerRestart) restart.focus();
  }
  restart.addEventListener('click', () => location.reload());

  // Every screen mode is shown whole on a 4:3 area, as large as the space left by the keys on the
  // screen allows. The space is watched, not only the window: the controls under it grow when a
  // message wraps, and the keys come and go.
  const play = document.getElementById('play');
  const keypad = document.getElementById('keypad');
  function layout() {
    const box = play.getBoundingClientRect();
    let width = box.width;
    let height = box.height;
    const plan = keypad.hidden ? null : TallywhirlKeypad.arrange(width, height);
    play.classList.toggle('beside', Boolean(plan) && plan.placement === 'beside');
    if (plan) {
      TallywhirlKeypad.apply(keypad, plan);
      width = plan.screen.width;
      height = plan.screen.height;
    } else {
      height = (width * 3) / 4;
      if (height > box.height) {
        height = box.height;
        width = (height * 4) / 3;
      }
    }
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(height) + 'px';
  }
  if (window.ResizeObserver) {
    new ResizeObserver(layout).observe(play);
  } else {
    window.addEventListener('resize', layout);
    requestAnimationFrame(layout);
  }

  // ---- The keys on the screen: shown at first on a touch screen, then as the "Keys" button last left them.
  const keysButton = document.getElementById('keys');
  function readKeysShown() {
    try {
      const stored = localStorage.getItem('tallywhirl.keys');
      if (stored === '1' || stored === '0') return stored === '1';
    } catch (e) {
      // No storage: the device decides.
    }
    return window.matchMedia('(pointer: coarse)').matches;
  }
  // At the start the page is laid out once, when the browser first draws it (the resize observer's
  // first call, or the resize event's fallback below): measuring it now would make the browser lay it
  // out while the tutor waits to load.
  function showKeys(shown, now) {
    keypad.hidden = !shown;
    keysButton.setAttribute('aria-pressed', String(shown));
    if (now) layout();
  }
  TallywhirlKeypad.create(keypad, (init) => {
    if (Module.tallywhirl && Module.tallywhirl.running) {
      // The host takes the page's key-down events; the pad's go the same way.
      window.dispatchEvent(new KeyboardEvent('keydown', init));
    } else if (init.key === 'Enter' && !notice.hidden && !restart.hidden) {
      restart.click();
    }
  });
  keysButton.addEventListener('click', () => {
    const shown = keypad.hidden;
    try {
      localStorage.setItem('tallywhirl.keys', shown ? '1' : '0');
    } catch (e) {
      // The choice then lasts only as long as the page.
    }
    showKeys(shown, true);
  });
  showKeys(readKeysShown());

  // The buttons give the keyboard back to the tutor once clicked.
  for (const button of document.querySelectorAll('#controls button')) {
    button.addEventListener('click', () => button.blur());
  }

  function readMuted() {
    try {
      return localStorage.getItem('tallywhirl.muted') === '1';
    } catch (e) {
      return false;
    }
  }
  let muted = readMuted();
  function showSound() {
    soundButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    soundButton.setAttribute('aria-pressed', String(!muted));
  }
  showSound();
  soundButton.addEventListener('click', () => {
    muted = !muted;
    try {
      localStorage.setItem('tallywhirl.muted', muted ? '1' : '0');
    } catch (e) {
      // The choice then lasts only as long as the page.
    }
    if (Module.tallywhirl) Module.tallywhirl.setMuted(muted);
    showSound();
  });

  // Read aloud: off unless it was left on; F12 switches it too (the program tells the page).
  function readStoredReadAloud() {
    try {
      return localStorage.getItem('tallywhirl.readAloud') === '1';
    } catch (e) {
      return false;
    }
  }
  let readAloud = readStoredReadAloud();
  function showReadAloud() {
    readAloudButton.textContent = readAloud ? 'Read aloud: on' : 'Read aloud: off';
    readAloudButton.setAttribute('aria-pressed', String(readAloud));
  }
  function keepReadAloud(on) {
    readAloud = on;
    try {
      localStorage.setItem('tallywhirl.readAloud', on ? '1' : '0');
    } catch (e) {
      // The choice then lasts only as long as the page.
    }
    showReadAloud();
  }
  showReadAloud();
  readAloudButton.addEventListener('click', () => {
    const on = !readAloud;
    keepReadAloud(on);
    if (Module.tallywhirl) Module.tallywhirl.setReadAloud(on);
  });

  // Full screen takes the whole page, so the controls (and this button, to leave) stay on it.
  const fullscreenButton = document.getElementById('fullscreen');
  fullscreenButton.hidden = !document.fullscreenEnabled;
  fullscreenButton.addEventListener('click', () => {
    if (Module.tallywhirl) Module.tallywhirl.toggleFullscreen();
  });
  document.addEventListener('fullscreenchange', () => {
    const full = Boolean(document.fullscreenElement);
    fullscreenButton.textContent = full ? 'Leave full screen' : 'Full screen';
    fullscreenButton.title = full ? 'Back to the window (Alt+Enter or Esc)' : 'Fill the screen (Alt+Enter)';
  });

  // A second tab's records buttons say where the tutor is.
  const elsewhereText = 'The tutor runs in another tab or window of this browser: ';

  document.getElementById('download').addEventListener('click', () => {
    if (tutorElsewhere) {
      say(elsewhereText + 'download the records there.');
      return;
    }
    const bytes = Module.tallywhirl && Module.tallywhirl.readRecords();
    if (!bytes) {
      say('There are no records to download yet.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = 'TW12RECS.DAT';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    say('The records as last saved were downloaded as TW12RECS.DAT.');
  });

  document.getElementById('load').addEventListener('click', () => {
    if (tutorElsewhere) {
      say(elsewhereText + 'load records there.');
      return;
    }
    if (!Module.tallywhirl) {
      say('The tutor has not started yet.');
      return;
    }
    loadInput.click();
  });
  loadInput.addEventListener('change', async () => {
    const file = loadInput.files && loadInput.files[0];
    loadInput.value = '';
    if (!file || !Module.tallywhirl) return;
    let reason = null;
    let bytes = null;
    if (file.size > largestRecordsFile) {
      reason = 'This is not a records file: it is far too large.';
    } else {
      bytes = new Uint8Array(await file.arrayBuffer());
      reason = Module.tallywhirl.checkRecords(bytes);
    }
    if (reason) {
      say(file.name + ' was not loaded. ' + reason + ' The records stay as they were.');
      return;
    }
    const question = 'Replace the records kept in this browser with those in ' + file.name +
      '? The tutor then starts again; what has not been saved yet is lost.';
    if (!window.confirm(question)) {
      say('Nothing was loaded.');
      return;
    }
    reason = await Module.tallywhirl.replaceRecords(bytes);
    if (reason) {
      say(file.name + ' was not loaded. ' + reason);
      return;
    }
    Module.tallywhirl.skipCloseSave = true;
    location.reload();
  });

  // ---- The progress report: the same report as `tallywhirl --report`, made by the program from the
  // records as last saved, opened in a new tab to read or print; a link in it downloads the CSV.
  let reportAddress = null;
  document.getElementById('report').addEventListener('click', () => {
    const made = Module.tallywhirl && Module.tallywhirl.makeReport();
    if (!made) {
      say('The report can be made once the tutor has started.');
      return;
    }
    if (made.error) {
      say('No report: ' + made.error);
      return;
    }
    // The previous report's tab keeps its page; its address is no longer needed.
    if (reportAddress) URL.revokeObjectURL(reportAddress);
    reportAddress = URL.createObjectURL(new Blob([made.html], { type: 'text/html' }));
    if (window.open(reportAddress, '_blank')) {
      say('The progress report of the records as last saved opened in a new tab.');
    } else {
      say('The browser did not open the report\'s tab; allow this page to open new tabs, then try again.');
    }
  });

  function endedText(code) {
    switch (code) {
      case 0: return 'The tutor has ended. Goodbye!';
      case 1: return 'The tutor could not start.';
      case 2: return 'The tutor has ended, but the records could not be saved.';
      case 64: return 'This page address asks for something the tutor does not know (adapter "' + adapter + '").';
      default: return 'The tutor has stopped (status ' + code + ').';
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: [adapter, trace ? 'trace' : '', speed, readAloud ? 'read-aloud' : ''],
    print: (text) => {
      console.log(text);
      printed.push(text);
      if (printed.length > 40) printed.shift();
    },
    printErr: (text) => {
      console.warn(text);
      messages.push(text);
    },
    preRun: [() => Module.tallywhirl.setMuted(muted), keepOfflineSoon],
    page: {
      mayStart: mayStart,
      stored: stored,
      fullscreenTarget: document.documentElement,
      readAloud: keepReadAloud,
      frameSize: layout,
      storage: (ok, reason) => {
        if (ok) {
          say('Sound starts with the first key press. Records are kept in this browser.');
        } else {
          say('This browser is not keeping records for this page (' + reason + ').');
        }
      },
      ended: (code) => {
        if (Module.tallywhirl.closing) return;  // the tab is going away: nobody would read it
        // A run that failed says why on its console ("Graphics hardware not detected"); the page shows it.
        const consoleLines = code === 0 ? [] : printed.map((line) => line.trim()).filter((line) => line);
        let details = consoleLines.concat(messages).join('\n');
        if (!Module.tallywhirl.storageAvailable) {
          details = 'This browser refused to keep the records (' + Module.tallywhirl.storageReason +
            '). Allow this site to store data, then start again.' + (details ? '\n' + details : '');
        }
        showNotice(endedText(code), details, true);
        say('');
      },
    },
  };

  // ---- Offline: the service worker (sw.js) keeps this build's files for a start without a network.
  // A new build's worker takes over only once this page has loaded all of its own files, so no page
  // ever runs with files of two builds; the new build is what the next start gets.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const takeOver = () => {
        if (registration.waiting) registration.waiting.postMessage('take-over');
      };
      takeOver();
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed') takeOver();
        });
      });
    }).catch((error) => console.warn('The tutor is not kept for use offline: ' + error));
  }

  // Not before the first frame: installing fetches the whole site again.
  function keepOfflineSoon() {
    if (window.requestIdleCallback) {
      requestIdleCallback(keepOffline, { timeout: 3000 });
    } else {
      setTimeout(keepOffline, 1000);
    }
  }

  function start() {
    const script = document.createElement('script');
    script.src = 'tallywhirl.js';
    script.onerror = () => showNotice('The tutor could not be loaded. Reload the page to try again.', '', true);
    document.body.appendChild(script);
  }

  start();
})();
