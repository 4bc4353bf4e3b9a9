// What the page's main thread costs at the first Add problem's blinking "?" (the tutor's own speed, two
// frames a second) and at a key prompt with nothing drawn, beside two floor pages measured in the same
// seconds in the same browser: a bare 640 x 480 canvas on which a 30 x 30 rectangle is put with
// putImageData twice a second (drawn and erased, as the mark is) and nothing else, once with a plain 2D
// context and once with a desynchronized one, as the tutor's. Every page has a browser context (and so a
// renderer process) of its own. Each round measures all of them over the same seconds: the renderer
// main thread's task time (CDP Performance.getMetrics TaskDuration), the same thread's and the whole
// renderer process's time on a core as the kernel counts it (schedstat), and for the tutor its own time
// (Module.tallywhirl.workMs: from each wake to the next sleep).
//
// Environment: ROUNDS (default 7) of SECONDS_EACH (4); TALLYWHIRL_BEFORE_SITE, another build of the site
// measured beside this one (its own blinking page); TRACE=N records a Chrome trace during round N and
// lists each page's main-thread tasks by kind (tracing adds to the figures of that round, which are left
// out of the medians; TRACE_FILE keeps the trace); PROFILE=S samples the tutor page's script for S
// seconds after the rounds (function names need a build linked with --profiling-funcs); CHROMIUM_ARGS
// adds switches to the browser's command line.
// Run by bench/measure_browser_blink.sh.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { serveStatic } from '../web/test/static_server.mjs';

const site = process.env.TALLYWHIRL_SITE;
const beforeSite = process.env.TALLYWHIRL_BEFORE_SITE || '';
const rounds = Number(process.env.ROUNDS || 7);
const seconds = Number(process.env.SECONDS_EACH || 4);
const traceRound = Number(process.env.TRACE || 0);
const chromiumPath = process.env.TALLYWHIRL_CHROMIUM || '/usr/bin/chromium';
const { chromium } = createRequire(path.join(process.cwd(), 'package.json'))('playwright-core');
const stepTimeoutMs = 30000;

// The floor: the mark's size and rhythm, with none of the tutor.
function floorPage(options) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>floor</title></head>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="480"
style="width:960px;height:720px;image-rendering:pixelated"></canvas><script>
'use strict';
const context = document.getElementById('c').getContext('2d', ${JSON.stringify(options)});
const image = new ImageData(640, 480);
let shown = false;
window.framesShown = 0;
function blink() {
  shown = !shown;
  for (let y = 200; y < 230; y++) {
    for (let x = 300; x < 330; x++) {
      const i = (y * 640 + x) * 4;
      image.data[i] = image.data[i + 1] = image.data[i + 2] = shown ? 255 : 0;
      image.data[i + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0, 300, 200, 30, 30);
  window.framesShown++;
  setTimeout(blink, 500);
}
context.putImageData(image, 0, 0);
setTimeout(blink, 500);
</script></body></html>`;
}

const serve = (root) => serveStatic({ root, pages: {
  '/floor.html': (query) => floorPage(query.get('desynchronized') === '1' ? { desynchronized: true } : {}),
} });
const servers = [await serve(site)];
if (beforeSite) servers.push(await serve(beforeSite));
const origins = servers.map((s) => `http://127.0.0.1:${s.address().port}`);
const browser = await chromium.launch({
  executablePath: chromiumPath, headless: true,
  args: ['--no-sandbox', ...(process.env.CHROMIUM_ARGS || '').split(' ').filter((a) => a)],
});

async function openPage(label) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 820 } });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  return { label, context, page, session, taskSeconds, pid: 0 };
}

