// The page on a touch screen: where the picture, the key pad and the page's
// buttons go, the key pad that offers the keys that act now (the program
// says which: Module.onKeysOffered), taps on the picture, the question before
// a tapped Esc, held keys that repeat, and full screen. Nothing here draws on
// the picture: every button is a page element beside it.
'use strict';

var ctPad = (function () {
  var Gap = 8;               // between buttons, and around the pad
  var RepeatDelayMs = 500;   // a held key repeats after this
  var RepeatEveryMs = 50;    // ... this often
  var MaxKey = 96;           // the largest key, either way

  var canvas = document.getElementById('screen');
  var padBox = document.getElementById('pad');
  var toolBox = document.getElementById('tools');
  var fullButton = document.getElementById('full');
  var switchButton = document.getElementById('padswitch');
  var closing = document.getElementById('closing');

  // The keys by the character the program reads: the browser's code, the
  // label and a small second label. The letters in a Hebrew keyboard's places.
  var Letters = [['e', 'KeyE', 'ק'], ['r', 'KeyR', 'ר'], ['t', 'KeyT', 'א'], ['y', 'KeyY', 'ט'],
    ['u', 'KeyU', 'ו'], ['i', 'KeyI', 'ן'], ['o', 'KeyO', 'ם'], ['p', 'KeyP', 'פ'], ['a', 'KeyA', 'ש'],
    ['s', 'KeyS', 'ד'], ['d', 'KeyD', 'ג'], ['f', 'KeyF', 'כ'], ['g', 'KeyG', 'ע'], ['h', 'KeyH', 'י'],
    ['j', 'KeyJ', 'ח'], ['k', 'KeyK', 'ל'], ['l', 'KeyL', 'ך'], [';', 'Semicolon', 'ף'], ['z', 'KeyZ', 'ז'],
    ['x', 'KeyX', 'ס'], ['c', 'KeyC', 'ב'], ['v', 'KeyV', 'ה'], ['b', 'KeyB', 'נ'], ['n', 'KeyN', 'מ'],
    ['m', 'KeyM', 'צ'], [',', 'Comma', 'ת'], ['.', 'Period', 'ץ']];
  var LetterRows = ['ertyuiop', 'asdfghjkl;', 'zxcvbnm,.'];
  var keys = {};
  Letters.forEach(function (l) { keys[l[0]] = { code: l[1], label: l[2], repeat: true }; });
  // The answer keys' Latin names on their letters, as on the whole pad.
  keys[','].small = ',';
  keys.v.small = 'v';
  keys.n.small = 'n';
  '0123456789'.split('').forEach(function (d) { keys[d] = { code: 'Digit' + d, label: d, repeat: true }; });
  var Answer = { code: 'Comma', label: 'ת', small: ',' };
  var Explain = { code: 'KeyV', label: 'ה', small: 'v' };
  var Another = { code: 'KeyN', label: 'מ', small: 'n' };
  var Space = { code: 'Space', label: 'רווח', weight: 2 };
  var Enter = { code: 'Enter', label: 'אנטר', weight: 2 };
  var Esc = { code: 'Escape', label: 'Esc', ask: true };
  var PgUp = { code: 'PageUp', label: 'PgUp' };
  var GoOn = { code: 'Enter', label: 'המשך', weight: 3, name: 'goon' };

  var touch = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  var mode = 'hidden';       // the pad: hidden, offered (the keys that act now) or whole
  var offer = null;          // what the program said last
  var shownSignature = null;
  var asking = null;         // the Esc question, while it is shown
  var repeatTimer = 0, repeatEvery = 0;

  function press(code) {
    return !!(Module.ctWeb && Module.ctWeb.press(code));
  }

  // A button the finger went down on. A key acts at once, and the keys it
  // brings may put another button under the finger before it lifts: a
  // click there (the page's buttons act on click) is not that button's.
  var downOn = null, lastTouch = false;
  window.addEventListener('pointerdown', function (e) {
    downOn = e.target && e.target.closest ? e.target.closest('button') : null;
    lastTouch = e.pointerType !== 'mouse';
  }, true);
  function onClick(button, act) {
    button.addEventListener('click', function (e) {
      if (e.detail !== 0 && downOn !== button) return;  // detail 0: the keyboard's or a script's click
      downOn = null;
      act(e);
    });
  }

  // --- which keys the pad shows ---------------------------------------------
  // Groups of rows; the keys of a group have one least size.
  // Letters stand ten to a row: as wide as ten fit across the screen, at
  // least 30 px (a 390 px phone) and at most 44 (layout sets it).
  var letterWidth = 30;
  function group(rows, letters) {
    return { rows: rows.filter(function (r) { return r.length; }), minW: letters ? letterWidth : 48,
             minH: letters ? 44 : 48 };
  }

  function letterRows(has) {
    return LetterRows.map(function (row) {
      return row.split('').filter(has).map(function (c) { return keys[c]; });
    });
  }

  function offeredGroups() {
    var groups = [];
    if (!offer) return groups;
    var has = function (c) { return offer.chars.indexOf(c) >= 0; };
    // The name's letters (',' 'v' 'n' are letters there, and answer keys elsewhere).
    var name = 'ertyuiopasdfghjkl;zxcbm.'.split('').some(has);
    if (name) groups.push(group(letterRows(has), true));
    var digits = '1234567890'.split('').filter(has).map(function (c) { return keys[c]; });
    if (digits.length) groups.push(group([digits]));
    var actions = [];
    if (!name) {
      if (has(',')) actions.push(Answer);
      if (has('v')) actions.push(Explain);
      if (has('n')) actions.push(Another);
    }
    if (has(' ')) actions.push(Space);
    if (has('\r')) actions.push(Enter);
    if (actions.length) groups.push(group([actions]));
    var nav = [];
    if (offer.goOn) nav.push(GoOn);
    if (offer.pgUp) nav.push(PgUp);
    if (has('\x1b')) nav.push(Esc);
    if (nav.length) groups.push(group([nav]));
    return groups;
  }

  function wholeGroups() {
    var all = function () { return true; };
    var digits = '1234567890'.split('').map(function (c) { return keys[c]; });
    return [group([digits]), group(letterRows(all), true), group([[Space, Enter]]), group([[PgUp, Esc]])];
  }

  function toolGroup() {
    var tools = [];
    if (!fullButton.hidden) tools.push({ element: fullButton, label: fullButton.textContent });
    tools.push({ element: switchButton, label: switchButton.textContent });
    // The pupil's recording, to save and send (loader.js).
    var recordButton = document.getElementById('record');
    if (recordButton) tools.push({ element: recordButton, label: recordButton.textContent });
    return group([tools]);
  }

  // --- layout -----------------------------------------------------------------
  // Flows groups into a box of the given width: each row of a group on as few
  // lines as fit, the keys of a group one width; grow makes them taller.
  function flow(groups, width, grow) {
    var lines = [], height = Gap;
    groups.forEach(function (g) {
      var fit = Math.max(1, Math.floor((width - Gap) / (g.minW + Gap)));
      var split = [];
      g.rows.forEach(function (row) {
        var units = row.reduce(function (n, k) { return n + Math.min(k.weight || 1, fit); }, 0);
        // Lines as even as the keys allow (ten keys on three lines: 4, 3, 3).
        var count = Math.ceil(units / fit), left = units, line = [], used = 0;
        var each = Math.ceil(left / count);
        row.forEach(function (k) {
          var w = Math.min(k.weight || 1, fit);
          if (used + w > each && line.length) {
            split.push({ keys: line, units: used });
            left -= used;
            count = Math.max(1, count - 1);
            each = Math.ceil(left / count);
            line = [];
            used = 0;
          }
          line.push(k);
          used += w;
        });
        if (line.length) split.push({ keys: line, units: used });
      });
      var most = split.reduce(function (n, l) { return Math.max(n, l.units); }, 1);
      var unit = Math.min(MaxKey, Math.floor((width - 2 * Gap - (most - 1) * Gap) / most));
      var h = Math.min(MaxKey, Math.floor(g.minH * (grow || 1)));
      split.forEach(function (l) {
        lines.push({ keys: l.keys, units: l.units, unit: unit, h: h, fit: fit });
        height += h + Gap;
      });
    });
    return { lines: lines, height: height };
  }

  // The narrowest side column whose lines fit the height.
  function leastWidth(groups, height) {
    var widest = groups.reduce(function (n, g) { return Math.max(n, g.minW); }, 0);
    for (var columns = 1; columns <= 12; columns++) {
      var width = 2 * Gap + columns * widest + (columns - 1) * Gap;
      if (flow(groups, width).height <= height) return width;
    }
    return Infinity;
  }

  // Taller keys while they fit the height (at most twice the least); the
  // tools alone beside a keyboard's picture stay small.
  function grown(groups, width, height) {
    var g = 1, f = flow(groups, width, 1);
    if (mode === 'hidden') return f;
    while (g < 2) {
      var next = flow(groups, width, g + 0.1);
      if (next.height > height) break;
      g += 0.1;
      f = next;
    }
    return f;
  }

  function insets() {
    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;padding:env(safe-area-inset-top) ' +
      'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    var s = getComputedStyle(probe);
    var out = { top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
                bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0 };
    probe.remove();
    return out;
  }

  // The lines in a box, centred both ways.
  function place(lines, x, y, width, height, into) {
    var total = lines.reduce(function (n, l) { return n + l.h + Gap; }, Gap);
    var top = y + Math.max(0, Math.floor((height - total) / 2)) + Gap;
    lines.forEach(function (l) {
      var w = l.units * l.unit + (l.units - 1) * Gap;
      var left = x + Math.floor((width - w) / 2);
      l.keys.forEach(function (k) {
        var units = Math.min(k.weight || 1, l.fit);
        var kw = units * l.unit + (units - 1) * Gap;
        into.push({ key: k, x: left, y: top, w: kw, h: l.h });
        left += kw + Gap;
      });
      top += l.h + Gap;
    });
  }

  // The largest 4:3 picture beside or below the pad, whichever is larger;
  // centred where the keys leave room. Returns the buttons' places.
  function layout() {
    var inset = insets();
    var x0 = inset.left, y0 = inset.top;
    var W = Math.max(1, innerWidth - inset.left - inset.right);
    var H = Math.max(1, innerHeight - inset.top - inset.bottom);
    letterWidth = Math.max(30, Math.min(44, Math.floor((W - 11 * Gap) / 10)));
    var keyGroups = mode === 'hidden' ? [] : (mode === 'whole' ? wholeGroups() : offeredGroups());
    var tools = toolGroup();
    var all = keyGroups.concat([tools]);
    var placed = [], pic;
    var full = Math.max(1, Math.floor(Math.min(W, H * 4 / 3)));
    var toolsShown = true;

    // Below: the picture at the top, the keys and the tools under it.
    var below = flow(all, W);
    var belowWidth = Math.floor(Math.min(W, (H - below.height) * 4 / 3));
    // Beside: most keys on the left, the last group of keys and the tools on the right.
    var left = keyGroups.slice(0, Math.max(1, keyGroups.length - 1));
    var right = keyGroups.slice(left.length).concat([tools]);
    var sideA = left.length ? leastWidth(left, H) : 0, sideB = leastWidth(right, H);
    var besideWidth = Math.floor(Math.min(W - sideA - sideB, H * 4 / 3));

    if (mode === 'hidden' && fullElement() && Math.max(besideWidth, belowWidth) < full) {
      // Full screen with a keyboard: the whole screen is the picture's; the
      // tools come back with the window (Alt+Enter or Esc).
      toolsShown = false;
      pic = { x: x0 + Math.floor((W - full) / 2), y: y0, w: full, h: Math.floor(full * 3 / 4) };
      pic.y = y0 + Math.floor((H - pic.h) / 2);
    } else if (besideWidth >= belowWidth) {
      var pw = Math.max(1, besideWidth), ph = Math.floor(pw * 3 / 4);
      var a = Math.max(sideA, Math.min(W - sideB - pw, Math.floor((W - pw) / 2)));
      pic = { x: x0 + a, y: y0 + Math.floor((H - ph) / 2), w: pw, h: ph };
      if (left.length) place(grown(left, a, H).lines, x0, y0, a, H, placed);
      place(grown(right, W - a - pw, H).lines, x0 + a + pw, y0, W - a - pw, H, placed);
    } else {
      var qw = Math.max(1, belowWidth), qh = Math.floor(qw * 3 / 4);
      pic = { x: x0 + Math.floor((W - qw) / 2), y: y0, w: qw, h: qh };
      place(grown(all, W, H - qh).lines, x0, y0 + qh, W, H - qh, placed);
    }
    toolBox.classList.toggle('tucked', !toolsShown);
    canvas.style.left = pic.x + 'px';
    canvas.style.top = pic.y + 'px';
    canvas.style.width = pic.w + 'px';
    canvas.style.height = pic.h + 'px';
    return placed;
  }

  // --- the keys -------------------------------------------------------------------
  function stopRepeat() {
    clearTimeout(repeatTimer);
    clearInterval(repeatEvery);
    repeatTimer = repeatEvery = 0;
  }

  function keyButton(k) {
    var b = document.createElement('button');
    b.type = 'button';
    b.tabIndex = -1;
    b.className = 'key';
    b.dataset.code = k.code;
    if (k.name) b.dataset.name = k.name;
    b.textContent = k.label;
    if (k.small) {
      var s = document.createElement('small');
      s.textContent = k.small;
      b.appendChild(s);
    }
    b.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      if (asking) return;
      b.classList.add('down');
      stopRepeat();
      if (k.ask) { askToLeave(); return; }
      press(k.code);
      // A held letter or digit repeats, as a keyboard's does.
      if (k.repeat) {
        repeatTimer = setTimeout(function () {
          repeatTimer = 0;
          repeatEvery = setInterval(function () { press(k.code); }, RepeatEveryMs);
        }, RepeatDelayMs);
      }
    });
    ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (name) {
      b.addEventListener(name, function () { b.classList.remove('down'); stopRepeat(); });
    });
    return b;
  }

  function render() {
    stopRepeat();
    var placed = layout();
    padBox.textContent = '';
    padBox.hidden = mode === 'hidden';
    placed.forEach(function (p) {
      var b = p.key.element || keyButton(p.key);
      if (!p.key.element) padBox.appendChild(b);
      b.style.left = p.x + 'px';
      b.style.top = p.y + 'px';
      b.style.width = p.w + 'px';
      b.style.height = p.h + 'px';
      // The label as large as the button takes it; two words on two lines
      // where the button is tall ("מסך מלא" beside the picture).
      var words = p.key.label.split(' ');
      var two = words.length === 2 && p.h >= 64;
      var length = two ? Math.max(words[0].length, words[1].length) : p.key.label.length;
      b.style.whiteSpace = two ? 'normal' : '';
      b.style.fontSize = Math.floor(Math.min(p.h * (two ? 0.3 : 0.45), p.w * 1.6 / Math.max(1.5, length + 0.5))) + 'px';
    });
  }

  // Nothing is laid out before the program's first frame (the picture is
  // black and the tools hidden until then): the first frame lays out all at
  // once, so that the page's own work does not hold up the program's start.
  // Nor once the closing screen shows (a phone turned there brings no keys back).
  var started = false;
  function update(force) {
    if (!started || !closing.hidden) return;
    var s = mode + '|' + (offer ? offer.chars + offer.pgUp + offer.goOn : '') + '|' + toolBox.hidden;
    if (!force && s === shownSignature) return;
    shownSignature = s;
    render();
  }

  // --- the Esc question ---------------------------------------------------------
  function closeQuestion() {
    if (asking) { asking.remove(); asking = null; }
  }

  function askToLeave() {
    closeQuestion();
    asking = document.createElement('div');
    asking.id = 'ask';
    asking.setAttribute('role', 'alertdialog');
    var q = document.createElement('p');
    q.textContent = 'לצאת מהשיעור?';
    asking.appendChild(q);
    [['yes', 'כן, לצאת'], ['no', 'לא, להישאר']].forEach(function (a) {
      var b = document.createElement('button');
      b.type = 'button';
      b.id = 'ask-' + a[0];
      b.textContent = a[1];
      onClick(b, function () {
        closeQuestion();
        if (a[0] === 'yes') press('Escape');
      });
      asking.appendChild(b);
    });
    document.body.appendChild(asking);
  }

  // --- taps on the picture ----------------------------------------------------------
  canvas.addEventListener('pointerdown', function (e) {
    if (!offer || asking) return;
    e.preventDefault();
    var r = canvas.getBoundingClientRect();
    var row = Math.floor((e.clientY - r.top) * 200 / r.height);
    for (var i = 0; i < offer.taps.length; i++) {
      var t = offer.taps[i];
      if (row >= t.top && row <= t.bottom && keys[t.key]) { press(keys[t.key].code); return; }
    }
    if (offer.goOn) press(GoOn.code);  // a page end: any key goes on
  });

  // --- full screen, with the prefixed call of older browsers ------------------------
  var root = document.documentElement;
  var canFull = !!(root.requestFullscreen || root.webkitRequestFullscreen) &&
    document.fullscreenEnabled !== false && document.webkitFullscreenEnabled !== false;
  fullButton.hidden = !canFull;
  function fullElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function toggleFullScreen() {
    var ignore = function () {};
    try {
      if (fullElement()) {
        var leave = document.exitFullscreen || document.webkitExitFullscreen;
        if (leave) Promise.resolve(leave.call(document)).catch(ignore);
      } else {
        var enter = root.requestFullscreen || root.webkitRequestFullscreen;
        if (enter) Promise.resolve(enter.call(root)).catch(ignore);
      }
    } catch (err) { /* refused: the page stays as it is */ }
  }
  window.addEventListener('keydown', function (e) {
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
    }
  }, true);
  onClick(fullButton, function () { fullButton.blur(); toggleFullScreen(); });
  // The switch: the keys that act now, or the whole pad (on a keyboard: or none).
  onClick(switchButton, function () {
    switchButton.blur();
    mode = mode === 'offered' ? 'whole' : (mode === 'whole' && !touch ? 'hidden' : 'offered');
    switchButton.setAttribute('aria-pressed', mode === 'whole' ? 'true' : 'false');
    update();
  });

  // A held key or a long tap on the picture brings no menu of the browser's (it would end the repeat).
  // (A mouse's right button on the picture keeps its menu.)
  [padBox, toolBox, canvas].forEach(function (e) {
    e.addEventListener('contextmenu', function (ev) { if (e !== canvas || lastTouch) ev.preventDefault(); });
  });

  window.addEventListener('resize', function () { update(true); });
  window.addEventListener('orientationchange', function () { update(true); });
  document.addEventListener('fullscreenchange', function () { update(true); });
  document.addEventListener('webkitfullscreenchange', function () { update(true); });

  // The sound: iOS lets a page start it only in a touchend or a click.
  ['touchend', 'click'].forEach(function (name) {
    window.addEventListener(name, function () { if (Module.ctWeb) Module.ctWeb.unlockAudio(); }, true);
  });

  // A touch screen shows the pad (or its first touch does, where the browser did not say).
  window.addEventListener('pointerdown', function (e) {
    if (e.pointerType === 'touch' && mode === 'hidden' && closing.hidden) {
      touch = true;
      mode = 'offered';
      update();
    }
  }, true);

  Module.onKeysOffered = function (o) {
    offer = o;
    closeQuestion();
    update();
  };

  return {
    // The program's first frame is on the canvas: the tools and, on a touch screen, the pad.
    firstFrame: function () {
      if (!closing.hidden) return;
      started = true;
      toolBox.hidden = false;
      if (touch && mode === 'hidden') mode = 'offered';
      update(true);
    },
    close: function () { closeQuestion(); stopRepeat(); },
    state: function () { return { mode: mode, offer: offer, asking: !!asking, repeating: !!(repeatTimer || repeatEvery) }; }
  };
})();
