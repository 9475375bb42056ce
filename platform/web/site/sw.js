// The offline copy of the tutorial: this build's files, each kept only when
// it came whole and is this build's own (its SHA-256 is the one scripts/web
// wrote below): the browser's HTTP cache's copy when it is that very file
// (a first visit downloads each file once), else one fetched past it. A copy is made
// whole or not at all: a site still being copied, a file cut short or a
// filter's page in its place leave the copy before it (or none), and the
// next visit tries again. Once a new build's copy is whole it takes over;
// the page open then has all its files already, so the pupil meets the new
// build at the next visit, never in the middle of a lesson.
//
// The lesson text is not in this copy: it is the one file a teacher may
// change without a new build, and the page asks the server for it first
// and keeps the last good one itself (loader.js).
'use strict';
var Version = '@VERSION@';
var Files = @FILES@;  // [path, SHA-256 in hex]
var TextCache = 'clock-tutorial-lesson-text';

var Types = { html: 'text/html; charset=utf-8', js: 'text/javascript; charset=utf-8', wasm: 'application/wasm',
              png: 'image/png', webmanifest: 'application/manifest+json' };

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return ('0' + b.toString(16)).slice(-2);
  }).join('');
}

// One file, whole and this build's, as a response to keep (with its right
// type, whatever the server called it); rejects otherwise. Taken from the
// browser's HTTP cache when it has the very file (the page has just fetched
// the program's two files: a first visit downloads them once), else past it.
function fetchChecked(path, hash) {
  function attempt(cache, address) {
    return fetch(address || path, { cache: cache, credentials: 'same-origin' }).then(function (r) {
      if (!r.ok) throw new Error(path + ': ' + r.status);
      return r.arrayBuffer();
    }).then(function (body) {
      return crypto.subtle.digest('SHA-256', body).then(function (digest) {
        if (hex(digest) !== hash) throw new Error(path + ': not this build\'s file');
        var ending = path === './' ? 'html' : path.split('.').pop();
        return new Response(body, { headers: { 'Content-Type': Types[ending] || 'application/octet-stream' } });
      });
    });
  }
  // The page as the pupil opened it (the folder's address) is the one in that cache.
  return attempt('force-cache', path === 'index.html' ? './' : path).catch(function () { return attempt('reload'); });
}

// Where the browser routes requests itself, the copy's files come from the
// copy and the lesson text from the server without starting this worker at
// all, which a second visit would otherwise wait for. An address with a
// query (./?topic=3) still comes through the worker, which finds the page.
function addRoutes(e) {
  if (!e.addRoutes || typeof URLPattern === 'undefined') return Promise.resolve();
  var scope = new URL(self.registration.scope);
  function exactly(path) {
    return { urlPattern: new URLPattern({ protocol: scope.protocol.slice(0, -1), hostname: scope.hostname,
                                          port: scope.port, pathname: new URL(path, scope).pathname, search: '' }) };
  }
  var routes = [{ condition: exactly('tikoda.txt'), source: 'network' }];
  ['./'].concat(Files.map(function (f) { return f[0]; })).forEach(function (path) {
    routes.push({ condition: exactly(path), source: { cacheName: Version } });
  });
  try {
    return Promise.resolve(e.addRoutes(routes)).catch(function () {});
  } catch (err) {
    return Promise.resolve();  // an older form of the routes: the worker answers them all
  }
}

// The copy, whole or not at all.
function fillCopy() {
  return Promise.all(Files.map(function (f) { return fetchChecked(f[0], f[1]); })).then(function (responses) {
    return caches.open(Version).then(function (cache) {
      // The page is kept under the folder's own address too (./ and ./?topic=3 are the page).
      var puts = responses.map(function (r, i) {
        if (Files[i][0] !== 'index.html') return cache.put(Files[i][0], r);
        return Promise.all([cache.put('./', r.clone()), cache.put('index.html', r)]);
      });
      return Promise.all(puts);
    }).catch(function (err) {
      return caches.delete(Version).then(function () { throw err; });
    });
  });
}

self.addEventListener('install', function (e) {
  e.waitUntil(addRoutes(e).then(fillCopy).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== Version && n !== TextCache; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET') return;
  var url = new URL(e.request.url);
  if (url.origin !== location.origin || /\/tikoda\.txt$/.test(url.pathname)) return;
  e.respondWith(caches.match(e.request, { cacheName: Version, ignoreSearch: true }).then(function (hit) {
    return hit || fetch(e.request);
  }));
});
