// The loading of the program and the lesson text, and the words the page
// says when they do not come: a loading sign when the program is not up
// after a moment, a Hebrew screen for every failed load (telling a teacher
// what to do), a Hebrew sentence under a run-time error, the teachers' links
// (?topic=N, ?seed=N) and the pupil's recording to save. Put in the page's
// head, so that the two downloads start before anything else.
'use strict';

var ctLoader = (function () {
  var SignAfterMs = 300;      // the loading sign, when the first frame is not there by then
  var StallMs = 10000;        // no byte for this long before the first frame: the server stalls
  var TextCopyAfterMs = 2500; // the lesson text's copy, when the server has not answered by then
  var TextCache = 'clock-tutorial-lesson-text';  // the last good lesson text (kept apart from the build's copy)
  var LastLessonLine = Number('@LAST_LESSON_LINE@') || 460;  // written by scripts/web from the build's text
  var embedded = !!window.ctEmbedded;  // the single file: the program and the text inside

  var up = false, failed = false, lastByte = performance.now(), stallTimer = 0, signTimer = 0;
  var search = new URLSearchParams(location.search);

  function number(name, most) {
    var text = search.get(name);
    if (text === null || !/^[0-9]{1,10}$/.test(text) || Number(text) > most) return undefined;
    return Number(text);
  }

  // --- the Hebrew screens ------------------------------------------------------
  var Reload = ' אחר כך יש לטעון את הדף מחדש.';
  var Failures = {
    missing: 'קובץ התוכנית (clock-tutorial.wasm או clock-tutorial.js) חסר בשרת. ' +
      'יש להעתיק לשרת את כל התיקייה build/web, ליד הדף.' + Reload,
    cut: 'קובץ התוכנית (clock-tutorial.wasm או clock-tutorial.js) שבשרת אינו שלם, אולי כי ההעתקה שלו עוד לא הסתיימה. ' +
      'יש לחכות לסוף ההעתקה, או להעתיק שוב את כל התיקייה build/web.' + Reload,
    disk: 'הדף הזה נפתח מהדיסק, אבל הוא צריך שרת אינטרנט. ' +
      'כדי לפתוח את השיעור מהדיסק או מדיסק און קי יש לפתוח את הקובץ clock-tutorial.html שבתיקייה build/web-single.',
    network: 'אין חיבור לשרת של השיעור. יש לבדוק את החיבור לרשת.' + Reload,
    stall: 'השרת לא שלח דבר כבר 10 שניות. יש לבדוק את החיבור לרשת ואת השרת.' + Reload,
    server: 'השרת החזיר תשובה שגויה במקום קובץ של השיעור. ' +
      'ייתכן שמסנן אתרים חוסם אותו, או שהקבצים אינם במקומם. יש לבדוק את השרת ואת כתובת הדף.' + Reload,
    text: 'הקובץ tikoda.txt שבשרת אינו קובץ שיעורים (הוא ריק, קטוע או דף אחר). ' +
      'יש להעתיק לשרת את הקובץ tikoda.txt מהתיקייה build/web, ליד הדף.' + Reload,
    browser: 'הדפדפן הזה אינו יכול להריץ את השיעור. יש לפתוח אותו בדפדפן עדכני.'
  };
  // Under the program's own "Runtime error NNN" line, for the teacher.
  var RuntimeErrors = {
    '002': 'הקובץ tikoda.txt אינו נמצא ליד הדף. יש להעתיק אותו מהתיקייה build/web לתיקייה של הדף בשרת.',
    '006': 'tikoda.txt אינו קובץ רגיל. יש לשים במקומו את הקובץ tikoda.txt מהתיקייה build/web.',
    '013': 'אין הרשאה לקרוא את הקובץ tikoda.txt. יש לתת לכולם הרשאת קריאה לקובץ בשרת.',
    '021': 'tikoda.txt הוא תיקייה ולא קובץ. יש לשים במקומו את הקובץ tikoda.txt מהתיקייה build/web.',
    '027': 'הקובץ tikoda.txt גדול מדי לקובץ שיעורים. יש לשים במקומו את הקובץ tikoda.txt מהתיקייה build/web.'
  };
  var TextRefused = 'הקובץ tikoda.txt שבשרת אינו קובץ שיעורים (ריק, קטוע או דף אחר), ולכן השיעור משתמש בעותק הקודם שלו.';

  function element(id) { return document.getElementById(id); }

  function stopTimers() {
    clearTimeout(stallTimer);
    clearTimeout(signTimer);
    stallTimer = signTimer = 0;
    var sign = element('loading');
    if (sign) sign.hidden = true;
  }

  function fail(kind) {
    if (failed || up) return;
    failed = true;
    stopTimers();
    function show() {
      element('screen').hidden = true;
      element('closing-title').textContent = 'השיעור לא נטען';
      element('closing-text').textContent = Failures[kind];
      element('closing').hidden = false;
      document.body.dataset.failed = kind;
    }
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', show); else show();
  }

  function watchStall() {
    stallTimer = setTimeout(function () {
      if (up || failed) return;
      if (performance.now() - lastByte >= StallMs) fail('stall'); else watchStall();
    }, 1000);
  }

  // Counts the bytes of a response as they come (on a copy of it), for the stall.
  function watch(response) {
    if (!response.body || !response.body.getReader) return;
    var reader = response.body.getReader();
    (function next() {
      reader.read().then(function (part) {
        lastByte = performance.now();
        if (!part.done) next();
      }, function () {});
    })();
  }

  // --- the program's code ------------------------------------------------------
  // Compiled while it arrives when the server sends it as application/wasm;
  // from a server that does not know the type, once it is all there. Asked
  // with no-cache; a copy that does not compile is asked for once more past
  // the browser's HTTP cache, so that a copy cut short there (a pupil who
  // opened the site while it was still being copied, the server's file
  // replaced within the same second) is never used again.
  function loadCode() {
    function attempt(cache) {
      return fetch('clock-tutorial.wasm', { credentials: 'same-origin', cache: cache }).then(function (r) {
        if (!r.ok) throw new Error(r.status === 404 ? 'missing' : 'server');
        var type = (r.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
        if (type === 'text/html') throw new Error('server');
        watch(r.clone());
        var compiled = type === 'application/wasm' && WebAssembly.compileStreaming ?
          WebAssembly.compileStreaming(r) : r.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
        return compiled.catch(function () { throw new Error('cut'); });
      }, function () { throw new Error('network'); });
    }
    return attempt('no-cache').catch(function (err) {
      if (err.message !== 'cut') throw err;
      return attempt('reload');
    });
  }

  // The program's script cut short (it does not parse): asked for once more
  // under another address, past a copy cut short in the browser's HTTP
  // cache; cut short again, the Hebrew screen.
  var scriptRetried = false;
  if (!embedded) {
    window.addEventListener('error', function (e) {
      if (up || failed || !(e.error instanceof SyntaxError) || !/\/clock-tutorial\.js(\?|$)/.test(e.filename || '')) {
        return;
      }
      e.preventDefault();
      if (scriptRetried) return fail('cut');
      scriptRetried = true;
      var again = document.createElement('script');
      again.src = 'clock-tutorial.js?' + Date.now();
      again.onerror = function () { fail('missing'); };
      document.body.appendChild(again);
    });
  }

  // --- the lesson text -----------------------------------------------------------
  // A lesson text: records from line 1 to the last line the build's text has,
  // its last line ended. An empty file, an HTML page or a file cut short is not.
  function isLessonText(buffer) {
    var bytes = new Uint8Array(buffer), n = bytes.length, i = 0, first = false, last = false;
    // The next place of a byte value at or after from, found by the
    // browser's own search (the check runs before the program may start) and
    // kept until passed; n where there is none.
    var found = {};
    function next(value, from) {
      if (!(found[value] >= from)) {
        var at = bytes.indexOf(value, from);
        found[value] = at < 0 ? n : at;
      }
      return found[value];
    }
    while (i < n && bytes[i] !== 0x1A) {
      while (i < n && bytes[i] <= 0x20) i++;
      var value = 0, digits = 0;
      while (i < n && bytes[i] >= 0x30 && bytes[i] <= 0x39 && digits < 7) { value = value * 10 + bytes[i] - 0x30; i++; digits++; }
      var numbered = digits > 0 && (i >= n || bytes[i] <= 0x20);
      i = Math.min(next(0x0D, i), next(0x0A, i), next(0x1A, i));  // the line's end
      var ended = i < n;
      if (numbered && value === 1) first = true;
      if (numbered && value === LastLessonLine && ended) last = true;
      if (i < n && bytes[i] !== 0x1A) i++;
    }
    return first && last;
  }

  function lastGood() {
    if (!window.caches || !window.isSecureContext) return Promise.resolve(null);
    return caches.open(TextCache).then(function (cache) { return cache.match('tikoda.txt'); })
      .then(function (r) { return r ? r.arrayBuffer() : null; }).catch(function () { return null; });
  }

  function keep(buffer) {
    if (!window.caches || !window.isSecureContext) return;
    caches.open(TextCache).then(function (cache) {
      return cache.put('tikoda.txt', new Response(buffer, { headers: { 'Content-Type': 'text/plain' } }));
    }).catch(function () {});
  }
  // Kept once the program's first frame is on the canvas: the copy is for a
  // later visit, and writing it takes the page's time.
  var toKeep = null;
  function keepAfterStart(buffer) {
    if (up) keep(buffer); else toKeep = buffer;
  }

  // The server's text first, kept when it is a lesson text; the last good
  // copy when the server has none, a bad one, or is slow to answer (read
  // only then).
  // Resolves to { bytes (or null: the program says its run-time error), refused }.
  // A refused text is asked for once more past the browser's HTTP cache (it
  // may hold a copy cut short that the server still calls current).
  function loadText() {
    function attempt(cache) {
      return fetch('tikoda.txt', { credentials: 'same-origin', cache: cache }).then(function (r) {
        if (r.status === 404) return { status: 'missing' };
        if (r.status === 403) return { status: 'denied' };
        if (!r.ok) return { status: 'server' };
        watch(r.clone());
        return r.arrayBuffer().then(function (b) {
          if (!isLessonText(b)) return { status: 'text' };
          keepAfterStart(b);
          return { status: 'ok', bytes: b };
        });
      }).catch(function () { return { status: 'network' }; });
    }
    var network = attempt('no-cache').then(function (got) {
      return got.status === 'text' ? attempt('reload') : got;
    });
    var copyRead = null;
    function copy() { return copyRead || (copyRead = lastGood()); }
    return new Promise(function (resolve) {
      var done = false;
      function settle(result) { if (!done) { done = true; resolve(result); } }
      network.then(function (got) {
        if (got.status === 'ok') return settle({ bytes: got.bytes, refused: false });
        copy().then(function (bytes) {
          if (bytes) return settle({ bytes: bytes, refused: got.status === 'text' });
          // The program's own run-time error, with the teacher's sentence under it.
          if (got.status === 'missing' || got.status === 'denied') {
            return settle({ bytes: null, error: got.status, refused: false });
          }
          fail(got.status);
        });
      });
      setTimeout(function () {
        if (!done) copy().then(function (bytes) { if (bytes) settle({ bytes: bytes, refused: false }); });
      }, TextCopyAfterMs);
    });
  }

  // --- the pupil's recording -----------------------------------------------------
  var recording = [];
  function saveRecording() {
    var blob = new Blob([recording.join('')], { type: 'text/plain' });
    var link = document.createElement('a');
    var when = new Date().toISOString().slice(0, 16).replace(/[-:T]/g, '');
    link.href = URL.createObjectURL(blob);
    link.download = 'clock-tutorial-' + when + '.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  }

  // --- start ---------------------------------------------------------------------
  var code = null, text = null;
  if (!embedded && location.protocol === 'file:') {
    fail('disk');
    code = text = new Promise(function () {});  // the program never starts
  } else if (!window.WebAssembly || !window.Promise || !window.fetch && !embedded) {
    fail('browser');
  } else if (!embedded) {
    code = loadCode();
    code.catch(function (err) { fail(err.message); });
    text = loadText();
    watchStall();
  } else {
    // The single file: the text inside the page (scripts/web), in base64.
    var inside = atob(window.ctEmbeddedText || '');
    var bytes = new Uint8Array(inside.length);
    for (var i = 0; i < inside.length; i++) bytes[i] = inside.charCodeAt(i);
    text = Promise.resolve({ bytes: bytes.buffer, refused: false });
  }
  signTimer = setTimeout(function () {
    signTimer = 0;
    var sign = element('loading');
    if (sign && !up && !failed) sign.hidden = false;
  }, SignAfterMs);

  return {
    seed: number('seed', 4294967295),
    topic: number('topic', 99) || 0,
    // ?hints=0: no hint line on a second try, for a teacher who wants to see what a class knows alone.
    hints: search.get('hints') !== '0',
    code: code,
    text: text,
    failed: function () { return failed; },
    fail: fail,
    // The program's first frame is on the canvas.
    up: function () {
      up = true;
      stopTimers();
      if (toKeep) {
        var buffer = toKeep;
        toKeep = null;
        setTimeout(function () { keep(buffer); }, 0);
      }
    },
    notice: function () {
      var box = element('notice');
      if (!box) return;
      box.textContent = TextRefused;
      box.hidden = false;
      // For the teacher who opens the page; gone at the pupil's first key or touch.
      function gone() {
        box.hidden = true;
        window.removeEventListener('keydown', gone, true);
        window.removeEventListener('pointerdown', gone, true);
      }
      window.addEventListener('keydown', gone, true);
      window.addEventListener('pointerdown', gone, true);
    },
    // The Hebrew sentence for the console's run-time error, if any.
    explain: function (lines) {
      for (var i = 0; i < lines.length; i++) {
        var m = /^Runtime error ([0-9]{3}) /.exec(lines[i]);
        if (m && RuntimeErrors[m[1]]) return RuntimeErrors[m[1]];
      }
      return '';
    },
    record: function (part) { recording.push(part); },
    recorded: function () { return recording.join(''); },
    saveRecording: saveRecording
  };
})();
