// The loading of the program and the lesson text, and the words the page
// says when they do not come: a loading sign when the program is not up
// after a moment, a Hebrew screen for every failed load (telling a teacher
// what to do), a Hebrew sentence under a run-time error, the teacher's notes
// under the picture (a refused lesson text, a wrong link value, a page on
// plain HTTP), the teachers' links (?topic=N, ?seed=N) and the pupil's
// recording to save. Put in the page's head, so that the three downloads
// start before anything else.
'use strict';

var ctLoader = (function () {
  var SignAfterMs = 300;      // the loading sign, when the first frame is not there by then
  var RetryAfterMs = 5000;    // no byte of a download for this long: it is asked for again, past the cache
  var StallMs = 10000;        // ... and no byte of the second try for this long: the server stalls
  var TextCopyAfterMs = 2500; // the lesson text's copy, when the server has not answered by then
  var TextMaxBytes = 1 << 20; // a lesson text is some tens of KB; a larger file is no lesson text
  var TextCache = 'clock-tutorial-lesson-text';  // the last good lesson text (kept apart from the build's copy)
  // Written by scripts/web: the build's text's last line, and the program's
  // files, each named by its content, so that no two builds meet in one load.
  var LastLessonLine = Number('@LAST_LESSON_LINE@') || 460;
  var ProgramJs = '@PROGRAM_JS@', ProgramWasm = '@PROGRAM_WASM@', ProgramJsBytes = Number('@PROGRAM_JS_BYTES@');
  var PadJs = '@PAD_JS@';  // the key pad's script, named by its content too ('' in the single file: inside)
  var TopicCount = 8;  // the contents page's topics
  var HealedKey = 'clock-tutorial-healed';  // the time of the last reload for a page of an older build
  var embedded = !!window.ctEmbedded;  // the single file: the program and the text inside

  var up = false, failed = false, signTimer = 0;
  var search = new URLSearchParams(location.search);
  var notes = [];  // sentences for the teacher under the picture, gone at the pupil's first key

  // Latin text in a Hebrew sentence, kept left to right with its marks (http://, topic=12).
  function ltr(text) { return '\u2066' + text + '\u2069'; }

  // A teacher's link number: undefined when absent; a wrong one is noted and ignored.
  function number(name, most, least) {
    var text = search.get(name);
    if (text === null) return undefined;
    if (!/^[0-9]{1,10}$/.test(text) || Number(text) > most || Number(text) < least) {
      notes.push('בכתובת כתוב ' + ltr(name + '=' + text) + ', אבל ' +
                 (name === 'topic' ? 'הנושאים בדף התוכן הם 1 עד ' + most : 'צריך שם מספר שלם מ-' + least + ' עד ' + most) +
                 '. השיעור מתחיל בלי הערך הזה.');
      return undefined;
    }
    return Number(text);
  }

  // --- the Hebrew screens ------------------------------------------------------
  var Reload = ' אחר כך יש לטעון את הדף מחדש.';
  var Rebuild = 'יש לכתוב אותו מחדש בכלי של טקסט השיעורים (ct-lesson-text, ראו README), ' +
    'או להעתיק לשרת את הקובץ tikoda.txt מהתיקייה build/web.';
  // What is wrong with a lesson text the page refuses, and how to mend it.
  var TextFaults = {
    text: 'הקובץ tikoda.txt שבשרת אינו קובץ שיעורים (הוא ריק, קטוע או דף אחר). ' +
      'יש להעתיק לשרת את הקובץ tikoda.txt מהתיקייה build/web, לתיקייה של הדף.',
    lines: 'בקובץ tikoda.txt שבשרת השורות מסתיימות ב-LF בלבד, והשיעור צריך בסוף כל שורה CR LF (סוף שורה של Windows). ' +
      'יש לשמור אותו שוב בעורך עם סופי שורה CR LF, או ' + Rebuild.replace('יש ', ''),
    letters: 'הקובץ tikoda.txt שבשרת שמור בקידוד אחר (כנראה UTF-8), ולא בקידוד של השיעור (קוד עמוד 862), ' +
      'ולכן האותיות שלו לא יוצגו. ' + Rebuild,
    large: 'הקובץ tikoda.txt שבשרת גדול מדי לקובץ שיעורים (יותר ממגה-בייט אחד). ' +
      'יש להעתיק לשרת את הקובץ tikoda.txt מהתיקייה build/web.'
  };
  function failures(name) {
    return {
      missing: 'קובץ התוכנית ' + name + ' חסר בשרת. ' +
        'יש להעתיק לשרת את כל התיקייה build/web, לתיקייה של הדף.' + Reload,
      cut: 'קובץ התוכנית ' + name + ' שבשרת אינו שלם, אולי כי ההעתקה שלו עוד לא הסתיימה. ' +
        'יש לחכות לסוף ההעתקה, או להעתיק שוב את כל התיקייה build/web.' + Reload,
      mixed: 'בשרת יש גרסה חדשה של השיעור, והדפדפן שמר עמוד של הגרסה הקודמת. הדף נטען עכשיו מחדש מעצמו.',
      disk: 'הדף הזה נפתח מהדיסק, אבל הוא צריך שרת אינטרנט. ' +
        'כדי לפתוח את השיעור מהדיסק או מדיסק און קי יש לפתוח את הקובץ clock-tutorial.html שבתיקייה build/web-single.',
      network: 'אין חיבור לשרת של השיעור. יש לבדוק את החיבור לרשת.' + Reload,
      stall: 'השרת לא שלח דבר מהקובץ ' + name + ' כבר 10 שניות, גם בפעם השנייה. יש לבדוק את החיבור לרשת ואת השרת.' + Reload,
      server: 'השרת החזיר תשובה שגויה במקום הקובץ ' + name + '. ' +
        'ייתכן שמסנן אתרים חוסם אותו, או שהקבצים אינם במקומם. יש לבדוק את השרת ואת כתובת הדף.' + Reload,
      text: TextFaults.text + Reload,
      lines: TextFaults.lines + Reload,
      letters: TextFaults.letters + Reload,
      large: TextFaults.large + Reload,
      browser: 'הדפדפן הזה אינו יכול להריץ את השיעור. יש לפתוח אותו בדפדפן עדכני.'
    };
  }
  // Under the program's own "Runtime error NNN" line, for the teacher.
  var RuntimeErrors = {
    '002': 'הקובץ tikoda.txt אינו נמצא ליד הדף. יש להעתיק אותו מהתיקייה build/web לתיקייה של הדף בשרת.',
    '006': 'tikoda.txt אינו קובץ רגיל. יש לשים במקומו את הקובץ tikoda.txt מהתיקייה build/web.',
    '013': 'אין הרשאה לקרוא את הקובץ tikoda.txt. יש לתת לכולם הרשאת קריאה לקובץ בשרת.',
    '021': 'tikoda.txt הוא תיקייה ולא קובץ. יש לשים במקומו את הקובץ tikoda.txt מהתיקייה build/web.',
    '027': 'הקובץ tikoda.txt גדול מדי לקובץ שיעורים. יש לשים במקומו את הקובץ tikoda.txt מהתיקייה build/web.'
  };
  var TextRefused = ' לכן השיעור משתמש בעותק הקודם שלו, ששמור בדפדפן.';
  // A page that is not a secure origin: the browser keeps no offline copy of it.
  var NotSecure = 'למורה: הדף נפתח בכתובת ' + ltr('http://') + ' של שרת ברשת, ולכן הדפדפן אינו שומר ממנו עותק ' +
    'לעבודה בלי רשת ואינו מתקין אותו במסך הבית. לעבודה בלי רשת יש לפתוח את השיעור בכתובת ' + ltr('https://') +
    ', או מ-' + ltr('localhost') + '.';

  function element(id) { return document.getElementById(id); }
  // Once the page's elements are all there: the document parsed (not its
  // program's script run: a stalled one would hold DOMContentLoaded back).
  function whenParsed(then) {
    if (document.readyState !== 'loading') return then();
    document.addEventListener('readystatechange', function parsed() {
      document.removeEventListener('readystatechange', parsed);
      then();
    });
  }

  function stopTimers() {
    clearTimeout(signTimer);
    signTimer = 0;
    var sign = element('loading');
    if (sign) sign.hidden = true;
  }

  // kind: what failed (a key of failures()); name: the file it concerns.
  function fail(kind, name) {
    if (failed || up) return;
    failed = true;
    stopTimers();
    whenParsed(function () {
      element('screen').hidden = true;
      element('closing-title').textContent = kind === 'mixed' ? 'גרסה חדשה של השיעור' : 'השיעור לא נטען';
      element('closing-text').textContent = failures(name || 'tikoda.txt')[kind];
      element('closing').hidden = false;
      document.body.dataset.failed = kind;
      stopTimers();
    });
  }

  // --- downloads -----------------------------------------------------------------
  // One download with a bound: no byte for quietMs aborts it (the promise then
  // rejects, reason() 'stall'), and a body larger than limit is 'large'. With
  // count, the bytes are counted on a copy of the answer as they come, so
  // that the answer itself goes to the browser's own readers (the wasm
  // compiled while it arrives) off the page's main thread; without, the
  // whole body is due within quietMs of the answer (a small file: the lesson
  // text, the program's script asked for again), read by the browser alone.
  // Resolves to { response, reason, end }: end() when done.
  function get(path, cache, quietMs, limit, count) {
    var abort = window.AbortController ? new AbortController() : null;
    var why = '', last = performance.now(), timer = 0;
    function stop(reason) {
      if (why) return;
      why = reason;
      clearTimeout(timer);
      if (abort) abort.abort();
    }
    function watch() {
      timer = setTimeout(function () {
        if (performance.now() - last >= quietMs) stop('stall'); else watch();
      }, 250);
    }
    watch();
    function reason() { return why || 'network'; }
    var options = { credentials: 'same-origin', cache: cache };
    if (abort) options.signal = abort.signal;
    return fetch(path, options).then(function (r) {
      last = performance.now();
      if (limit && Number(r.headers.get('Content-Length')) > limit) stop('large');
      if (why) throw new Error(why);
      var counted = 0;
      if (count && r.body && r.body.getReader) {
        var reader = r.clone().body.getReader();
        (function next() {
          reader.read().then(function (part) {
            last = performance.now();
            if (part.done) return clearTimeout(timer);
            counted += part.value.byteLength;
            if (limit && counted > limit) stop('large'); else next();
          }, function () {});
        })();
      }
      return { response: r, reason: reason, end: function () { clearTimeout(timer); } };
    }, function () {
      clearTimeout(timer);
      throw new Error(reason());
    });
  }

  function typeOf(r) { return (r.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase(); }

  // A download tried once with the browser's cache (cache), and once more
  // past it: after a copy that is not whole (cut: 'reload', which keeps the
  // new copy), a stall or a broken connection ('no-store', which also passes
  // a cache entry that the stalled answer still holds). then(got) gives the
  // bytes or throws a kind of failure.
  function twice(path, cache, then) {
    function attempt(mode, quietMs) {
      return get(path, mode, quietMs, 0, true).then(function (got) {
        return Promise.resolve(then(got)).then(function (value) { got.end(); return value; }, function (err) {
          got.end();
          throw new Error(got.reason() === 'stall' ? 'stall' : err.message);
        });
      });
    }
    return attempt(cache, RetryAfterMs).catch(function (err) {
      if (err.message === 'cut') return attempt('reload', StallMs);
      if (err.message === 'stall' || err.message === 'network') return attempt('no-store', StallMs);
      throw err;
    });
  }

  function checkAnswer(r) {
    if (r.status === 404) throw new Error('missing');
    if (!r.ok || typeOf(r) === 'text/html') throw new Error('server');
  }

  // --- the program's code ------------------------------------------------------
  // Compiled while it arrives (from a server that does not know the type,
  // once it is all there). Its name is its content, so the browser's HTTP
  // cache may answer; a copy that does not compile is asked for once more
  // past it, so that a copy cut short there (a pupil who opened the site
  // while it was still being copied) is never used again.
  function loadCode() {
    return twice(ProgramWasm, 'default', function (got) {
      checkAnswer(got.response);
      var r = got.response;
      var compiled = typeOf(r) === 'application/wasm' && WebAssembly.compileStreaming ?
        WebAssembly.compileStreaming(r) : r.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
      return compiled.catch(function () { throw new Error('cut'); });
    });
  }

  // The program's script: a deferred <script> of the page's (scripts/web
  // puts it in the head with its hash), so that the browser fetches it with
  // the page, compiles it while it arrives, keeps its compiled code, checks
  // that it is whole and this build's, and runs it once the page's own
  // scripts have run. Only when it fails or does not come in time is it
  // asked for here, past the browser's cache and with the same bounds as the
  // wasm (a server that did not have it whole, a stalled answer): what is
  // wrong gets its screen; a whole copy runs from the bytes fetched.
  var script = 'waiting';  // ... 'loaded', 'retried' (asked for here), 'failed'
  function isProgramScript(target) {
    return target && target.tagName === 'SCRIPT' && target.src && target.src.split('?')[0].split('/').pop() === ProgramJs;
  }
  function retryScript() {
    if (script !== 'waiting' || failed) return;
    script = 'retried';
    get(ProgramJs, 'no-store', StallMs, 0, false).then(function (got) {
      checkAnswer(got.response);
      return got.response.arrayBuffer().then(function (b) {
        got.end();
        var bytes = new Uint8Array(b);
        if (bytes.length && bytes[0] === 0x3C) throw new Error('server');  // '<': an HTML page
        if (ProgramJsBytes && bytes.length !== ProgramJsBytes) throw new Error('cut');
        return bytes;
      }, function (err) {
        got.end();
        throw new Error(got.reason() === 'stall' ? 'stall' : 'cut');
      });
    }).then(function (bytes) {
      whenParsed(function () {
        if (failed) return;
        var again = document.createElement('script');
        again.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
        document.body.appendChild(again);
      });
    }, function (err) {
      script = 'failed';
      failCode(err, ProgramJs);
    });
  }
  function watchScript() {
    document.addEventListener('load', function (e) {
      if (isProgramScript(e.target) && script === 'waiting') script = 'loaded';
    }, true);
    // Not there, not whole, not this build's, or a page in its place.
    document.addEventListener('error', function (e) {
      if (isProgramScript(e.target)) retryScript();
    }, true);
    setTimeout(scriptLate, RetryAfterMs);
  }
  // Not run in time: asked for here, unless the browser has it whole already
  // (a page that comes slowly runs it only once it is all there).
  function scriptLate() {
    if (script !== 'waiting' || failed) return;
    var whole = window.performance && performance.getEntriesByName &&
      performance.getEntriesByName(new URL(ProgramJs, location.href).href).length > 0;
    if (whole) setTimeout(scriptLate, RetryAfterMs); else retryScript();
  }

  // A program file the server does not have, or one of another build (the
  // module does not fit its script): the browser may have kept the page of
  // an older build. When the server's page names other files, it is asked
  // for past the cache and opened (once in a while, so that a server whose
  // page and files never meet does not reload for ever); else kind's screen.
  function heal(kind, name) {
    if (failed || up) return;
    var healedAt = Date.now();  // a browser that keeps no session storage: never reloaded
    try { healedAt = Number(sessionStorage.getItem(HealedKey)) || 0; } catch (e) { /* as never */ }
    fetch(location.href.split('#')[0], { cache: 'reload', credentials: 'same-origin' }).then(function (r) {
      return r.ok ? r.text() : '';
    }).then(function (page) {
      var other = (page.indexOf(ProgramJs) < 0 || page.indexOf(ProgramWasm) < 0) &&
        /clock-tutorial\.[0-9a-f]+\.wasm/.test(page);
      if (!other || Date.now() - healedAt < 60000) return fail(kind, name);
      try { sessionStorage.setItem(HealedKey, String(Date.now())); } catch (e) { return fail(kind, name); }
      fail('mixed', name);
      setTimeout(function () { location.reload(); }, 1500);
    }, function () { fail(kind, name); });
  }

  function failCode(err, name) {
    if (err.message === 'missing') heal('missing', name); else fail(err.message, name);
  }

  // --- the lesson text -----------------------------------------------------------
  // The checks run before the program may start, so they are the browser's
  // own searches over the text as characters, one a byte (x-user-defined:
  // a byte below 0x80 is itself, one from 0x80 is U+F780 and up).
  function characters(bytes) { return new TextDecoder('x-user-defined').decode(bytes); }

  // A lesson text: records from line 1 to the last line the build's text has,
  // its last line ended; a record is blanks, its number (up to 7 digits), then
  // a blank, at the start or after a line's end, before any Ctrl-Z. An empty
  // file, an HTML page or a file cut short is not.
  function isLessonText(chars) {
    var eof = chars.indexOf('\x1A');
    // Up to the Ctrl-Z, which also ends the line it is in.
    var text = eof < 0 ? chars : chars.slice(0, eof) + '\n';
    function record(number, ended) {
      var digits = String(number);
      return new RegExp('(?:^|[\\r\\n])[\\x00-\\x20]*0{0,' + (7 - digits.length) + '}' + digits +
                        (ended ? '(?=[\\x00-\\x20])[^\\r\\n]*[\\r\\n]' : '(?:[\\x00-\\x20]|$)'));
    }
    return record(1, false).test(text) && LastLessonLine < 1e7 && record(LastLessonLine, true).test(text);
  }

  // What the page finds wrong with a text: '' (nothing), 'text' (not a
  // lesson text), 'lines' (a line not ended with CR LF, as an editor that
  // saves LF alone leaves it: the program would find no words), 'letters'
  // (a byte above the 27 Hebrew letters of code page 862, 0x80 to 0x9A, as
  // a text saved as UTF-8 has: the letters would come out garbled).
  function textFault(buffer) {
    var chars = characters(new Uint8Array(buffer));
    if (!isLessonText(chars)) return 'text';
    if (/\r(?!\n)|(?:^|[^\r])\n/.test(chars)) return 'lines';
    if (/[\uF79B-\uF7FF]/.test(chars)) return 'letters';
    return '';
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

  // The server's text first (never the browser's HTTP cache: a text put
  // back under an older file time would be answered "not modified"), kept
  // when the page finds nothing wrong with it; the last good copy when the
  // server has none, a bad one, or is slow to answer (read only then).
  // Resolves to { bytes (or null: the program says its run-time error), refused (the fault) }.
  function loadText() {
    function attempt(mode, quietMs) {
      return get('tikoda.txt', mode, quietMs, TextMaxBytes, false).then(function (got) {
        var r = got.response;
        var status = r.status === 404 ? 'missing' : r.status === 403 ? 'denied' : r.ok ? '' : 'server';
        if (status) {
          got.end();
          return { status: status };
        }
        return r.arrayBuffer().then(function (b) {
          got.end();
          if (b.byteLength > TextMaxBytes) return { status: 'large' };
          var fault = textFault(b);
          if (fault) return { status: fault };
          keepAfterStart(b);
          return { status: 'ok', bytes: b };
        }, function () {
          got.end();
          return { status: got.reason() };
        });
      }, function (err) { return { status: err.message }; });
    }
    var network = attempt('no-store', RetryAfterMs).then(function (got) {
      return got.status === 'stall' || got.status === 'network' ? attempt('no-store', StallMs) : got;
    });
    var copyRead = null;
    function copy() { return copyRead || (copyRead = lastGood()); }
    return new Promise(function (resolve) {
      var done = false;
      function settle(result) { if (!done) { done = true; resolve(result); } }
      network.then(function (got) {
        if (got.status === 'ok') return settle({ bytes: got.bytes, refused: '' });
        copy().then(function (bytes) {
          if (bytes) return settle({ bytes: bytes, refused: TextFaults[got.status] ? got.status : '' });
          // The program's own run-time error, with the teacher's sentence under it.
          if (got.status === 'missing' || got.status === 'denied') {
            return settle({ bytes: null, error: got.status, refused: '' });
          }
          fail(got.status, 'tikoda.txt');
        });
      });
      setTimeout(function () {
        if (!done) copy().then(function (bytes) { if (bytes) settle({ bytes: bytes, refused: '' }); });
      }, TextCopyAfterMs);
    });
  }

  // The teacher's notes under the picture; gone at the pupil's first key or touch.
  function showNotes() {
    whenParsed(function () {
      var box = element('notice');
      if (!box || !notes.length) return;
      box.textContent = '';
      notes.forEach(function (sentence) {
        var line = document.createElement('span');
        line.style.display = 'block';
        line.textContent = sentence;
        box.appendChild(line);
      });
      box.hidden = false;
      function gone() {
        box.hidden = true;
        window.removeEventListener('keydown', gone, true);
        window.removeEventListener('pointerdown', gone, true);
      }
      window.addEventListener('keydown', gone, true);
      window.addEventListener('pointerdown', gone, true);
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
  var code = null, text = null, codeFailed = false;
  var seed = number('seed', 4294967295, 0), topic = number('topic', TopicCount, 1) || 0;
  // ?hints=0: no hint line on a second try, for a teacher who wants to see what a class knows alone.
  var hints = search.get('hints');
  if (hints !== null && hints !== '0' && hints !== '1') {
    notes.push('בכתובת כתוב ' + ltr('hints=' + hints) + ', אבל צריך שם 0 (בלי רמזים) או 1 (עם רמזים). ' +
               'השיעור מתחיל עם רמזים.');
  }
  if (!embedded && location.protocol === 'file:') {
    fail('disk');
    code = text = new Promise(function () {});  // the program never starts
  } else if (!window.WebAssembly || !window.Promise || !window.fetch && !embedded) {
    fail('browser');
  } else if (!embedded) {
    // The text first: it is the one the browser cannot have fetched yet.
    text = loadText();
    code = loadCode();
    code.catch(function (err) { codeFailed = true; failCode(err, ProgramWasm); });
    watchScript();
    // A school's server on plain HTTP: no offline copy, no install, no last good text.
    if (location.protocol === 'http:' && !window.isSecureContext) notes.push(NotSecure);
  } else {
    // The single file: the text inside the page (scripts/web), in base64.
    var inside = atob(window.ctEmbeddedText || '');
    var bytes = new Uint8Array(inside.length);
    for (var i = 0; i < inside.length; i++) bytes[i] = inside.charCodeAt(i);
    text = Promise.resolve({ bytes: bytes.buffer, refused: '' });
  }
  signTimer = setTimeout(function () {
    signTimer = 0;
    var sign = element('loading');
    if (sign && !up && !failed) sign.hidden = false;
  }, SignAfterMs);
  if (notes.length) showNotes();

  return {
    seed: seed,
    topic: topic,
    hints: hints !== '0',
    code: code,
    text: text,
    failed: function () { return failed; },
    fail: fail,
    // The module did not fit its script (err from instantiating it): of another build, or cut.
    broken: function (err) {
      if (codeFailed) return;  // the code's own failure, said above
      if (window.WebAssembly && err instanceof WebAssembly.LinkError) heal('cut', ProgramWasm);
      else fail('cut', ProgramWasm);
    },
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
    // The closing screen opens (the program ended, or stopped with an error).
    closing: stopTimers,
    // The page found a fault in the server's text (a key of TextFaults) and uses the last good copy.
    notice: function (fault) {
      notes.push((TextFaults[fault] || TextFaults.text) + TextRefused);
      showNotes();
    },
    // The Hebrew sentence for the console's run-time error, if any.
    explain: function (lines) {
      for (var i = 0; i < lines.length; i++) {
        var m = /^Runtime error ([0-9]{3}) /.exec(lines[i]);
        if (m && RuntimeErrors[m[1]]) return RuntimeErrors[m[1]];
      }
      return '';
    },
    padScript: embedded ? '' : PadJs,
    record: function (part) { recording.push(part); },
    recorded: function () { return recording.join(''); },
    saveRecording: saveRecording
  };
})();
