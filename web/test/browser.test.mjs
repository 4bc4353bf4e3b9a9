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
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveStatic } from './static_server.mjs';

const site = process.env.TALLYWHIRL_SITE;
const artefacts = process.env.TALLYWHIRL_ARTEFACTS || fs.mkdtempSync(path.join(os.tmpdir(), 'tw-web-'));
const nativeBinary = process.env.TALLYWHIRL_NATIVE || '';
const chromiumPath = process.env.TALLYWHIRL_CHROMIUM || '/usr/bin/chromium';
// playwright-core is installed into the test tools' directory (tools/web-deps.sh), the working directory.
const { chromium } = createRequire(path.join(process.cwd(), 'package.json'))('playwright-core');

const stepTimeoutMs = 20000;
const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
let siteRoot = site;  // what the server serves: the built site, or a later build of it

let server;
let origin;
let browser;
let context;
let page;
const pageErrors = [];

async function serveSite() {
  server = await serveStatic({ root: () => siteRoot });
  origin = `http://127.0.0.1:${server.address().port}`;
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

// RFC 4180 text to rows (CRLF between rows; quoted fields with doubled quotes).
function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; i++; } else if (c === '"') quoted = false; else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; } else if (c === '\r' && text[i + 1] === '\n') {
      row.push(field); rows.push(row); row = []; field = ''; i++;
    } else field += c;
  }
  return rows;
}

