// The tutor in a real browser: Debian's chromium, headless, driven by playwright-core against the
// built site served from this machine. Run by `tools/web test` (and so by tools/test when the browser
// build's tools are installed).
//
// The page is opened with ?trace=1, so the program's trace (docs/trace.md) is kept in the page's
// memory; the test waits for the text a screen draws and for the program to wait for a key before it
// types, as a person waits to see the screen. What the screen shows is checked on the canvas's pixels.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const site = process.env.TALLYWHIRL_SITE;
const artefacts = process.env.TALLYWHIRL_ARTEFACTS || fs.mkdtempSync(path.join(os.tmpdir(), 'tw-web-'));
const nativeBinary = process.env.TALLYWHIRL_NATIVE || '';
const chromiumPath = process.env.TALLYWHIRL_CHROMIUM || '/usr/bin/chromium';
// playwright-core is installed into the test tools' directory (tools/web-deps.sh), the working directory.
const { chromium } = createRequire(path.join(process.cwd(), 'package.json'))('playwright-core');

const stepTimeoutMs = 20000;
const contentTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

let server;
let origin;
let browser;
let context;
let page;
const pageErrors = [];

function serveSite() {
  return new Promise((resolve) => {
    server = http.createServer((request, response) => {
      const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
      const file = path.join(site, path.normalize(name));
      if (!file.startsWith(site) || !fs.existsSync(file)) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'content-type': contentTypes[path.extname(file)] || 'application/octet-stream' });
      response.end(fs.readFileSync(file));
    });
    server.listen(0, '127.0.0.1', () => {
      origin = `http://127.0.0.1:${server.address().port}`;
      resolve();
    });
  });
}

// Every start but the first runs the tutor's clock 20 times faster: its pauses (the title's animation
// and tune, the sign-in's beeps) would otherwise take most of the test's time.
const fast = '?trace=1&speed=20';

async function openTutor(query = fast) {
  await page.goto(origin + '/' + query);
  await page.waitForFunction(() => window.Module && Module.tallywhirl && Module.tallywhirl.running, null,
    { timeout: stepTimeoutMs });
}

function traceEvents(text) {
  return text.split('\n').filter((line) => line.length > 0).map((line) => JSON.parse(line));
}

async function trace() {
  return traceEvents(await page.evaluate(() => Module.tallywhirl.readTrace()));
}

function drawn(events, text) {
  return events.some((e) => e.ev === 'text' && e.s === text);
}

// Waits until the screen has drawn text (after the first `from` trace events) and the program waits
// for a key.
async function waitForPrompt(text, from = 0) {
  const deadline = Date.now() + stepTimeoutMs;
  for (;;) {
    const events = await trace();
    const waiting = await page.evaluate(() => Module.tallywhirl.waitingForKey);
    if (waiting && drawn(events.slice(from), text)) return events;
    if (Date.now() > deadline) {
      const texts = events.filter((e) => e.ev === 'text').map((e) => e.s).slice(-12);
      assert.fail(`"${text}" was not shown with the program waiting for a key; last texts: ${texts.join(' | ')}`);
    }
    await page.waitForTimeout(50);
  }
}

// Presses a key once the program waits for one, then waits until it asks for the next.
async function press(key) {
  const before = (await trace()).length;
  await page.keyboard.press(key);
  await page.waitForFunction((count) => {
    const lines = Module.tallywhirl.readTrace().split('\n').length - 1;
    return lines > count && Module.tallywhirl.waitingForKey;
  }, before, { timeout: stepTimeoutMs });
}

async function typeText(text) {
  for (const character of text) await press(character);
}

// Counts the canvas pixels of an RGB colour inside a rectangle of the framebuffer.
async function countPixels(x, y, width, height, rgb) {
  return page.evaluate(([x, y, width, height, rgb]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(x, y, width, height).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2]) count++;
    }
    return count;
  }, [x, y, width, height, rgb]);
}

