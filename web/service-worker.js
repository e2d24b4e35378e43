// The page's service worker, for the page served over http(s) and installed
// as an app: it keeps a copy of the page so that the page opens offline.
'use strict';

// The page is one file; its release name is cached at once, and the page
// also names its own address, whatever the server calls it.
const CACHE = 'petpeek';
const PAGE = 'petpeek.html';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.add(PAGE)).catch(() => {}).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('message', (event) => {
  if (event.data && typeof event.data.keep === 'string') {
    const url = new URL(event.data.keep, self.registration.scope);
    if (url.origin === self.location.origin)
      event.waitUntil(caches.open(CACHE).then((cache) => cache.add(url.href)).catch(() => {}));
  }
});

// The network first, so that a new release is taken as soon as it is
// served; the copy when the server cannot be reached. The page itself
// makes no requests (its policy forbids them), so this sees loads of the
// page, and of whatever else its folder holds; only pages are kept.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok && request.mode === 'navigate') {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