test('"Progress report" opens the native report of the stored records in a new tab, with its CSV', async () => {
  await waitForPrompt('Please be sure the Num Lock key is ON');
  const [tab] = await Promise.all([context.waitForEvent('page'), page.locator('#report').click()]);
  await tab.waitForLoadState();
  assert.match(await page.locator('#status').textContent(), /opened in a new tab/);
  assert.equal(await tab.locator('h1#overview').textContent(), 'Class overview');
  const rows = tab.locator('table.levels tbody tr');
  assert.equal(await rows.count(), 2);
  assert.equal(await rows.nth(0).locator('th').textContent(), 'Cai Lee');
  assert.equal(await rows.nth(1).locator('th').textContent(), 'Bea Kim');
  assert.equal(await rows.nth(0).locator('td.file').textContent(), 'TW12RECS.DAT');
  assert.equal(await tab.locator('section.child:not(.overview)').count(), 2);
  assert.equal(await page.evaluate(() => Module.tallywhirl.running), true, 'the tutor runs on');
  await tab.screenshot({ path: path.join(artefacts, 'report.png'), fullPage: true });

  // Ready to print: printing leaves the link out and shows the charts for paper.
  await tab.emulateMedia({ media: 'print' });
  assert.equal(await tab.locator('.tools').isVisible(), false);
  assert.equal(await tab.locator('svg.chart.wide').first().isVisible(), true);
  await tab.emulateMedia({ media: 'screen' });

  const [download] = await Promise.all([tab.waitForEvent('download'), tab.locator('text=Download CSV').click()]);
  assert.equal(download.suggestedFilename(), 'tallywhirl-report.csv');
  const csvFile = path.join(artefacts, 'tallywhirl-report.csv');
  await download.saveAs(csvFile);
  const csv = parseCsv(fs.readFileSync(csvFile, 'utf8'));
  assert.deepEqual(csv[0], ['first name', 'last name', 'category', 'level', 'top level', 'right', 'tried', 'file']);
  assert.equal(csv.length, 1 + 2 * 9);
  assert.deepEqual(csv[1].slice(0, 3).concat(csv[1].slice(7)), ['Cai', 'Lee', 'Counting', 'TW12RECS.DAT']);
  assert.equal(csv[10][0], 'Bea');

  // The same code made it: the native report of the same file is the same page but for the link.
  const html = await tab.evaluate(() => fetch(location.href).then((response) => response.text()));
  await tab.close();
  if (!nativeBinary) {
    console.log('# no native tallywhirl given (TALLYWHIRL_NATIVE): the native report is not compared');
    return;
  }
  const folder = fs.mkdtempSync(path.join(artefacts, 'report-'));
  const records = path.join(folder, 'TW12RECS.DAT');
  fs.writeFileSync(records, Buffer.from(await page.evaluate(() => Array.from(Module.tallywhirl.readRecords()))));
  execFileSync(nativeBinary, ['--report', '--records', records], { stdio: ['ignore', 'ignore', 'pipe'] });
  const native = fs.readFileSync(path.join(folder, 'tallywhirl-report.html'), 'utf8');
  assert.equal(html.replace(/<p class="tools">.*<\/p>\n/, ''), native);
  assert.equal(fs.readFileSync(path.join(folder, 'tallywhirl-report.csv'), 'utf8'), fs.readFileSync(csvFile, 'utf8'));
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
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    const taskSeconds = async (cdp) => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    // The floor, measured in the same seconds in a renderer of its own: a bare page that puts a 30 x 30
    // rectangle on a 640 x 480 canvas twice a second, as the tutor's canvas is made.
    const floorContext = await browser.newContext({ viewport: { width: 1024, height: 820 } });
    const floor = await floorContext.newPage();
    await floor.setContent(`<canvas width="640" height="480" style="width:960px;height:720px"></canvas><script>
      const context = document.querySelector('canvas').getContext('2d', { desynchronized: true });
      const image = new ImageData(30, 30);
      let on = false;
      setInterval(() => {
        on = !on;
        image.data.fill(on ? 255 : 0);
        context.putImageData(image, 300, 200);
      }, 500);
    </script>`);
    const floorSession = await floorContext.newCDPSession(floor);
    await floorSession.send('Performance.enable');
    // The test's own reading of the trace leaves garbage in the page's heap; it is collected before the
    // measured seconds, or a collection of it could fall into them.
    await session.send('HeapProfiler.collectGarbage');
    await page.waitForTimeout(1000);
    const shown = () => page.evaluate(() =>
      [Module.tallywhirl.framesShown, Module.tallywhirl.pixelsShown, Module.tallywhirl.workMs]);
    const seconds = 4;
    const [frames0, pixels0, work0] = await shown();
    const [start, floorStart] = await Promise.all([taskSeconds(session), taskSeconds(floorSession)]);
    await page.waitForTimeout(seconds * 1000);
    const [end, floorEnd] = await Promise.all([taskSeconds(session), taskSeconds(floorSession)]);
    const busy = end - start;
    const floorBusy = floorEnd - floorStart;
    await floorContext.close();
    const [frames1, pixels1, work1] = await shown();
    const frames = frames1 - frames0;
    const pixels = pixels1 - pixels0;
    const work = (work1 - work0) / 1000;
    const share = (s) => `${(s / seconds * 100).toFixed(2)} % of a core`;
    console.log(`# blinking "?": main thread busy ${(busy * 1000).toFixed(1)} ms in ${seconds} s (${share(busy)}), ` +
      `the tutor's own part ${(work * 1000).toFixed(1)} ms (${share(work)}); ` +
      `${frames} frames of ${(pixels / Math.max(frames, 1)).toFixed(0)} pixels; the floor page ` +
      `${(floorBusy * 1000).toFixed(1)} ms (${share(floorBusy)})`);
    assert.ok(frames >= seconds, `the mark blinked on the canvas (${frames} frames in ${seconds} s)`);
    // The mark is some 30 x 50 pixels of the 640 x 480.
    assert.ok(pixels <= frames * 4000, `only the mark's pixels were drawn (${pixels} pixels in ${frames} frames)`);
    // The tutor's own work (waking, drawing, handing over the pixels) under 0.5 % of a core; the whole
    // main thread, the browser's own work and the measuring included, under 1 % on a loaded machine (about
    // 0.25 % on a quiet one, where the floor page takes some 0.12 %).
    assert.ok(work < seconds * 0.005, `the tutor sleeps between blinks (${(work * 1000).toFixed(1)} ms of work in ${seconds} s)`);
    assert.ok(busy < seconds * 0.01, `the page idles between blinks (${(busy * 1000).toFixed(1)} ms of work in ${seconds} s)`);
    // Seconds without a tone: the audio context is suspended. An answer's sound wakes it and is played.
    assert.equal(await page.evaluate(() => Module.tallywhirl.audioState()), 'suspended');
    const tones = await page.evaluate(() => Module.tallywhirl.tonesPlayed);
    await page.keyboard.press('9');
    await page.keyboard.press('Enter');
    await page.waitForFunction((count) => Module.tallywhirl.tonesPlayed > count &&
      Module.tallywhirl.audioState() === 'running', tones, { timeout: stepTimeoutMs });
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
  // Its tutor loads but never starts: no frame, no run, no records of its own.
  await second.waitForFunction(() => window.Module && Module.tallywhirl, null, { timeout: stepTimeoutMs });
  await second.waitForTimeout(500);
  assert.deepEqual(await second.evaluate(() => [Module.tallywhirl.running, Module.tallywhirl.framesShown,
    Module.tallywhirl.endedStatus, Module.tallywhirl.readRecords()]), [false, 0, null, null]);
  // Its records buttons say where the tutor is; no file chooser opens.
  let chooserOpened = false;
  second.on('filechooser', () => { chooserOpened = true; });
  for (const [button, doing] of [['#download', /download the records there/], ['#load', /load records there/]]) {
    await second.locator(button).click();
    assert.match(await second.locator('#status').textContent(), /runs in another tab/);
    assert.match(await second.locator('#status').textContent(), doing);
  }
  assert.equal(chooserOpened, false);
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

test('read aloud: the button and F12 switch it, the page remembers it, and the screens ask for their words', async () => {
  const spoken = () => page.evaluate(() => Module.tallywhirl.spoken);
  const lastSpoken = (text) => page.waitForFunction((t) => Module.tallywhirl.spoken.at(-1) === t, text,
    { timeout: stepTimeoutMs });
  await openTutor();
  assert.equal(await page.locator('#read-aloud').textContent(), 'Read aloud: off');
  await waitForPrompt('Please be sure the Num Lock key is ON');
  assert.deepEqual(await spoken(), [], 'nothing is said with read-aloud off');

  await page.locator('#read-aloud').click();
  assert.equal(await page.locator('#read-aloud').textContent(), 'Read aloud: on');
  await lastSpoken('Read aloud on');
  await press('Space');
  let events = await waitForPrompt('Is this');
  const question = (await spoken()).at(-1);
  assert.match(question, /^Is this .+\? Press y for yes, or n for no\.$/);
  assert.ok(events.some((e) => e.ev === 'speak' && e.s === question), 'the trace has what was asked to be said');

  // F12 is the host's: it switches read-aloud off (and says so), the button follows, the program sees no key.
  const keysBefore = events.filter((e) => e.ev === 'key').length;
  await page.keyboard.press('F12');
  await lastSpoken('Read aloud off');
  assert.equal(await page.locator('#read-aloud').textContent(), 'Read aloud: off');
  await page.keyboard.press('F12');
  await lastSpoken('Read aloud on');
  assert.equal(await page.locator('#read-aloud').textContent(), 'Read aloud: on');
  await press('y');
  events = await waitForPrompt('Counting');
  assert.equal(events.filter((e) => e.ev === 'key').length, keysBefore + 1, 'only the y reached the program');
  assert.ok((await spoken()).includes('1: Counting.'), 'the main menu says its items');

  // The page remembers the choice: the next start speaks from its first prompt.
  await openTutor();
  assert.equal(await page.locator('#read-aloud').textContent(), 'Read aloud: on');
  await waitForPrompt('Please be sure the Num Lock key is ON');
  assert.ok((await spoken()).some((t) => t.startsWith('Please be sure the Num Lock key is on')));
  await page.locator('#read-aloud').click();
  await lastSpoken('Read aloud off');
  assert.equal(await page.evaluate(() => localStorage.getItem('tallywhirl.readAloud')), '0');
  assert.deepEqual(pageErrors, []);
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

test('a tutor that cannot start says why on the page', async () => {
  const reasons = { mcga: /unsupported graphics adapter/, none: /Graphics hardware not detected/ };
  for (const [adapter, reason] of Object.entries(reasons)) {
    await page.goto(origin + '/?adapter=' + adapter);
    await page.locator('#notice').waitFor({ state: 'visible', timeout: stepTimeoutMs });
    assert.match(await page.locator('#notice-text').textContent(), /could not start/);
    assert.match(await page.locator('#notice-details').textContent(), reason, adapter);
    assert.equal(await page.locator('#notice-details').isVisible(), true);
  }
});

test('the site has its icons and manifest, and full screen keeps the way out on the page', async () => {
  const missing = [];
  const watch = (response) => { if (response.status() >= 400) missing.push(response.url()); };
  page.on('response', watch);
  await openTutor();
  await waitForPrompt('Please be sure the Num Lock key is ON');
  const manifest = await page.evaluate(async () => {
    const response = await fetch(document.querySelector('link[rel="manifest"]').href);
    return response.json();
  });
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.name, 'Tallywhirl 1+2');
  assert.ok(manifest.short_name && manifest.theme_color);
  const sizes = await page.evaluate((icons) => Promise.all(icons.map((icon) => new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight} ${icon.sizes}`);
    image.onerror = () => resolve('not loaded: ' + icon.src);
    image.src = icon.src;
  }))), manifest.icons);
  assert.deepEqual(sizes, ['192x192 192x192', '512x512 512x512']);
  // The icons are the tutor's logo: its light cyan block with black lettering, on black.
  const colours = await page.evaluate(() => new Promise((resolve) => {
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      const counts = {};
      for (let i = 0; i < data.length; i += 4) {
        const key = [data[i], data[i + 1], data[i + 2]].join(',');
        counts[key] = (counts[key] || 0) + 1;
      }
      resolve(counts);
    };
    image.src = 'icon-192.png';
  }));
  assert.ok(colours['85,255,255'] > 192 * 192 / 3, 'mostly the light cyan block');
  assert.ok(colours['0,0,0'] > 192 * 192 / 10, 'black lettering and margin');
  assert.equal(await page.evaluate(() => new URL(document.querySelector('link[rel="icon"]').href).pathname),
    '/icon-192.png', 'the site icon');
  page.off('response', watch);
  assert.deepEqual(missing, [], 'no request for a missing file (the site icon among them)');

  const button = page.locator('#fullscreen');
  await button.click();
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement, null,
    { timeout: stepTimeoutMs });
  assert.equal(await button.isVisible(), true, 'the controls stay on the screen');
  assert.equal(await button.textContent(), 'Leave full screen');
  await button.click();
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: stepTimeoutMs });
  // The page hears of it from the fullscreenchange event, which may come a frame after the element is let go.
  await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Full screen', null,
    { timeout: stepTimeoutMs });
});

test('the screen is refitted when the controls under it grow', async () => {
  await openTutor();
  const fits = () => page.evaluate(() => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const controls = document.getElementById('controls').getBoundingClientRect();
    return { canvasBottom: canvas.bottom, canvasTop: canvas.top, controlsTop: controls.top,
      controlsHeight: controls.height };
  });
  const before = await fits();
  await page.evaluate(() => {
    document.getElementById('status').textContent = 'A message long enough to wrap over several lines. '.repeat(8);
  });
  await page.waitForFunction((height) => document.getElementById('controls').getBoundingClientRect().height > height + 20,
    before.controlsHeight, { timeout: stepTimeoutMs });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const after = await fits();
  assert.ok(after.canvasTop >= 0, `the top of the screen is on the page (${after.canvasTop})`);
  assert.ok(after.canvasBottom <= after.controlsTop + 0.5,
    `the screen ends above the grown controls (${after.canvasBottom} > ${after.controlsTop})`);
});

// ---- On a phone: the keys on the screen, and the tutor offline.

const phoneSizes = [[390, 844], [844, 390], [1024, 768], [768, 1024]];

// Taps a key of the pad once the program waits for one, then waits until it asks for the next
// (Shift sends nothing: it only makes the next letter a capital; a screen that blinks while it
// waits is not waiting for a key, so its key is only tapped).
async function tap(name, waitForNext = name !== 'Shift') {
  const before = (await trace()).length;
  await page.getByRole('button', { name, exact: true }).tap();
  if (!waitForNext) return;
  await page.waitForFunction((count) => {
    const lines = Module.tallywhirl.readTrace().split('\n').length - 1;
    return lines > count && Module.tallywhirl.waitingForKey;
  }, before, { timeout: stepTimeoutMs });
}

async function keyCodesSince(from) {
  return (await trace()).slice(from).filter((e) => e.ev === 'key').map((e) => e.code);
}

// Nothing scrolled, nothing zoomed, and everything inside the window.
async function assertFitsWithoutScrolling(label) {
  const view = await page.evaluate(() => {
    const rect = (element) => element.getBoundingClientRect().toJSON();
    return {
      width: innerWidth, height: innerHeight, scrollX: scrollX, scrollY: scrollY,
      scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
      scale: visualViewport.scale,
      canvas: rect(document.getElementById('screen')),
      shown: [document.getElementById('screen').clientWidth, document.getElementById('screen').clientHeight],
      controls: rect(document.getElementById('controls')),
      keys: Array.from(document.querySelectorAll('#keypad .key'), rect),
    };
  });
  assert.equal(view.scrollX + view.scrollY, 0, `${label}: not scrolled`);
  assert.ok(view.scrollWidth <= view.width && view.scrollHeight <= view.height, `${label}: nothing to scroll`);
  assert.equal(view.scale, 1, `${label}: not zoomed`);
  assert.ok(Math.abs(view.shown[0] * 3 - view.shown[1] * 4) <= 4, `${label}: the screen at 4:3 (${view.shown})`);
  const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= view.width + 0.5 && r.bottom <= view.height + 0.5;
  const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 ||
    b.bottom <= a.top + 0.5;
  assert.ok(inside(view.canvas) && inside(view.controls), `${label}: the screen and the controls are whole`);
  assert.equal(view.keys.length, 10 + 26 + 10);
  for (const key of view.keys) {
    assert.ok(inside(key), `${label}: a key inside the window`);
    assert.ok(key.width >= 44 && key.height >= 44, `${label}: a key of ${key.width} x ${key.height}`);
    assert.ok(apart(key, view.canvas) && apart(key, view.controls), `${label}: a key beside the screen`);
  }
  return view;
}

test('on a phone a new child signs in, answers a problem and opens the options by tapping alone', async () => {
  context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
    deviceScaleFactor: 2 });
  page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await openTutor();
  assert.equal(await page.locator('#keypad').isVisible(), true, 'a touch screen gets the keys at first');
  assert.equal(await page.locator('#keys').getAttribute('aria-pressed'), 'true');
  for (const name of ['0', '7', 'A', 'Z', 'Space', 'Enter', 'Backspace', 'Esc', 'Up', 'Down', 'Left', 'Right',
    'Options', 'Shift']) {
    assert.equal(await page.getByRole('button', { name, exact: true }).count(), 1, `a "${name}" key`);
  }
  await waitForPrompt('Please be sure the Num Lock key is ON');
  await tap('Space');
  assert.equal(await page.evaluate(() => Module.tallywhirl.audioState()), 'running', 'a tap starts the sound');
  await waitForPrompt('Type your FIRST name, and press <Enter>:');
  let from = (await trace()).length;
  // A finger held on a key types it once.
  const session = await context.newCDPSession(page);
  const box = await page.getByRole('button', { name: 'B', exact: true }).boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(1200);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => Module.tallywhirl.waitingForKey, null, { timeout: stepTimeoutMs });
  assert.deepEqual(await keyCodesSince(from), [98], 'one "b" for a held key');
  // A click with no pointer before it (a screen reader's) presses the key too.
  await page.getByRole('button', { name: 'C', exact: true }).dispatchEvent('click');
  await page.waitForFunction(() => Module.tallywhirl.readTrace().includes('"code":99'), null, { timeout: stepTimeoutMs });
  await tap('Backspace');
  await tap('Backspace');
  from = (await trace()).length;
  await tap('Shift');
  assert.equal(await page.getByRole('button', { name: 'Shift', exact: true }).getAttribute('aria-pressed'), 'true');
  await tap('A');
  assert.equal(await page.getByRole('button', { name: 'Shift', exact: true }).getAttribute('aria-pressed'), 'false');
  for (const name of ['N', 'N']) await tap(name);
  await tap('Enter');
  assert.deepEqual(await keyCodesSince(from), [65, 110, 110, 13], 'Shift gives one capital');
  await waitForPrompt('Type your LAST name, and press <Enter>:');
  // A physical keyboard works beside the keys on the screen.
  for (const name of ['Shift', 'L', 'E']) await tap(name);
  await press('e');
  await tap('Enter');
  await waitForPrompt('will be used in the program. Are you sure? y/n');
  await tap('Y');
  let events = await waitForPrompt('Counting');
  assert.ok(drawn(events, 'Hello Ann !'));

  // The options, as Alt-F9 opens them, and back.
  from = events.length;
  await tap('Options');
  events = await waitForPrompt('(Choose a number or <Esc>)', from);
  assert.deepEqual(await keyCodesSince(from), [0, 112], 'the Options key sends Alt-F9');
  await tap('Esc');
  events = await waitForPrompt('Counting', from);

  // A shape problem of the counting entry.
  from = events.length;
  await tap('1', false);
  const texts = async () => (await trace()).slice(from).filter((e) => e.ev === 'text').map((e) => e.s);
  await page.waitForFunction((count) => Module.tallywhirl.readTrace().split('\n').slice(count)
    .some((line) => line.includes('"s":"Press space-bar to change, Enter to select."')), from,
  { timeout: stepTimeoutMs });
  // The shape shown is picked: the tutor praises it ("Press space-bar") or asks for another go.
  await tap('Enter', false);
  const deadline = Date.now() + stepTimeoutMs;
  let verdict = [];
  while (verdict.length === 0 && Date.now() < deadline) {
    verdict = (await texts()).filter((t) => t === 'Press space-bar' || t === 'Please try again.');
    if (verdict.length === 0) await page.waitForTimeout(50);
  }
  assert.equal(verdict.length, 1, 'the problem took the answer');
  assert.deepEqual((await keyCodesSince(from)).slice(-1), [13]);

  // Double taps on the pad and the screen zoom nothing; taps scrolled nothing.
  const keypadBox = await page.locator('#keypad').boundingBox();
  for (const target of [{ x: keypadBox.x + 2, y: keypadBox.y + 2 }, { x: 100, y: 100 }]) {
    await page.touchscreen.tap(target.x, target.y);
    await page.touchscreen.tap(target.x, target.y);
  }
  await page.waitForTimeout(500);
  await assertFitsWithoutScrolling('390 x 844 after playing');
  assert.equal(await page.evaluate(() => getSelection().toString()), '', 'no text selected');
  await screenshot('phone-playing');
  assert.deepEqual(pageErrors, []);
});

test('the keys fit beside the screen on phones and tablets, upright and sideways', async () => {
  const placements = [];
  for (const [width, height] of phoneSizes) {
    await page.setViewportSize({ width, height });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const view = await assertFitsWithoutScrolling(`${width} x ${height}`);
    placements.push(`${width}x${height}: screen ${view.shown.join('x')}`);
    await screenshot(`keys-${width}x${height}`);
  }
  console.log('# ' + placements.join('; '));
  await page.setViewportSize({ width: 390, height: 844 });
  // The Keys button hides the pad and the screen takes the room; it is remembered.
  await page.locator('#keys').tap();
  assert.equal(await page.locator('#keypad').isVisible(), false);
  assert.equal(await page.evaluate(() => document.getElementById('screen').clientWidth), 390);
  await page.locator('#keys').tap();
  assert.equal(await page.locator('#keypad').isVisible(), true);
});

test('with the network off a reload starts the tutor from the cache and the child plays on', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => Boolean(navigator.serviceWorker.controller), null, { timeout: stepTimeoutMs });
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname).sort() };
  });
  assert.equal(cached.names.length, 1);
  assert.match(cached.names[0], /^tallywhirl-[0-9a-f]{16}$/);
  assert.deepEqual(cached.files, ['/icon-192.png', '/icon-512.png', '/index.html', '/manifest.webmanifest',
    '/tallywhirl.js', '/tallywhirl.wasm']);

  await context.setOffline(true);
  try {
    await openTutor();
    await waitForPrompt('Please be sure the Num Lock key is ON');
    await tap('Space');
    const events = await waitForPrompt('Is this');
    assert.ok(drawn(events, 'Ann Lee ?'), 'the records were kept');
    await tap('Y');
    await waitForPrompt('Counting', events.length);
    await assertFitsWithoutScrolling('offline');
  } finally {
    await context.setOffline(false);
  }
});

test("a new build's files replace the old in the cache, never mixed with them", async () => {
  const oldNames = await page.evaluate(() => caches.keys());
  // A later build: the same site with a changed page, finished by the build's own site step.
  const later = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-later-'));
  for (const name of fs.readdirSync(site)) fs.copyFileSync(path.join(site, name), path.join(later, name));
  const laterPage = path.join(later, 'index.html');
  fs.writeFileSync(laterPage, fs.readFileSync(laterPage, 'utf8').replace('</body>',
    '<script>window.laterBuild = true;</script>\n</body>'));
  execFileSync('cmake', [`-DSITE=${later}`, `-DSW_TEMPLATE=${path.join(sourceRoot, 'web', 'sw.js')}`,
    '-P', path.join(sourceRoot, 'cmake', 'web_site.cmake')]);
  const laterBuild = fs.readFileSync(path.join(later, 'sw.js'), 'utf8').match(/const build = '([0-9a-f]+)'/)[1];
  assert.notEqual('tallywhirl-' + laterBuild, oldNames[0]);
  siteRoot = later;
  try {
    // The first start after the change still runs the old build whole, then lets the new one take over.
    await openTutor();
    assert.equal(await page.evaluate(() => window.laterBuild), undefined, 'the old build, from its cache');
    const deadline = Date.now() + stepTimeoutMs;
    let names = [];
    while (Date.now() < deadline) {
      names = await page.evaluate(() => caches.keys());
      if (names.length === 1 && names[0] === 'tallywhirl-' + laterBuild) break;
      await page.waitForTimeout(100);
    }
    assert.deepEqual(names, ['tallywhirl-' + laterBuild], "only the new build's cache is left");
    const files = await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      return Promise.all((await cache.keys()).map(async (request) => [new URL(request.url).pathname,
        (await (await cache.match(request)).text()).includes('window.laterBuild')]));
    }, 'tallywhirl-' + laterBuild);
    assert.deepEqual(files.filter(([, changed]) => changed).map(([name]) => name), ['/index.html']);
    // The next start, offline, is the new build.
    await context.setOffline(true);
    try {
      await openTutor();
      assert.equal(await page.evaluate(() => window.laterBuild), true);
    } finally {
      await context.setOffline(false);
    }
  } finally {
    siteRoot = site;
  }
});