function traceLines(page) {
  return page.evaluate(() => Module.tallywhirl.readTrace().split('\n').filter((l) => l).map((l) => JSON.parse(l)));
}
async function waitForPrompt(page, text, from = 0) {
  const deadline = Date.now() + stepTimeoutMs;
  for (;;) {
    const events = await traceLines(page);
    if (await page.evaluate(() => Module.tallywhirl.waitingForKey) &&
        events.slice(from).some((e) => e.ev === 'text' && e.s === text)) return events.length;
    if (Date.now() > deadline) throw new Error(`"${text}" was not shown`);
    await page.waitForTimeout(50);
  }
}
async function press(page, key) {
  const before = (await traceLines(page)).length;
  await page.keyboard.press(key);
  await page.waitForFunction((count) => Module.tallywhirl.readTrace().split('\n').length - 1 > count &&
    Module.tallywhirl.waitingForKey, before, { timeout: stepTimeoutMs });
}
async function openTutor(page, origin, query) {
  await page.goto(origin + '/' + query);
  await page.waitForFunction(() => window.Module && Module.tallywhirl && Module.tallywhirl.running, null,
    { timeout: stepTimeoutMs });
  await waitForPrompt(page, 'Please be sure the Num Lock key is ON');
}

// A student signs in (quickly), then the tutor starts again at its own speed and goes to Add.
async function blinkingTutor(label, origin) {
  const tutor = await openPage(label);
  const page = tutor.page;
  await openTutor(page, origin, '?trace=1&speed=20');
  await press(page, 'Space');
  await waitForPrompt(page, 'Type your FIRST name, and press <Enter>:');
  for (const key of ['A', 'n', 'n', 'Enter']) await press(page, key);
  await waitForPrompt(page, 'Type your LAST name, and press <Enter>:');
  for (const key of ['L', 'e', 'e', 'Enter']) await press(page, key);
  await waitForPrompt(page, 'will be used in the program. Are you sure? y/n');
  await press(page, 'y');
  await waitForPrompt(page, 'Counting');
  await openTutor(page, origin, '?trace=1');
  await press(page, 'Space');
  await waitForPrompt(page, 'Is this');
  await press(page, 'y');
  const menu = await waitForPrompt(page, 'Counting');
  await page.keyboard.press('2');
  await waitForPrompt(page, 'Press 1, 2, or 3    ( Esc = Exit )', menu);
  await page.keyboard.press('1');
  await page.waitForFunction(() => !Module.tallywhirl.waitingForKey && Module.tallywhirl.framesShown > 0);
  tutor.tutor = true;
  return tutor;
}

const pages = [await blinkingTutor('blinking "?"', origins[0])];
if (beforeSite) pages.push(await blinkingTutor('blinking "?", before', origins[1]));
const prompt = await openPage('key prompt');
await openTutor(prompt.page, origins[0], '?trace=1');
prompt.tutor = true;
pages.push(prompt);
for (const [label, query] of [['floor', ''], ['floor, desynchronized', '?desynchronized=1']]) {
  const floor = await openPage(label);
  await floor.page.goto(origins[0] + '/floor.html' + query);
  pages.push(floor);
}

// Each page's renderer process: a trace names it by a time stamp that the page itself writes.
{
  const session = await browser.newBrowserCDPSession();
  const events = [];
  session.on('Tracing.dataCollected', (data) => events.push(...data.value));
  const complete = new Promise((resolve) => session.on('Tracing.tracingComplete', resolve));
  await session.send('Tracing.start', { traceConfig: { includedCategories: ['devtools.timeline'] }, transferMode: 'ReportEvents' });
  for (const [i, p] of pages.entries()) await p.page.evaluate((mark) => console.timeStamp(mark), 'tw-page-' + i);
  await session.send('Tracing.end');
  await complete;
  for (const e of events) {
    const mark = e.name === 'TimeStamp' && e.args && e.args.data && e.args.data.message;
    if (mark && mark.startsWith('tw-page-')) pages[Number(mark.slice(8))].pid = e.pid;
  }
}

// Time on a core in seconds (schedstat: nanoseconds), of the main thread and of the whole process.
function coreSeconds(pid) {
  const read = (file) => {
    try {
      return Number(fs.readFileSync(file, 'utf8').split(' ')[0]) / 1e9;
    } catch (e) {
      return NaN;
    }
  };
  let all = 0;
  try {
    for (const tid of fs.readdirSync(`/proc/${pid}/task`)) all += read(`/proc/${pid}/task/${tid}/schedstat`) || 0;
  } catch (e) {
    all = NaN;
  }
  return { main: read(`/proc/${pid}/task/${pid}/schedstat`), all };
}

