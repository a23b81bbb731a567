// Keeps the whole site for offline use: fetched once, served from the cache from then on. A new build carries a
// new version, which replaces the old copy; the page registers this worker under it (sw.js?v=VERSION), so that a
// new build is fetched however old its files' dates are. Its files are fetched from the server, never from the browser's HTTP
// cache: a server sends files of a few days ago as fresh for hours, and the new copy would hold the old build.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (e) => {
  e.waitUntil(
    caches
      .open(VERSION)
      .then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (e) => {
  e.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== VERSION && k.startsWith('eetoolbox-')).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  if (e.request.cache === 'no-store') return; // the page asking the server which build is published
  e.respondWith(
    caches.open(VERSION).then((c) =>
      c.match(e.request, { ignoreSearch: true }).then((hit) => hit || fetch(e.request)),
    ),
  );
});
