// The offline copy of the tutorial: every file of the site is kept at the
// first visit and served from the copy afterwards; a new build (a new
// version below, written by scripts/web) replaces the copy.
'use strict';
var Version = '@VERSION@';
var Files = ['./', 'index.html', 'clock-tutorial.js', 'clock-tutorial.wasm', 'tikoda.txt',
             'manifest.webmanifest', 'icons/48.png', 'icons/128.png', 'icons/256.png'];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(Version).then(function (cache) { return cache.addAll(Files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== Version; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(Version).then(function (cache) {
    return cache.match(e.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(e.request);
    });
  }));
});