async function screenshot(name) {
  const file = path.join(artefacts, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

before(async () => {
  assert.ok(site && fs.existsSync(path.join(site, 'tallywhirl.wasm')), 'TALLYWHIRL_SITE names the built site');
  await serveSite();
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  context = await browser.newContext({ viewport: { width: 1024, height: 820 }, acceptDownloads: true });
  page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('dialog', (dialog) => dialog.accept());
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

test('the title is on the canvas, a new student signs in and visits the menus, and leaves with Esc and y', async () => {
  await openTutor('?trace=1');
  const timing = await page.evaluate(() => ({ firstFrameMs: Module.tallywhirl.firstFrameMs }));

  // The title panel: a light cyan bar with "Tallywhirl 1+2" in light green across its middle
  // (640 x 480, so the panel spans x 45 to 585 and y 141 to 329).
  await page.waitForFunction(() => Module.tallywhirl.readTrace().includes('"s":"Version 1.2"'), null,
    { timeout: stepTimeoutMs });
  let green = 0;
  let cyan = 0;
  for (const deadline = Date.now() + stepTimeoutMs; Date.now() < deadline;) {
    green = await countPixels(100, 190, 440, 90, [0x55, 0xff, 0x55]);
    cyan = await countPixels(45, 141, 540, 188, [0x55, 0xff, 0xff]);
    if (green > 2000 && cyan > 5000) break;
    await page.waitForTimeout(50);
  }
  assert.ok(green > 2000, `the title's letters are on the canvas (${green} light green pixels)`);
  assert.ok(cyan > 5000, `the title panel is on the canvas (${cyan} light cyan pixels)`);
  await screenshot('title');
  const canvasSize = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { width: canvas.width, height: canvas.height, shownWidth: canvas.clientWidth, shownHeight: canvas.clientHeight };
  });
  assert.deepEqual([canvasSize.width, canvasSize.height], [640, 480]);
  assert.ok(Math.abs(canvasSize.shownWidth * 3 - canvasSize.shownHeight * 4) <= 4, 'shown at 4:3');
  assert.ok(canvasSize.shownWidth > 900, 'scaled up to fill the window');
  const titleMs = await page.evaluate(() => performance.now());
  console.log(`# first frame ${timing.firstFrameMs.toFixed(0)} ms after navigation; the whole title panel ` +
    `on the canvas by ${titleMs.toFixed(0)} ms`);

  await waitForPrompt('Please be sure the Num Lock key is ON');
  await press('Space');
  // The first key press starts the sound (browsers allow it only after a gesture).
  assert.equal(await page.evaluate(() => Module.tallywhirl.audioState()), 'running');
  await waitForPrompt('Type your FIRST name, and press <Enter>:');
  await typeText('Ann');
  await press('Enter');
  await waitForPrompt('Type your LAST name, and press <Enter>:');
  await typeText('Lee');
  await press('Enter');
  await waitForPrompt('will be used in the program. Are you sure? y/n');
  await press('y');
  let events = await waitForPrompt('Counting');
  assert.ok(drawn(events, 'Hello Ann !'));
  assert.ok(await page.evaluate(() => Module.tallywhirl.tonesPlayed) > 0, 'the sign-in beeps were played');
  await screenshot('main-menu');

  // The three second-level menus and back, as the window host's end-to-end session does.
  for (const item of ['2', '3', '4']) {
    const from = (await trace()).length;
    await press(item);
    await press('Escape');
    events = await waitForPrompt('Counting', from);
  }
  await press('Escape');
  await waitForPrompt('Exit Tallywhirl 1+2 ?');
  await page.keyboard.press('y');
  await page.waitForFunction(() => Module.tallywhirl.endedStatus !== null, null, { timeout: stepTimeoutMs });

  events = await trace();
  assert.equal(await page.evaluate(() => Module.tallywhirl.endedStatus), 0);
  assert.ok(events.some((e) => e.ev === 'records' && e.op === 'save' && e.ok === 1), 'the records were saved');
  assert.ok(events.some((e) => e.ev === 'console' && e.s.includes('Goodbye from')), 'the goodbye banner');
  assert.equal(await page.locator('#notice').isVisible(), true);
  assert.match(await page.locator('#notice-text').textContent(), /ended/);
  assert.equal(await page.locator('#restart').isVisible(), true);
  await screenshot('goodbye');
  assert.deepEqual(pageErrors, []);
});

test('after a reload the student is offered again: the records were kept', async () => {
  await page.locator('#restart').click();  // "Start again" reloads the page
  await page.waitForFunction(() => window.Module && Module.tallywhirl && Module.tallywhirl.running, null,
    { timeout: stepTimeoutMs });
  await openTutor();
  await waitForPrompt('Please be sure the Num Lock key is ON');
  await press('Space');
  const events = await waitForPrompt('Is this');
  assert.ok(drawn(events, 'Ann Lee ?'));
});

test('closing the tab saves: a student signed in but never asked to leave is there after a reload', async () => {
  // Still at "Is this Ann Lee ?": no, and a new student in the next place.
  await press('n');
  await waitForPrompt('Type your FIRST name, and press <Enter>:');
  await typeText('Bea');
  await press('Enter');
  await waitForPrompt('Type your LAST name, and press <Enter>:');
  await typeText('Kim');
  await press('Enter');
  await waitForPrompt('will be used in the program. Are you sure? y/n');
  await press('y');
  await waitForPrompt('Counting');

  await openTutor();  // a reload: the page goes away as a closed tab does
  await waitForPrompt('Please be sure the Num Lock key is ON');
  await press('Space');
  let events = await waitForPrompt('Is this');
  assert.ok(drawn(events, 'Ann Lee ?'));
  const from = events.length;
  await press('n');
  events = await waitForPrompt('Is this', from);
  assert.ok(drawn(events.slice(from), 'Bea Kim ?'), 'the student entered before the reload is offered');
});

test('the downloaded records file is the stored file, and the native program loads it', async () => {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download').click()]);
  assert.equal(download.suggestedFilename(), 'TW12RECS.DAT');
  const file = path.join(artefacts, 'TW12RECS.DAT');
  await download.saveAs(file);
  const downloaded = fs.readFileSync(file);
  const stored = Buffer.from(await page.evaluate(() => Array.from(Module.tallywhirl.readRecords())));
  assert.ok(downloaded.equals(stored), 'byte for byte the file the page keeps');
  assert.equal(downloaded.length, 1524 + [...downloaded].filter((b) => b === 0x0a).length);
  assert.equal(downloaded.subarray(0, 4).toString('latin1'), 'Ann\0');
  assert.equal(downloaded.subarray(508, 512).toString('latin1'), 'Bea\0');

  if (!nativeBinary) {
    console.log('# no native tallywhirl given (TALLYWHIRL_NATIVE): the native load is not tried');
    return;
  }
  const traceFile = path.join(artefacts, 'native-trace.jsonl');
  try {
    execFileSync(nativeBinary, ['--headless', '--records', file, '--keys', '-', '--trace', traceFile],
      { input: '<Space>\n', stdio: ['pipe', 'ignore', 'pipe'] });
  } catch (error) {
    assert.equal(error.status, 3, 'the native run ends only because its keys ran out');
  }
  const native = traceEvents(fs.readFileSync(traceFile, 'utf8'));
  assert.ok(native.some((e) => e.ev === 'records' && e.op === 'load' && e.ok === 1));
  assert.ok(drawn(native, 'Ann Lee ?'), 'the native program offers the student from the browser');
});

test('loading a garbage file is refused with a message and changes nothing', async () => {
  const before = await page.evaluate(() => Array.from(Module.tallywhirl.readRecords()));
  const garbage = path.join(artefacts, 'garbage.dat');
  fs.writeFileSync(garbage, Buffer.from('This is a shopping list, not a records file.\n'.repeat(40)));
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#load').click()]);
  await chooser.setFiles(garbage);
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('was not loaded'), null,
    { timeout: stepTimeoutMs });
  assert.match(await page.locator('#status').textContent(), /not a records file/);
  assert.deepEqual(await page.evaluate(() => Array.from(Module.tallywhirl.readRecords())), before);
  assert.equal(await page.evaluate(() => Module.tallywhirl.running), true, 'the tutor runs on');
});

test('loading a good records file replaces the records and starts the tutor again', async () => {
  // The downloaded file with the first student renamed: a file from another machine.
  const file = path.join(artefacts, 'TW12RECS.DAT');
  const moved = Buffer.from(fs.readFileSync(file));
  moved.write('Cai\0', 0, 'latin1');
  const movedFile = path.join(artefacts, 'moved.dat');
  fs.writeFileSync(movedFile, moved);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#load').click()]);
  await Promise.all([page.waitForEvent('load'), chooser.setFiles(movedFile)]);
  await page.waitForFunction(() => window.Module && Module.tallywhirl && Module.tallywhirl.running, null,
    { timeout: stepTimeoutMs });
  // The reload that followed must not have saved the old records over the loaded ones.
  assert.ok(Buffer.from(await page.evaluate(() => Array.from(Module.tallywhirl.readRecords()))).equals(moved));
  await openTutor();
  await waitForPrompt('Please be sure the Num Lock key is ON');
  await press('Space');
  const events = await waitForPrompt('Is this');
  assert.ok(drawn(events, 'Cai Lee ?'));
});

test('the adapter comes from the address: ?adapter=ega shows the 640 x 350 screen at 4:3', async () => {
  await openTutor(fast + '&adapter=ega');
  await page.waitForFunction(() => document.getElementById('screen').height === 350, null, { timeout: stepTimeoutMs });
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return [canvas.clientWidth, canvas.clientHeight];
  });
  assert.ok(Math.abs(shown[0] * 3 - shown[1] * 4) <= 4, `shown at 4:3 (${shown})`);
  await waitForPrompt('Please be sure the Num Lock key is ON');
});

