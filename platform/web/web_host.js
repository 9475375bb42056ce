// The web host's browser half (put before the program by --pre-js): the
// canvas, the key presses, the speaker and the two waits, for the program
// half in web_host.cpp. The page (site/page.js) gives the canvas, the key
// pad's presses (ctWeb.press) and shows the closing screen (Module.onExit).
var ctWeb = (function () {
  'use strict';
  var MaxQueued = 32;        // key presses the page holds for the program (more are dropped)
  var SilenceSuspendMs = 1000;  // the audio is suspended after this much silence
  var canvas = null, context = null;
  var positions = new Map();  // KeyboardEvent.code -> key position
  var queue = [];             // packed presses: position | modifier bits << 8
  var keyWaiter = null;       // resolves the program's key wait
  var audio = null, oscillator = null, gain = null, audioRefused = false;
  var toneHz = 0, suspendTimer = 0;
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

  // Browsers start audio only after a gesture: the first key press starts it.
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
      if (!toneHz) suspendSoon();
    } catch (err) {
      audio = null;
      audioRefused = true;  // a page without sound
    }
  }

  function suspendSoon() {
    clearTimeout(suspendTimer);
    suspendTimer = setTimeout(function () {
      suspendTimer = 0;
      if (audio && !toneHz) audio.suspend().catch(function () {});
    }, SilenceSuspendMs);
  }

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
    // The keys that act now: characters, PgUp and "go on" (flags 1, 2), and the
    // picture's tap rows (top, bottom, character, three numbers each).
    offer: function (chars, flags, taps) {
      var rows = [];
      for (var i = 0; i + 2 < taps.length; i += 3) rows.push({ top: taps[i], bottom: taps[i + 1], key: String.fromCharCode(taps[i + 2]) });
      offered = { chars: chars, pgUp: (flags & 1) !== 0, goOn: (flags & 2) !== 0, taps: rows };
      if (Module['onKeysOffered']) Module['onKeysOffered'](offered);
    },
    offered: function () { return offered; },
    // A touchend or click: the gesture iOS needs before it lets a page make sound.
    unlockAudio: function () {
      if (finished) return;
      startAudio();
      if (audio && audio.state === 'suspended') {
        audio.resume().then(function () { if (!toneHz) suspendSoon(); }).catch(function () {});
      }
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
    tone: function (hz) {
      toneHz = hz;
      if (!audio) return;
      try {
        var now = audio.currentTime;
        if (hz > 0) {
          clearTimeout(suspendTimer);
          suspendTimer = 0;
          oscillator.frequency.setValueAtTime(hz, now);
          gain.gain.setValueAtTime(0.08, now);
          if (audio.state !== 'running') audio.resume().catch(function () {});
        } else {
          gain.gain.setValueAtTime(0, now);
          suspendSoon();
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
      clearTimeout(suspendTimer);
      suspendTimer = 0;
      queue.length = 0;
      if (audio) { audio.close().catch(function () {}); audio = null; }
    },
    state: function () {
      return { audio: audio ? audio.state : (audioRefused ? 'refused' : 'none'), queued: queue.length,
               waitingForKey: keyWaiter !== null, finished: finished,
               reads: reads, lastRead: lastRead, page: page, suspendTimer: suspendTimer !== 0 };
    }
  };
})();
Module['ctWeb'] = ctWeb;

// The lesson text: fetched beside the page while the program loads, and
// written where the program opens it; a single-file page has it embedded.
(function () {
  var url = Module['ctLessonUrl'];
  if (!url) return;
  var text = fetch(url).then(function (r) { return r.ok ? r.arrayBuffer() : null; })
                      .catch(function () { return null; });
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    addRunDependency('tikoda.txt');
    text.then(function (buffer) {
      // Without it the program says its "Runtime error" line and ends.
      if (buffer) FS.writeFile('tikoda.txt', new Uint8Array(buffer));
      removeRunDependency('tikoda.txt');
    });
  });
})();
