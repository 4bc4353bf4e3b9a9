// The page around the tutor's screen: its size, the controls beside it, and what it says when the
// run ends or cannot start. The browser host itself is in tallywhirl.js (see host_pre.js).
(function () {
  'use strict';
  const stage = document.getElementById('stage');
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

  // Every screen mode is shown whole on a 4:3 area, as large as the stage allows.
  function layout() {
    const box = stage.getBoundingClientRect();
    let width = box.width;
    let height = (width * 3) / 4;
    if (height > box.height) {
      height = box.height;
      width = (height * 4) / 3;
    }
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(height) + 'px';
  }
  window.addEventListener('resize', layout);
  layout();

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

  document.getElementById('fullscreen').addEventListener('click', () => {
    if (Module.tallywhirl) Module.tallywhirl.toggleFullscreen();
  });

  document.getElementById('download').addEventListener('click', () => {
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

  document.getElementById('load').addEventListener('click', () => loadInput.click());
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
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      messages.push(text);
    },
    preRun: [() => Module.tallywhirl.setMuted(muted)],
    page: {
      fullscreenTarget: stage,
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
        let details = messages.join('\n');
        if (!Module.tallywhirl.storageAvailable) {
          details = 'This browser refused to keep the records (' + Module.tallywhirl.storageReason +
            '). Allow this site to store data, then start again.' + (details ? '\n' + details : '');
        }
        showNotice(endedText(code), details, true);
        say('');
      },
    },
  };

  function start() {
    const script = document.createElement('script');
    script.src = 'tallywhirl.js';
    script.onerror = () => showNotice('The tutor could not be loaded. Reload the page to try again.', '', true);
    document.body.appendChild(script);
  }

  // One tab at a time: two would each save their own copy of the records over the other's.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('tallywhirl-records', { ifAvailable: true }, (lock) => {
      if (!lock) {
        showNotice('The tutor is already open in another tab or window of this browser. ' +
          'Close it there, then start again here.', '', true);
        say('');
        return undefined;
      }
      start();
      return new Promise(() => {});  // held until the page goes away
    });
  } else {
    start();
  }
})();