test('an idle tutor sleeps: at a key prompt the page does almost no work', async () => {
  await waitForPrompt('Please be sure the Num Lock key is ON');
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const start = await taskSeconds();
  await page.waitForTimeout(2000);
  const busy = (await taskSeconds()) - start;
  console.log(`# main thread busy ${(busy * 1000).toFixed(1)} ms in 2 s at a key prompt`);
  assert.ok(busy < 0.1, `the page idles (${(busy * 1000).toFixed(1)} ms of work in 2 s)`);
});

test('a blinking question mark costs the page almost nothing: its pixels alone are drawn, and it sleeps between blinks', async () => {
  await openTutor('?trace=1');  // the tutor's own speed: the mark blinks twice a second
  try {
    await waitForPrompt('Please be sure the Num Lock key is ON');
    await press('Space');
    await waitForPrompt('Is this');
    await press('y');
    const menu = (await waitForPrompt('Counting')).length;
    await page.keyboard.press('2');
    await waitForPrompt('Press 1, 2, or 3    ( Esc = Exit )', menu);
    const framesBefore = await page.evaluate(() => Module.tallywhirl.framesShown);
    await page.keyboard.press('1');  // Add: the first problem's "?" blinks until a key comes
    // The problem is drawn, and the mark has blinked a few times (the trace is written out only when
    // the program waits for a key, which a blink does not do).
    await page.waitForFunction((count) => Module.tallywhirl.framesShown >= count && !Module.tallywhirl.waitingForKey,
      framesBefore + 12, { timeout: stepTimeoutMs });
    await page.waitForTimeout(1000);
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const shown = () => page.evaluate(() =>
      [Module.tallywhirl.framesShown, Module.tallywhirl.pixelsShown, Module.tallywhirl.workMs]);
    const seconds = 4;
    const [frames0, pixels0, work0] = await shown();
    const start = await taskSeconds();
    await page.waitForTimeout(seconds * 1000);
    const busy = (await taskSeconds()) - start;
    const [frames1, pixels1, work1] = await shown();
    const frames = frames1 - frames0;
    const pixels = pixels1 - pixels0;
    const work = (work1 - work0) / 1000;
    const share = (s) => `${(s / seconds * 100).toFixed(2)} % of a core`;
    console.log(`# blinking "?": main thread busy ${(busy * 1000).toFixed(1)} ms in ${seconds} s (${share(busy)}), ` +
      `the tutor's own part ${(work * 1000).toFixed(1)} ms (${share(work)}); ` +
      `${frames} frames of ${(pixels / Math.max(frames, 1)).toFixed(0)} pixels`);
    assert.ok(frames >= seconds, `the mark blinked on the canvas (${frames} frames in ${seconds} s)`);
    // The mark is some 30 x 50 pixels of the 640 x 480.
    assert.ok(pixels <= frames * 4000, `only the mark's pixels were drawn (${pixels} pixels in ${frames} frames)`);
    // The tutor's own work (waking, drawing, handing over the pixels) under 0.5 % of a core; the whole
    // main thread, the browser's own work and the measuring included, under 2 % on a loaded machine.
    assert.ok(work < seconds * 0.005, `the tutor sleeps between blinks (${(work * 1000).toFixed(1)} ms of work in ${seconds} s)`);
    assert.ok(busy < seconds * 0.02, `the page idles between blinks (${(busy * 1000).toFixed(1)} ms of work in ${seconds} s)`);
  } finally {
    await openTutor();  // back at the start, as the next test expects
  }
});

