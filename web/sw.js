// The site's service worker: it keeps this build's files in a cache named after the build, so the
// page starts and plays with the network off. cmake/web_site.cmake writes the build's name and the
// SHA-256 of each of its files in here.
//
// A build's cache holds that build's files and nothing else: installing fetches each file past the
// HTTP cache and refuses any whose digest is not this build's (a half-uploaded site, a stale copy on
// the way). A new build waits until the page says it has all its files (page.js), then takes over and
// deletes the caches of the builds before it.
'use strict';
const build = '@BUILD_ID@';
const cachePrefix = 'tallywhirl-';
const cacheName = cachePrefix + build;
const files = {
@SITE_FILES@};

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name) {
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== files[name]) throw new Error(name + ' is not the file of build ' + build);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(Object.keys(files).map(async (name) => [name, await fetchChecked(name)]));
      const cache = await caches.open(cacheName);
      for (const [name, response] of responses) await cache.put(name, response);
    } catch (error) {
      await caches.delete(cacheName);
      throw error;  // not installed; the next visit tries again
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page sends this once it has loaded all of its own files: switching builds then mixes nothing.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The site's files come from this build's cache; the address's query (?adapter=ega) does not matter.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(files, name)) return;
  event.respondWith((async () => {
    const cached = await caches.match(name, { cacheName: cacheName });
    return cached || fetch(request);
  })());
});