async function sample(p) {
  const counts = p.tutor ? await p.page.evaluate(() =>
    [Module.tallywhirl.framesShown, Module.tallywhirl.pixelsShown, Module.tallywhirl.workMs])
    : [await p.page.evaluate(() => window.framesShown), 0, 0];
  return { task: await p.taskSeconds(), core: coreSeconds(p.pid), counts };
}

const figures = pages.map(() => []);
const share = (s) => (s / seconds * 100).toFixed(2);

async function traceTasks() {
  const session = await browser.newBrowserCDPSession();
  const events = [];
  session.on('Tracing.dataCollected', (data) => events.push(...data.value));
  const complete = new Promise((resolve) => session.on('Tracing.tracingComplete', resolve));
  await session.send('Tracing.start', {
    traceConfig: {
      includedCategories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink',
        'cc', 'v8', 'v8.execute', 'scheduler', 'renderer.scheduler', 'gpu', 'viz', 'benchmark', 'ipc', 'mojom'],
    },
    transferMode: 'ReportEvents',
  });
  return async () => {
    await session.send('Tracing.end');
    await complete;
    if (process.env.TRACE_FILE) fs.writeFileSync(process.env.TRACE_FILE, JSON.stringify({ traceEvents: events }));
    return events;
  };
}

async function round(n) {
  const stopTracing = n === traceRound ? await traceTasks() : null;
  const before = await Promise.all(pages.map(sample));
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await Promise.all(pages.map(sample));
  const parts = pages.map((p, i) => {
    const f = {
      task: after[i].task - before[i].task,
      main: after[i].core.main - before[i].core.main,
      all: after[i].core.all - before[i].core.all,
      frames: after[i].counts[0] - before[i].counts[0],
      pixels: after[i].counts[1] - before[i].counts[1],
      work: (after[i].counts[2] - before[i].counts[2]) / 1000,
    };
    if (!stopTracing) figures[i].push(f);
    let text = `${p.label}: main thread ${share(f.task)} % (on a core ${share(f.main)} %, the process ${share(f.all)} %)`;
    if (p.tutor) text += `, the tutor's own ${share(f.work)} %`;
    return text + `, ${f.frames} frames`;
  });
  console.log(`round ${n}${stopTracing ? ' (traced)' : ''}: ${parts.join(' | ')}`);
  if (stopTracing) listTasks(await stopTracing());
}

// The main threads' tasks, by what each did: a top-level task is named by the first events inside it.
function listTasks(events) {
  const threadNames = new Map();
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'thread_name') threadNames.set(`${e.pid}:${e.tid}`, e.args.name);
  }
  for (const p of pages) {
    const list = events.filter((e) => e.ph === 'X' && e.pid === p.pid &&
      threadNames.get(`${e.pid}:${e.tid}`) === 'CrRendererMain').sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const kinds = new Map();
    let end = -1;
    let task = null;
    let total = 0;
    const finish = () => {
      if (!task) return;
      const kind = [...new Set(task.inside)].slice(0, 4).join(' > ') || task.top.name;
      const entry = kinds.get(kind) || { count: 0, us: 0 };
      entry.count++;
      entry.us += task.top.dur || 0;
      kinds.set(kind, entry);
    };
    for (const e of list) {
      if (e.ts >= end) {
        finish();
        task = { top: e, inside: [] };
        end = e.ts + (e.dur || 0);
        total += e.dur || 0;
      } else if (task.inside.length < 12 && !/^(ThreadControllerImpl::RunTask|RunTask|BlinkScheduler_)/.test(e.name)) {
        task.inside.push(e.name);
      }
    }
    finish();
    console.log(`  ${p.label} (renderer ${p.pid}): ${(total / 1000).toFixed(1)} ms of tasks in ${seconds} s`);
    for (const [kind, entry] of [...kinds].sort((a, b) => b[1].us - a[1].us).slice(0, 8)) {
      console.log(`    ${(entry.us / 1000).toFixed(2).padStart(6)} ms ${String(entry.count).padStart(3)} x  ${kind}`);
    }
  }
}