test('a second tab does not start a second tutor over the same records', async () => {
  await waitForPrompt('Please be sure the Num Lock key is ON');  // the first tab runs
  const second = await context.newPage();
  await second.goto(origin + '/' + fast);
  await second.locator('#notice').waitFor({ state: 'visible', timeout: stepTimeoutMs });
  assert.match(await second.locator('#notice-text').textContent(), /already open in another tab/);
  assert.equal(await second.evaluate(() => Boolean(window.Module && Module.tallywhirl)), false);
  await second.close();
});

test('where the browser refuses storage the tutor cannot open its records and the page says why', async () => {
  const refusing = await browser.newContext();
  const refused = await refusing.newPage();
  await refused.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new Error('storage is disabled'); } });
  });
  await refused.goto(origin + '/' + fast);
  await refused.waitForFunction(() => window.Module && Module.tallywhirl && Module.tallywhirl.endedStatus !== null,
    null, { timeout: stepTimeoutMs });
  assert.equal(await refused.evaluate(() => Module.tallywhirl.endedStatus), 1);
  assert.match(await refused.locator('#notice-details').textContent(), /refused to keep the records/);
  assert.match(await refused.locator('#notice-details').textContent(), /Cannot open records file/);
  await refusing.close();
});

test('the tutor gets the PC codes of its keys and the browser does not act on them', async () => {
  await openTutor();
  await waitForPrompt('Please be sure the Num Lock key is ON');
  await page.evaluate(() => { window.sameDocument = true; });
  // Space scrolls, Backspace goes back and F5 reloads in a browser; here they are the tutor's keys.
  await press('Space');
  await waitForPrompt('Is this');
  const from = (await trace()).length;
  for (const key of ['F5', 'Backspace', 'ArrowUp', 'Shift+Tab']) await page.keyboard.press(key);
  await page.waitForFunction((count) => Module.tallywhirl.readTrace().split('\n').length - 1 >= count + 6, from,
    { timeout: stepTimeoutMs });
  const codes = (await trace()).slice(from).filter((e) => e.ev === 'key').map((e) => e.code);
  assert.deepEqual(codes.slice(0, 6), [0, 63, 8, 0, 72, 0]);
  assert.equal(await page.evaluate(() => window.sameDocument), true, 'the page was neither reloaded nor left');
  assert.equal(await page.evaluate(() => window.scrollY), 0);
});

