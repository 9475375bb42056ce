// The page around the program: the program's loading, the closing screen,
// and the offline copy (the picture's place, the key pad and full screen are
// in pad.js, which comes once the program's first frame is there). The program itself
// (its script, which loader.js runs) reads the keys and draws through its web host.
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
    }).catch(function (err) { ctLoader.broken(err); });
    return {};
  };
}

// The end of the program ends the resumed wait it was called from, and a
// second copy of the program's script (a slow download that came after the
// page had run the one it asked for again) stops at its first line: neither
// is an error of the page's.
function ctIsExit(reason) { return reason && (reason.name === 'ExitStatus' || reason.name === 'ctSecondCopy'); }
window.addEventListener('unhandledrejection', function (e) { if (ctIsExit(e.reason)) e.preventDefault(); });
window.addEventListener('error', function (e) { if (ctIsExit(e.error)) e.preventDefault(); });

function ctShowClosing(code) {
  var closing = document.getElementById('closing');
  ctLoader.closing();
  if (window.ctPad) window.ctPad.close();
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
  ctShowSummary(code === 0 ? Module.ctSummary || '' : '');
  closing.hidden = false;
  document.body.dataset.ended = String(code);
}

// The session's summary, as the program composed it (the same lines the
// replay host's --summary writes): a heading for each line that ends with a
// colon, a paragraph for each other. It lives only in this page: nothing is
// stored or sent, and "להתחיל שוב" starts afresh without it.
function ctShowSummary(text) {
  var box = document.getElementById('summary');
  box.textContent = '';
  var lines = text.split('\n').filter(function (line) { return line.trim() !== ''; });
  lines.forEach(function (line, i) {
    var heading = i === 0 || /:$/.test(line);
    var el = document.createElement(heading ? 'h2' : 'p');
    el.textContent = line;
    box.appendChild(el);
  });
  box.hidden = lines.length === 0;
  document.getElementById('print').hidden = lines.length === 0;
}

(function () {
  // The picture's place, the key pad, the page's buttons and full screen are
  // pad.js's; it shows the tools (and on a touch screen the pad) once the
  // program's first frame is on the canvas.
  Module.onFirstFrame = function () {
    ctLoader.up();
    withPad(function (pad) { pad.firstFrame(); });
    offlineCopy();
  };

  // The key pad (pad.js), which the first frame does not need: the single
  // file has it inside; the site's page fetches it once the first frame is there.
  function withPad(then) {
    if (window.ctPad) return then(window.ctPad);
    if (!ctLoader.padScript) return;
    var script = document.createElement('script');
    script.src = ctLoader.padScript;
    script.onload = function () { if (window.ctPad) then(window.ctPad); };
    document.body.appendChild(script);
  }

  document.getElementById('again').addEventListener('click', function () { location.reload(); });
  document.getElementById('print').addEventListener('click', function () { window.print(); });
  ['record', 'record-end'].forEach(function (id) {
    document.getElementById(id).addEventListener('click', function (e) {
      e.currentTarget.blur();
      ctLoader.saveRecording();
    });
  });

  // The offline copy: once opened, the tutorial starts again without a
  // network. Made (or, at a later visit, looked for a new build's) once the
  // program's first frame is there: its downloads then never slow the lesson's start.
  function offlineCopy() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol) || !window.isSecureContext) return;
    setTimeout(function () {
      navigator.serviceWorker.getRegistration().then(function (r) {
        // A browser that looks for a new build only when the worker is
        // registered (some do not at every visit) is asked here.
        return r ? r.update() : navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' });
      }).catch(function () {});
    }, 0);
  }
})();
