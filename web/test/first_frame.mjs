// Measures how soon the tutor's first frame is on the canvas: fresh browser contexts (nothing cached,
// no stored records) load the locally served site, and the page notes performance.now() when the host
// presents its first frame (a cold start); then, once the service worker keeps the site, the same page
// is reloaded and timed the same way (its files now come from the service worker's cache, and the
// tutor's compiled code from the browser's). With TALLYWHIRL_BEFORE_SITE (another build of the site, for
// figures before a change) the two sites are measured in alternation; a floor page (below) always is.
// Prints the medians of the runs, the load average and the sizes of the files served. Run by
// `tools/web measure`.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { serveStatic } from './static_server.mjs';

// The floor: a page that does only what any start of the tutor must, in the same way: it asks for the
// records' lock and reads an IndexedDB database, then puts a 640 x 480 image on a canvas. It has no
// service worker; its page comes from the server each time.
const floorPage = `<!doctype html><meta charset="utf-8"><body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas><script>
window.Module = { tallywhirl: { firstFrameMs: null } };
const locked = new Promise((resolve) => navigator.locks.request('floor', { ifAvailable: true },
  (lock) => { resolve(Boolean(lock)); return new Promise(() => {}); }));
const read = new Promise((resolve) => {
  const request = indexedDB.open('/floor', 1);
  request.onupgradeneeded = () => request.result.createObjectStore('files');
  request.onsuccess = () => {
    const transaction = request.result.transaction(['files'], 'readonly');
    const all = transaction.objectStore('files').getAll();
    transaction.oncomplete = () => resolve(all.result);
  };
});
Promise.all([locked, read]).then(() => {
  const image = new ImageData(640, 480);
  for (let i = 3; i < image.data.length; i += 4) image.data[i] = 255;
  document.getElementById('screen').getContext('2d').putImageData(image, 0, 0);
  Module.tallywhirl.firstFrameMs = performance.now();
});
</script>`;
const floorSite = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-floor-'));
fs.writeFileSync(path.join(floorSite, 'index.html'), floorPage);

const sites = [['site', process.env.TALLYWHIRL_SITE]];
if (process.env.TALLYWHIRL_BEFORE_SITE) sites.push(['before', process.env.TALLYWHIRL_BEFORE_SITE]);
sites.push(['floor', floorSite]);
const runs = Number(process.env.RUNS || 9);
const { chromium } = createRequire(path.join(process.cwd(), 'package.json'))('playwright-core');
// The server lets the browser keep the tutor's files for an hour; the page itself is asked for again.
const servers = await Promise.all(sites.map(([, site]) => serveStatic({
  root: site, cacheControl: (extension) => (extension === '.html' ? 'no-cache' : 'max-age=3600'),
})));
const browser = await chromium.launch({
  executablePath: process.env.TALLYWHIRL_CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox'],
});
// The page is not polled while it starts: the harness's first evaluation in a new document runs its
// own large script on the page's main thread (some 20 ms, seen in a trace), which would be timed as the
// tutor's. It is asked once the tutor has surely drawn, and the time it noted does not depend on when.
async function firstFrame(page) {
  for (let waitedMs = 0; ; waitedMs += 250) {
    await new Promise((resolve) => setTimeout(resolve, waitedMs === 0 ? 1500 : 250));
    const ms = await page.evaluate(() => window.Module && Module.tallywhirl ? Module.tallywhirl.firstFrameMs : null);
    if (ms !== null) return ms;
    if (waitedMs > 30000) throw new Error('no first frame within 30 s');
  }
}
const times = sites.map(() => ({ cold: [], reload: [] }));
const loadStart = os.loadavg()[0];
for (let run = 0; run < runs; run++) {
  for (let i = 0; i < sites.length; i++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${servers[i].address().port}/`, { waitUntil: 'commit' });
    times[i].cold.push(await firstFrame(page));
    // The reload comes once the service worker keeps the site (it installs after the first frame).
    if (sites[i][0] !== 'floor') {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    }
    await page.reload({ waitUntil: 'commit' });
    times[i].reload.push(await firstFrame(page));
    await context.close();
  }
}
await browser.close();
servers.forEach((server) => server.close());
fs.rmSync(floorSite, { recursive: true, force: true });
const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
const show = (list) => `median ${median(list).toFixed(0)} ms (${list.map((t) => t.toFixed(0)).join(', ')})`;
sites.forEach(([label], i) => {
  console.log(`${label}: first frame after navigation, cold: ${show(times[i].cold)}`);
  console.log(`${label}: first frame after a reload, files cached: ${show(times[i].reload)}`);
});
console.log(`load average ${loadStart.toFixed(1)} at the start, ${os.loadavg()[0].toFixed(1)} at the end; ${runs} runs`);
const size = (name) => fs.statSync(path.join(sites[0][1], name)).size;
console.log(`tallywhirl.wasm ${size('tallywhirl.wasm')} bytes, tallywhirl.js ${size('tallywhirl.js')} bytes, ` +
  `index.html (its scripts in it) ${size('index.html')} bytes`);