test('the sound switch mutes the speaker and is remembered', async () => {
  await page.locator('#sound').click();
  assert.equal(await page.locator('#sound').textContent(), 'Sound: off');
  assert.equal(await page.evaluate(() => Module.tallywhirl.audioMuted()), true);
  await openTutor();
  assert.equal(await page.locator('#sound').textContent(), 'Sound: off');
  assert.equal(await page.evaluate(() => Module.tallywhirl.audioMuted()), true);
  await page.locator('#sound').click();
  assert.equal(await page.evaluate(() => Module.tallywhirl.audioMuted()), false);
});

test('a save the browser refuses is reported as a failed save, and the stored records stay', async () => {
  await openTutor();
  const before = await page.evaluate(() => Array.from(Module.tallywhirl.readRecords()));
  await waitForPrompt('Please be sure the Num Lock key is ON');
  await press('Space');
  await waitForPrompt('Is this');
  await press('y');
  await waitForPrompt('Counting');
  await press('Escape');
  await waitForPrompt('Exit Tallywhirl 1+2 ?');
  // From here on IndexedDB refuses every write, as a full disk would.
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await page.keyboard.press('y');
  await page.waitForFunction(() => Module.tallywhirl.endedStatus !== null, null, { timeout: stepTimeoutMs });
  assert.equal(await page.evaluate(() => Module.tallywhirl.endedStatus), 2);
  const events = await trace();
  assert.ok(events.some((e) => e.ev === 'records' && e.op === 'save' && e.ok === 0), 'the save failed');
  assert.ok(events.some((e) => e.ev === 'console' && e.s.includes('Cannot update the records file.')));
  assert.match(await page.locator('#notice-text').textContent(), /could not be saved/);
  await openTutor();  // IndexedDB still holds what it held
  assert.deepEqual(await page.evaluate(() => Array.from(Module.tallywhirl.readRecords())), before);
});
