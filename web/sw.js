// The offline copy of one build of the game. The page registers it; its
// files are cached when it installs, and served from that cache from then on.
// A new build has a new version (web/site.py writes it in), so the browser
// installs it beside the old one on the next visit, and it takes over and
// drops the old cache at once: the visit after that plays the new build.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'fernhollow-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('fernhollow-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's options are in its query: every address of a file is that file.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
