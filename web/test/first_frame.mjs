// Measures how soon the tutor's first frame is on the canvas: fresh browser contexts (nothing cached,
// no stored records) load the locally served site, and the page notes performance.now() when the host
// presents its first frame. Then one context reloads the page with the network off, its files coming
// from the service worker's cache. Prints the medians of the runs and the sizes of the files served.
// Run by `tools/web measure`.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const site = process.env.TALLYWHIRL_SITE;
const runs = 7;
const { chromium } = createRequire(path.join(process.cwd(), 'package.json'))('playwright-core');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site) || !fs.existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.TALLYWHIRL_CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox'],
});
const firstFrames = [];
for (let run = 0; run < runs; run++) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin);
  await page.waitForFunction(() => window.Module && Module.tallywhirl && Module.tallywhirl.firstFrameMs !== null);
  firstFrames.push(await page.evaluate(() => Module.tallywhirl.firstFrameMs));
  await context.close();
}
const cachedFrames = [];
const context = await browser.newContext();
const page = await context.newPage();
await page.goto(origin);
await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
await context.setOffline(true);
for (let run = 0; run < runs; run++) {
  await page.goto(origin);
  await page.waitForFunction(() => window.Module && Module.tallywhirl && Module.tallywhirl.firstFrameMs !== null);
  cachedFrames.push(await page.evaluate(() => Module.tallywhirl.firstFrameMs));
}
await context.close();
await browser.close();
server.close();
firstFrames.sort((a, b) => a - b);
cachedFrames.sort((a, b) => a - b);
const size = (name) => fs.statSync(path.join(site, name)).size;
console.log(`first frame after navigation: median ${firstFrames[runs >> 1].toFixed(0)} ms ` +
  `(${firstFrames.map((t) => t.toFixed(0)).join(', ')} ms in ${runs} fresh contexts)`);
console.log(`offline, from the service worker's cache: median ${cachedFrames[runs >> 1].toFixed(0)} ms ` +
  `(${cachedFrames.map((t) => t.toFixed(0)).join(', ')} ms)`);
console.log(`tallywhirl.wasm ${size('tallywhirl.wasm')} bytes, tallywhirl.js ${size('tallywhirl.js')} bytes, ` +
  `index.html + page.js + keypad.js ${size('index.html') + size('page.js') + size('keypad.js')} bytes, ` +
  `the whole site ${fs.readdirSync(site).reduce((sum, name) => sum + size(name), 0)} bytes`);
