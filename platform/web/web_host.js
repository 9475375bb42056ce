// The web host's browser half (put before the program by --pre-js): the
// canvas, the key presses, the speaker and the two waits, for the program
// half in web_host.cpp. The page (site/page.js) gives the canvas, the key
// pad's presses (ctWeb.press) and shows the closing screen (Module.onExit).
// A second copy of the program's script (a slow download that came after
// the page had fetched and run it again) stops here: the program runs once.
if (typeof ctWeb !== 'undefined') throw { name: 'ctSecondCopy', message: 'the program is already running' };
var ctWeb = (function () {
  'use strict';
  var MaxQueued = 32;        // key presses the page holds for the program (more are dropped)
  var canvas = null, context = null;
  var positions = new Map();  // KeyboardEvent.code -> key position
  var queue = [];             // packed presses: position | modifier bits << 8
  var keyWaiter = null;       // resolves the program's key wait
  var audio = null, oscillator = null, gain = null, audioRefused = false;
  var toneHz = 0;
  var finished = false;
  var reads = 0;              // characters the program has read (for the page's tests and figures)
  var lastRead = 0;           // performance.now() of the last one
  var page = -1;              // the page the program shows
  var firstFrame = Module['onFirstFrame'] || null;  // the page's, called once the first frame is shown
  var offered = null;         // the keys that act now, as the program last said (the key pad's)

  function press(code, mods) {
    var pos = positions.get(code);
    if (pos === undefined || finished) return false;
    startAudio();
    // A key may beep (a refused key, an answer): audio that the browser
    // stopped (a phone's call, the tab hidden) resumed at once, not when the
    // beep comes, since resuming takes a browser a while.
    resumeAudio();
    if (queue.length < MaxQueued) queue.push(pos | mods << 8);
    if (keyWaiter) { var wake = keyWaiter; keyWaiter = null; wake(); }
    return true;
  }

  function onKeyDown(e) {
    if (e.metaKey) return;  // the system's own shortcuts
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) return;  // the page's full screen
    var mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
      (e.getModifierState && e.getModifierState('CapsLock') ? 8 : 0) |
      (e.getModifierState && e.getModifierState('NumLock') ? 16 : 0);
    if (!press(e.code, mods)) return;
    // The browser keeps its shortcuts (with Ctrl or Alt, reload, full screen, tools).
    var browsers = e.ctrlKey || e.altKey || e.code === 'F5' || e.code === 'F11' || e.code === 'F12';
    if (!browsers) e.preventDefault();
  }

  // Browsers start audio only after a gesture: the first key press starts
  // it. It then runs silently while the page is shown (the tone's gain at
  // 0), so that a beep after a silence sounds at once: resuming suspended
  // audio takes some browsers longer than the beep. It is suspended while
  // the page is hidden, and closed at the end.
  function startAudio() {
    if (audio || audioRefused) return;
    try {
      var Context = window.AudioContext || window.webkitAudioContext;
      audio = new Context();
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      oscillator.start();
      if (document.hidden) audio.suspend().catch(function () {});
    } catch (err) {
      audio = null;
      audioRefused = true;  // a page without sound
    }
  }

  function resumeAudio() {
    if (audio && audio.state !== 'running' && audio.state !== 'closed' && !document.hidden) {
      audio.resume().catch(function () {});
    }
  }

  document.addEventListener('visibilitychange', function () {
    if (!audio) return;
    if (document.hidden) audio.suspend().catch(function () {}); else resumeAudio();
  });

  return {
    open: function () {
      canvas = document.getElementById('screen');
      context = canvas ? canvas.getContext('2d', { alpha: false }) : null;
      if (!context) return false;
      window.addEventListener('keydown', onKeyDown);
      return true;
    },
    nameKeys: function (lines) {
      lines.split('\n').forEach(function (line) {
        var space = line.indexOf(' ');
        if (space > 0) positions.set(line.slice(0, space), Number(line.slice(space + 1)));
      });
    },
    put: function (rgba, x, y, w, h) {
      // ImageData wants its own buffer, not a view of the program's memory.
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), x, y);
      if (firstFrame) { var shown = firstFrame; firstFrame = null; shown(); }
    },
    pageStarted: function (n) { page = n; },
    // The keys that act now: characters, PgUp, "go on", a still page end, digits
    // that turn a clock, a field whose Enter comes with its first character
    // (flags 1, 2, 4, 8, 16), and the picture's tap rows (top, bottom,
    // character, three numbers each).
    offer: function (chars, flags, taps) {
      var rows = [];
      for (var i = 0; i + 2 < taps.length; i += 3) rows.push({ top: taps[i], bottom: taps[i + 1], key: String.fromCharCode(taps[i + 2]) });
      offered = { chars: chars, pgUp: (flags & 1) !== 0, goOn: (flags & 2) !== 0, still: (flags & 4) !== 0,
                  turning: (flags & 8) !== 0, field: (flags & 16) !== 0, taps: rows };
      if (Module['onKeysOffered']) Module['onKeysOffered'](offered);
    },
    offered: function () { return offered; },
    // A touchend or click: the gesture iOS needs before it lets a page make sound.
    unlockAudio: function () {
      if (finished) return;
      startAudio();
      resumeAudio();
    },
    keyRead: function () { reads++; lastRead = performance.now(); },
    nextKey: function () { return queue.length ? queue.shift() : -1; },
    keyArrived: function () {
      return new Promise(function (resolve) {
        if (queue.length || finished) resolve(); else keyWaiter = resolve;
      });
    },
    sleep: function (ms) {
      return new Promise(function (resolve) { setTimeout(resolve, ms); });
    },
    // The program goes on after a wait. Its end there (exit unwinds the
    // program by throwing ExitStatus) is no error: caught here, not left as
    // a rejected promise, which Firefox reports as an uncaught exception
    // even when the page handles the rejection.
    resume: function (wakeUp) {
      try {
        wakeUp();
      } catch (err) {
        if (!(err && err.name === 'ExitStatus')) throw err;
      }
    },
    tone: function (hz) {
      toneHz = hz;
      if (!audio) return;
      try {
        var now = audio.currentTime;
        if (hz > 0) {
          oscillator.frequency.setValueAtTime(hz, now);
          gain.gain.setValueAtTime(0.08, now);
          resumeAudio();
        } else {
          gain.gain.setValueAtTime(0, now);
        }
      } catch (err) {
        audio = null;
        audioRefused = true;
      }
    },
    // The key pad's presses: the same physical keys as a keyboard's.
    press: function (code) { return press(code, 0); },
    finish: function () {
      finished = true;
      window.removeEventListener('keydown', onKeyDown);
      queue.length = 0;
      if (audio) { audio.close().catch(function () {}); audio = null; }
    },
    state: function () {
      return { audio: audio ? audio.state : (audioRefused ? 'refused' : 'none'), queued: queue.length,
               waitingForKey: keyWaiter !== null, finished: finished,
               reads: reads, lastRead: lastRead, page: page };
    }
  };
})();
Module['ctWeb'] = ctWeb;

// The lesson text: fetched by the page while the program loads (loader.js;
// a single file has it inside) and given to the program as bytes
// (web_main.cpp); without it the program says its "Runtime error" line
// (ctLessonError 'denied': the server may not give it, else it is missing).
(function () {
  var loader = typeof ctLoader === 'undefined' ? null : ctLoader;
  if (!loader || !loader.text) return;
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    addRunDependency('tikoda.txt');
    loader.text.then(function (got) {
      Module['ctLessonBytes'] = got.bytes ? new Uint8Array(got.bytes) : null;
      Module['ctLessonError'] = got.error || null;
      if (got.refused) loader.notice(got.refused);
      removeRunDependency('tikoda.txt');
    });
  });
})();
