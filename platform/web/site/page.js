// The page around the program: the picture's size, full screen, the touch
// key pad, the closing screen, and the offline copy. The program itself
// (clock-tutorial.js) reads the keys and draws through its web host.
'use strict';

var ctConsole = [];  // the program's console lines ("Runtime error ...")

var Module = {
  print: function (line) { ctConsole.push(line); console.log(line); },
  printErr: function (line) { ctConsole.push(line); console.warn(line); },
  onExit: function (code) { ctShowClosing(code); }
};
// The program's code, compiled while it loads (loader.js); a single file has it inside its script.
if (ctLoader.code) {
  Module.instantiateWasm = function (imports, done) {
    ctLoader.code.then(function (code) {
      return WebAssembly.instantiate(code, imports).then(function (instance) { done(instance, code); });
    }).catch(function () { ctLoader.fail('cut'); });
    return {};
  };
}

// The end of the program ends the resumed wait it was called from: that is
// no error of the page's.
function ctIsExit(reason) { return reason && reason.name === 'ExitStatus'; }
window.addEventListener('unhandledrejection', function (e) { if (ctIsExit(e.reason)) e.preventDefault(); });
window.addEventListener('error', function (e) { if (ctIsExit(e.error)) e.preventDefault(); });

function ctShowClosing(code) {
  var closing = document.getElementById('closing');
  document.getElementById('screen').hidden = true;
  document.getElementById('pad').hidden = true;
  document.getElementById('tools').hidden = true;
  if (code !== 0) {
    document.getElementById('closing-title').textContent = 'השיעור נעצר';
    document.getElementById('closing-text').textContent = 'התוכנית נעצרה בגלל תקלה:';
  }
  var lines = ctConsole.filter(function (line) { return line.trim() !== ''; });
  if (lines.length) {
    var pre = document.getElementById('console');
    pre.textContent = lines.join('\n');
    pre.hidden = false;
  }
  var teacher = document.getElementById('teacher');
  teacher.textContent = ctLoader.explain(lines);
  teacher.hidden = teacher.textContent === '';
  document.getElementById('record-end').hidden = ctLoader.recorded() === '';
  closing.hidden = false;
  document.body.dataset.ended = String(code);
}

(function () {
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var pad = document.getElementById('pad');

  // The largest 4:3 picture that fits, centred on black.
  function fit() {
    var w = stage.clientWidth, h = stage.clientHeight;
    var width = Math.max(1, Math.floor(Math.min(w, h * 4 / 3)));
    canvas.style.width = width + 'px';
    canvas.style.height = Math.floor(width * 3 / 4) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      if (document.exitFullscreen) document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }
  window.addEventListener('keydown', function (e) {
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
    }
  }, true);
  document.getElementById('full').addEventListener('click', function (e) {
    e.currentTarget.blur();
    toggleFullScreen();
  });

  // The key pad: a Hebrew keyboard's letters in their places, the digits, the
  // answer keys with both their names, and the page keys. Each sends its
  // physical key, as a keyboard does.
  var rows = [
    [['Digit1', '1'], ['Digit2', '2'], ['Digit3', '3'], ['Digit4', '4'], ['Digit5', '5'],
     ['Digit6', '6'], ['Digit7', '7'], ['Digit8', '8'], ['Digit9', '9'], ['Digit0', '0']],
    [['KeyE', 'ק'], ['KeyR', 'ר'], ['KeyT', 'א'], ['KeyY', 'ט'], ['KeyU', 'ו'], ['KeyI', 'ן'],
     ['KeyO', 'ם'], ['KeyP', 'פ']],
    [['KeyA', 'ש'], ['KeyS', 'ד'], ['KeyD', 'ג'], ['KeyF', 'כ'], ['KeyG', 'ע'], ['KeyH', 'י'],
     ['KeyJ', 'ח'], ['KeyK', 'ל'], ['KeyL', 'ך'], ['Semicolon', 'ף']],
    [['KeyZ', 'ז'], ['KeyX', 'ס'], ['KeyC', 'ב'], ['KeyV', 'ה', 'v'], ['KeyB', 'נ'], ['KeyN', 'מ', 'n'],
     ['KeyM', 'צ'], ['Comma', 'ת', ','], ['Period', 'ץ']],
    [['Escape', 'Esc', '', 'mid'], ['PageUp', 'PgUp', '', 'mid'], ['Space', 'רווח', '', 'wide'],
     ['Enter', 'Enter', '', 'mid']]
  ];
  // Built the first time it is shown: a page with a keyboard never lays it out.
  var padBuilt = false;
  function buildPad() {
    if (padBuilt) return;
    padBuilt = true;
    rows.forEach(function (row) {
      var line = document.createElement('div');
      line.className = 'row';
      row.forEach(function (k) {
        var key = document.createElement('button');
        key.type = 'button';
        key.tabIndex = -1;
        key.className = 'key' + (k[3] ? ' ' + k[3] : '');
        key.dataset.code = k[0];
        key.textContent = k[1];
        if (k[2]) {
          var latin = document.createElement('small');
          latin.textContent = k[2];
          key.appendChild(latin);
        }
        key.addEventListener('pointerdown', function (e) {
          e.preventDefault();
          key.classList.add('down');
          if (Module.ctWeb) Module.ctWeb.press(k[0]);
        });
        ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (name) {
          key.addEventListener(name, function () { key.classList.remove('down'); });
        });
        line.appendChild(key);
      });
      pad.appendChild(line);
    });
  }

  function showPad(show) {
    if (show) buildPad();
    pad.hidden = !show;
    fit();
  }
  document.getElementById('padswitch').addEventListener('click', function (e) {
    e.currentTarget.blur();
    showPad(pad.hidden);
  });
  // The page shows nothing but the canvas until the program's first frame is
  // on it; then the tools and, where there is no keyboard (a touch screen),
  // the pad (or at the screen's first touch).
  Module.onFirstFrame = function () {
    ctLoader.up();
    if (!document.getElementById('closing').hidden) return;
    document.getElementById('tools').hidden = false;
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showPad(true);
  };
  window.addEventListener('pointerdown', function (e) {
    if (e.pointerType === 'touch' && pad.hidden && document.getElementById('closing').hidden) showPad(true);
  });

  document.getElementById('again').addEventListener('click', function () { location.reload(); });
  ['record', 'record-end'].forEach(function (id) {
    document.getElementById(id).addEventListener('click', function (e) {
      e.currentTarget.blur();
      ctLoader.saveRecording();
    });
  });

  fit();

  // The offline copy: once opened, the tutorial starts again without a network.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function () {});
    });
  }
})();
