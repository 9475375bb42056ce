// The page around the program: the program's loading, the closing screen,
// and the offline copy (the picture's place, the key pad and full screen are
// in pad.js). The program itself
// (clock-tutorial.js) reads the keys and draws through its web host.
'use strict';

var ctConsole = [];  // the program's console lines ("Runtime error ...")

// The program's code is compiled while its script still loads (a single file
// has the code inside its script instead). The browser compiles it while it
// arrives only when the server sends it as application/wasm; from a server
// that does not know the type it is compiled once it is all there.
function ctFetchCode() { return fetch('clock-tutorial.wasm', { credentials: 'same-origin' }); }
var ctCode = window.ctEmbedded || !WebAssembly.compileStreaming ? null :
  WebAssembly.compileStreaming(ctFetchCode()).catch(function () {
    return ctFetchCode().then(function (r) { return r.arrayBuffer(); })
      .then(function (bytes) { return WebAssembly.compile(bytes); });
  });

var Module = {
  ctLessonUrl: window.ctEmbedded ? '' : 'tikoda.txt',
  print: function (line) { ctConsole.push(line); console.log(line); },
  printErr: function (line) { ctConsole.push(line); console.warn(line); },
  onExit: function (code) { ctShowClosing(code); }
};
if (ctCode) {
  Module.instantiateWasm = function (imports, done) {
    ctCode.then(function (code) {
      return WebAssembly.instantiate(code, imports).then(function (instance) { done(instance, code); });
    }).catch(function (err) { console.warn('the program did not load: ' + err); });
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
  closing.hidden = false;
  document.body.dataset.ended = String(code);
}

(function () {
  // The picture's place, the key pad, the page's buttons and full screen are
  // pad.js's; it shows the tools (and on a touch screen the pad) once the
  // program's first frame is on the canvas.
  Module.onFirstFrame = function () { if (window.ctPad) window.ctPad.firstFrame(); };

  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // The offline copy: once opened, the tutorial starts again without a network.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    });
  }
})();