// Each thread of a process by name, with its time on a core in seconds.
function threadSeconds(pid) {
  const threads = new Map();
  try {
    for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        const name = fs.readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim() + (tid === String(pid) ? ' (main)' : '');
        const ns = Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
        threads.set(name, (threads.get(name) || 0) + ns / 1e9);
      } catch (e) {
        // The thread has ended.
      }
    }
  } catch (e) {
    // The process has ended.
  }
  return threads;
}
const threadsBefore = pages.map((p) => threadSeconds(p.pid));
const roundsStart = Date.now();

const load = () => os.loadavg().map((l) => l.toFixed(2)).join(' ');
console.log(`load average ${load()}; ${rounds} rounds of ${seconds} s, all pages measured in the same seconds`);
await new Promise((resolve) => setTimeout(resolve, 2000));
for (let n = 1; n <= rounds + (traceRound ? 1 : 0); n++) await round(n);
console.log(`load average ${load()}`);

function range(values) {
  const sorted = values.map(share).map(Number).sort((a, b) => a - b);
  return `median ${sorted[Math.floor(sorted.length / 2)].toFixed(2)} % (${sorted[0].toFixed(2)} to ${sorted.at(-1).toFixed(2)})`;
}
for (const [i, p] of pages.entries()) {
  const f = figures[i];
  if (!f.length) continue;
  let text = `${p.label.padEnd(22)} main thread ${range(f.map((x) => x.task))}; on a core ${range(f.map((x) => x.main))}; ` +
    `the process ${range(f.map((x) => x.all))}`;
  if (p.tutor) text += `; the tutor's own ${range(f.map((x) => x.work))}`;
  const frames = f.reduce((s, x) => s + x.frames, 0);
  if (frames) text += `; ${(frames / f.length).toFixed(1)} frames a round` +
    (p.tutor ? ` of ${(f.reduce((s, x) => s + x.pixels, 0) / frames).toFixed(0)} pixels` : '');
  console.log(text);
}

// The threads that took the most time in each page's process over all the rounds.
const roundsSeconds = (Date.now() - roundsStart) / 1000;
for (const [i, p] of pages.entries()) {
  const after = threadSeconds(p.pid);
  const busiest = [...after].map(([name, s]) => [name, s - (threadsBefore[i].get(name) || 0)])
    .sort((a, b) => b[1] - a[1]).slice(0, 4).filter(([, s]) => s > 0)
    .map(([name, s]) => `${name} ${(s / roundsSeconds * 100).toFixed(2)} %`);
  console.log(`${p.label.padEnd(22)} its busiest threads: ${busiest.join(', ')}`);
}

if (process.env.PROFILE) {
  // The tutor page's script and WebAssembly, sampled every 50 us: self time by function.
  const session = pages[0].session;
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 50 });
  await session.send('Profiler.start');
  await new Promise((resolve) => setTimeout(resolve, Number(process.env.PROFILE) * 1000));
  const { profile } = await session.send('Profiler.stop');
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  for (let i = 0; i < profile.samples.length; i++) {
    const frame = byId.get(profile.samples[i]).callFrame;
    const name = frame.functionName || '(' + frame.url.split('/').pop() + ')';
    if (name === '(idle)' || name === '(program)') continue;
    self.set(name, (self.get(name) || 0) + (profile.timeDeltas[i + 1] || 0));
  }
  let total = 0;
  for (const us of self.values()) total += us;
  console.log(`the tutor page's script, ${(total / 1000).toFixed(1)} ms sampled in ${process.env.PROFILE} s:`);
  for (const [name, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) {
    console.log(`  ${(us / 1000).toFixed(2).padStart(7)} ms  ${name}`);
  }
}

await browser.close();
for (const server of servers) server.close();
