// The page on a touch screen: where the picture, the key pad and the page's
// buttons go, the key pad that offers the keys that act now (the program
// says which: Module.onKeysOffered), taps on the picture, the question before
// a tapped Esc, held clock keys that repeat, the grown-ups' corner, the sign
// that asks to turn an upright phone, and full screen. Nothing here draws on
// the picture: every button is a page element beside it.
'use strict';

var ctPad = (function () {
  var Gap = 8;               // between buttons, and around the pad
  var MaxKey = 96;           // the largest key, either way
  var LeastKey = 48;         // the least key beside the picture, either way
  var GoOnHeight = 72;       // "go on", in its fixed place
  var SettleMs = 300;        // presses are ignored this long after the keys moved
  var SmallText = 12;        // a line of lesson text under this many px asks for sideways
  // A held clock key: the waits before each repeat, the last one kept. A
  // child lets go about a quarter of a second after the hand reaches its
  // mark, so no wait is shorter than that: the hand stops at most one step
  // past the mark. Hours are slower still (each one is a large move).
  var RepeatWaits = { Digit1: [700, 600, 500, 450, 400], Digit2: [600, 450, 380, 320, 280, 260],
                      Digit3: [600, 450, 380, 320, 280, 260] };

  var canvas = document.getElementById('screen');
  var padBox = document.getElementById('pad');
  var toolBox = document.getElementById('tools');
  var corner = document.getElementById('grownups');
  var renameButton = document.getElementById('rename');
  var turnSign = document.getElementById('turn');
  var fullButton = document.getElementById('full');
  var switchButton = document.getElementById('padswitch');
  var toolsClose = document.getElementById('tools-close');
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
  Letters.forEach(function (l) { keys[l[0]] = { code: l[1], label: l[2] }; });
  // The answer keys' Latin names on their letters, as on the whole pad.
  keys[','].small = ',';
  keys.v.small = 'v';
  keys.n.small = 'n';
  '0123456789'.split('').forEach(function (d) { keys[d] = { code: 'Digit' + d, label: d }; });
  var Answer = { code: 'Comma', label: 'ת', small: ',' };
  var Explain = { code: 'KeyV', label: 'ה', small: 'v' };
  var Another = { code: 'KeyN', label: 'מ', small: 'n' };
  var Space = { code: 'Space', label: 'רווח', weight: 2 };
  var Enter = { code: 'Enter', label: 'אנטר', weight: 2 };
  var Esc = { code: 'Escape', label: 'Esc', ask: true };
  var PgUp = { code: 'PageUp', label: 'PgUp' };
  var GoOn = { code: 'Enter', label: 'המשך', name: 'goon' };

  var touch = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  var mode = 'hidden';       // the pad: hidden, offered (the keys that act now) or whole
  // What the program said last (it may have said it before this script came).
  var offer = Module.ctWeb && Module.ctWeb.offered ? Module.ctWeb.offered() : null;
  var shownSignature = null;
  var asking = null;         // the Esc question, while it is shown
  var repeatTimer = 0;
  var laidOutAt = -Infinity; // when the keys last moved
  var enterButton = null;    // a field's Enter, in its place before it acts

  function press(code) {
    return !!(Module.ctWeb && Module.ctWeb.press(code));
  }

  function settled() { return performance.now() - laidOutAt >= SettleMs; }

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
  // Groups of rows; the keys of a group have one least size. Letters keep
  // the keyboard's three rows whole (Enter at the end of the first).
  function group(rows, letters) {
    return { rows: rows.filter(function (r) { return r.length; }), letters: !!letters };
  }

  function letterRows(has) {
    return LetterRows.map(function (row) {
      return row.split('').filter(has).map(function (c) { return keys[c]; });
    });
  }

  function has(c) { return !!offer && offer.chars.indexOf(c) >= 0; }
  function lettersShown() {
    return mode === 'whole' || (mode === 'offered' && 'ertyuiopasdfghjkl;zxcbm.'.split('').some(has));
  }
  function goOnShown() { return mode === 'offered' && !!offer && offer.goOn; }
  function renameShown() { return mode !== 'hidden' && !!Module.ctWeb && Module.ctWeb.state().page === 0; }

  // The keys besides "go on": the groups on the pad, and the navigation
  // group (PgUp, Esc) that stands by "go on".
  function offeredGroups() {
    var groups = [], nav = [];
    if (!offer) return { groups: groups, nav: nav };
    // A field whose Enter comes with its first character keeps Enter's place.
    var enter = has('\r') || offer.field;
    if (lettersShown()) {
      var rows = letterRows(has);
      if (enter) rows[0].push(Enter);
      groups.push(group(rows, true));
    } else {
      var digits = '1234567890'.split('').filter(has).map(function (c) { return keys[c]; });
      if (digits.length) groups.push(group([digits]));
      var actions = [];
      if (has(',')) actions.push(Answer);
      if (has('v')) actions.push(Explain);
      if (has('n')) actions.push(Another);
      if (has(' ')) actions.push(Space);
      if (enter) actions.push(Enter);
      if (actions.length) groups.push(group([actions]));
    }
    if (offer.pgUp) nav.push(PgUp);
    if (has('\x1b')) nav.push(Esc);
    return { groups: groups, nav: nav };
  }

  function wholeGroups() {
    var all = function () { return true; };
    var digits = '1234567890'.split('').map(function (c) { return keys[c]; });
    var rows = letterRows(all);
    rows[0].push(Enter);
    return { groups: [group([digits]), group(rows, true), group([[Space]])], nav: [PgUp, Esc] };
  }

  // --- layout -----------------------------------------------------------------
  // Flows groups into a box of the given width: each row of a group on as few
  // lines as fit (a letter row always on one), the keys of a group one width;
  // grow makes them taller. least: the least key either way.
  function flow(groups, width, grow, least) {
    var lines = [], height = Gap;
    groups.forEach(function (g) {
      var fit = g.letters ? 99 : Math.max(1, Math.floor((width - Gap) / (least + Gap)));
      var split = [];
      g.rows.forEach(function (row) {
        var units = row.reduce(function (n, k) { return n + Math.min(k.weight || 1, fit); }, 0);
        // Lines as even as the keys allow (ten keys on three lines: 4, 3, 3).
        var count = Math.ceil(units / fit), left = units, line = [], used = 0;
        var each = Math.ceil(left / count);
        row.forEach(function (k) {
          var w = Math.min(k.weight || 1, fit);
          if ((used + w > each || used + w > fit) && line.length) {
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
      var h = Math.min(MaxKey, Math.floor((g.letters ? Math.max(44, least) : least) * (grow || 1)));
      split.forEach(function (l) {
        lines.push({ keys: l.keys, units: l.units, unit: unit, h: h, fit: fit });
        height += h + Gap;
      });
    });
    return { lines: lines, height: height };
  }

  // The narrowest side column whose lines fit the height.
  function leastWidth(groups, height) {
    if (!groups.length) return 0;
    for (var columns = 1; columns <= 12; columns++) {
      var width = 2 * Gap + columns * LeastKey + (columns - 1) * Gap;
      if (flow(groups, width, 1, LeastKey).height <= height) return width;
    }
    return Infinity;
  }

  // Taller keys while they fit the height (at most twice the least).
  function grown(groups, width, height, least) {
    var g = 1, f = flow(groups, width, 1, least);
    while (g < 2) {
      var next = flow(groups, width, g + 0.1, least);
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

  // The lines in a box, centred both ways (or from its top, or its bottom).
  function place(lines, x, y, width, height, into, align) {
    var total = lines.reduce(function (n, l) { return n + l.h + Gap; }, Gap);
    var free = Math.max(0, height - total);
    var top = y + (align === 'top' ? 0 : align === 'bottom' ? free : Math.floor(free / 2)) + Gap;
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

  // The grown-ups' corner and the name's button: their size by their labels.
  var CornerFont = 16, RenameFont = 18;
  function labelWidth(text, px) { return Math.ceil(text.length * px * 0.62) + 24; }
  function cornerSize() { return { w: labelWidth(corner.textContent, CornerFont), h: 40 }; }
  function renameSize() { return { w: labelWidth(renameButton.textContent, RenameFont), h: LeastKey }; }

  // Where everything goes. Upright: the picture at the top, the keys under
  // it, and a bottom band with the grown-ups' corner at its left and "go
  // on" at its right. Sideways: the picture between two columns, "go on" at
  // the right column's foot under PgUp and Esc, the corner at the left
  // column's head; with letters, the picture above the keyboard's rows and
  // the corner and the name's button beside it. Returns the buttons' places.
  function layout() {
    var inset = insets();
    var x0 = inset.left, y0 = inset.top;
    var W = Math.max(1, innerWidth - inset.left - inset.right);
    var H = Math.max(1, innerHeight - inset.top - inset.bottom);
    var full = Math.max(1, Math.floor(Math.min(W, H * 4 / 3)));
    var shown = mode === 'hidden' ? { groups: [], nav: [] } : (mode === 'whole' ? wholeGroups() : offeredGroups());
    var groups = shown.groups, nav = shown.nav;
    var goOn = goOnShown(), rename = renameShown();
    var cs = cornerSize(), rs = renameSize();
    var placed = [], pic = null, cornerAt = null, sign = false;
    var upright = W < H;

    if (mode === 'hidden') {
      // A keyboard: the picture as large as it goes, the corner where it leaves room.
      pic = { w: full, h: Math.floor(full * 3 / 4) };
      pic.x = x0 + Math.floor((W - pic.w) / 2);
      pic.y = y0 + Math.floor((H - pic.h) / 2);
      if ((W - pic.w) / 2 >= cs.w + 2 * Gap) {
        cornerAt = { x: x0 + Gap, y: y0 + Gap };
      } else if (!fullElement()) {
        pic.w = Math.max(1, Math.floor(Math.min(W, (H - cs.h - 2 * Gap) * 4 / 3)));
        pic.h = Math.floor(pic.w * 3 / 4);
        pic.x = x0 + Math.floor((W - pic.w) / 2);
        pic.y = y0;
        cornerAt = { x: x0 + Gap, y: y0 + H - cs.h - Gap };
      }
      // (Full screen with a keyboard and no room: the whole screen is the
      // picture's; the corner comes back with the window.)
    } else if (upright) {
      var pw = W, ph = Math.floor(pw * 3 / 4);
      var band = GoOnHeight + 2 * Gap;
      var padGroups = groups.concat(nav.length ? [group([nav])] : []);
      if (rename) padGroups.push(group([[{ element: renameButton, label: renameButton.textContent, weight: 3 }]]));
      var least = lettersShown() ? 44 : LeastKey;
      // The picture shrinks only as far as the keys need (never under half).
      var need = flow(padGroups, W, 1, least).height;
      if (ph + need + band > H) {
        pw = Math.max(Math.ceil(full / 2), Math.floor((H - need - band) * 4 / 3));
        ph = Math.floor(pw * 3 / 4);
      }
      // A line of lesson text is 7 of the picture's 200 rows: small, the phone turned would show it larger.
      var signH = 0;
      if (touch && ph * 7 / 200 < SmallText && W * 7 / 200 > ph * 7 / 200 + 1) {
        sign = true;
        signH = 44;
      }
      pic = { x: x0 + Math.floor((W - pw) / 2), y: y0, w: pw, h: ph };
      var area = H - ph - signH - band;
      place(grown(padGroups, W, area, least).lines, x0, y0 + ph + signH, W, area, placed, 'top');
      var bandTop = y0 + H - GoOnHeight - Gap;
      cornerAt = { x: x0 + Gap, y: bandTop + Math.floor((GoOnHeight - cs.h) / 2) };
      if (goOn) {
        var gw = Math.max(LeastKey * 2, Math.floor(W / 2) - Gap);
        placed.push({ key: GoOn, x: x0 + W - Gap - gw, y: bandTop, w: gw, h: GoOnHeight });
      }
      if (sign) placeSign(x0 + Gap, y0 + ph + 4, W - 2 * Gap, signH - 8);
    } else if (lettersShown()) {
      // Sideways with letters: the keyboard's rows whole under the picture.
      var rows = flow(groups.concat(nav.length ? [group([nav])] : []), W, 1, LeastKey);
      var qh = Math.max(Math.ceil(full / 2 * 3 / 4), H - rows.height);
      // Beside the picture: the corner at the left, the name's button at the right.
      var besides = 2 * Math.max(cs.w, rename ? rs.w : 0) + 4 * Gap;
      var qw = Math.max(Math.ceil(full / 2), Math.min(full, Math.floor(qh * 4 / 3), W - besides));
      qh = Math.floor(qw * 3 / 4);
      pic = { x: x0 + Math.floor((W - qw) / 2), y: y0, w: qw, h: qh };
      var rest = H - qh;
      place(grown(groups.concat(nav.length ? [group([nav])] : []), W, rest, LeastKey).lines,
            x0, y0 + qh, W, rest, placed, 'bottom');
      var side = Math.floor((W - qw) / 2);
      if (side >= cs.w + 2 * Gap) cornerAt = { x: x0 + Gap, y: y0 + Gap };
      if (rename && side >= rs.w + 2 * Gap) {
        placed.push({ key: { element: renameButton, label: renameButton.textContent },
                      x: x0 + W - Gap - rs.w, y: y0 + Gap, w: rs.w, h: rs.h });
      }
      if (goOn && side >= 2 * LeastKey + 2 * Gap) {
        placed.push({ key: GoOn, x: x0 + W - Gap - (side - 2 * Gap), y: y0 + qh - GoOnHeight,
                      w: side - 2 * Gap, h: Math.min(GoOnHeight, qh) });
      }
    } else {
      // Sideways: the right column is PgUp and Esc over "go on", one width
      // whatever the page; the left column the other keys under the corner.
      var rightW = 2 * 60 + 3 * Gap;  // PgUp and Esc side by side, labels about 20 px
      var leftNeed = Math.max(leastWidth(groups, H - cs.h - Gap), cs.w + 2 * Gap,
                              rename ? rs.w + 2 * Gap : 0);
      var besideW = Math.floor(Math.min(W - leftNeed - rightW, H * 4 / 3));
      besideW = Math.max(besideW, Math.ceil(full / 2));
      var a = Math.max(leftNeed, Math.min(W - rightW - besideW, Math.floor((W - besideW) / 2)));
      pic = { x: x0 + a, y: y0 + Math.floor((H - Math.floor(besideW * 3 / 4)) / 2), w: besideW,
              h: Math.floor(besideW * 3 / 4) };
      var rx = x0 + W - rightW, rw = rightW;
      var top = cs.h + Gap;
      var leftGroups = groups.slice();
      if (rename) leftGroups.push(group([[{ element: renameButton, label: renameButton.textContent, weight: 2 }]]));
      place(grown(leftGroups, a, H - top, LeastKey).lines, x0, y0 + top, a, H - top, placed);
      cornerAt = { x: x0 + Gap, y: y0 + Gap };
      var goTop = y0 + H - Gap - GoOnHeight;
      if (goOn) placed.push({ key: GoOn, x: rx + Gap, y: goTop, w: rw - 2 * Gap, h: GoOnHeight });
      if (nav.length) place(flow([group([nav])], rw, 1.4, LeastKey).lines, rx, y0, rw, goTop - y0, placed, 'bottom');
    }
    turnSign.hidden = !sign;
    corner.hidden = !cornerAt;
    if (cornerAt) {
      placed.push({ key: { element: corner, label: corner.textContent, font: CornerFont },
                    x: cornerAt.x, y: cornerAt.y, w: cs.w, h: cs.h });
    }
    var renamePlaced = placed.some(function (p) { return p.key.element === renameButton; });
    renameButton.hidden = !renamePlaced;
    canvas.style.left = pic.x + 'px';
    canvas.style.top = pic.y + 'px';
    canvas.style.width = pic.w + 'px';
    canvas.style.height = pic.h + 'px';
    return placed;
  }

  function placeSign(x, y, w, h) {
    turnSign.style.left = x + 'px';
    turnSign.style.top = y + 'px';
    turnSign.style.width = w + 'px';
    turnSign.style.height = h + 'px';
  }

  // --- the keys -------------------------------------------------------------------
  function stopRepeat() {
    clearTimeout(repeatTimer);
    repeatTimer = 0;
  }

  // A held 1, 2 or 3 turns the clock on, slowly at first and then faster
  // (never faster than a child lets go); nothing else repeats when held.
  function repeat(code, n) {
    var waits = RepeatWaits[code];
    repeatTimer = setTimeout(function () {
      repeatTimer = 0;
      if (!offer || !offer.turning || !has(code.slice(-1))) return;
      press(code);
      repeat(code, n + 1);
    }, waits[Math.min(n, waits.length - 1)]);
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
      if (asking || !settled() || b.classList.contains('later')) return;
      b.classList.add('down');
      stopRepeat();
      if (k.ask) { askToLeave(); return; }
      press(k.code);
      if (offer && offer.turning && RepeatWaits[k.code] && has(k.code.slice(-1))) repeat(k.code, 0);
    });
    ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (name) {
      b.addEventListener(name, function () { b.classList.remove('down'); stopRepeat(); });
    });
    return b;
  }

  function overlaps(a, b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
  }

  // A field's Enter stands in its place, dimmed, until it acts.
  function showActive() {
    if (enterButton) enterButton.classList.toggle('later', mode === 'offered' && !has('\r'));
  }

  function render() {
    stopRepeat();
    var placed = layout();
    // Where each key was, by its code (and name): [left, top, width, height].
    var old = {}, oldBoxes = [];
    [].forEach.call(padBox.children, function (b) {
      var box = [parseFloat(b.style.left), parseFloat(b.style.top), parseFloat(b.style.width), parseFloat(b.style.height)];
      old[b.dataset.code + (b.dataset.name || '')] = box.join();
      oldBoxes.push(box);
    });
    padBox.textContent = '';
    padBox.hidden = mode === 'hidden';
    enterButton = null;
    var moved = false;
    placed.forEach(function (p) {
      var b = p.key.element || keyButton(p.key);
      if (!p.key.element) padBox.appendChild(b);
      if (p.key === Enter) enterButton = b;
      b.style.left = p.x + 'px';
      b.style.top = p.y + 'px';
      b.style.width = p.w + 'px';
      b.style.height = p.h + 'px';
      if (!p.key.element) {
        // A key moved, or a new one where another was: a tap meant for that one must not press it.
        var was = old[p.key.code + (p.key.name || '')];
        if (was !== undefined) {
          if (was !== [p.x, p.y, p.w, p.h].join()) moved = true;
        } else if (oldBoxes.some(function (o) { return overlaps(o, [p.x, p.y, p.w, p.h]); })) {
          moved = true;
        }
      }
      // The label as large as the button takes it (about 20 px on the least key).
      var length = p.key.label.length;
      b.style.whiteSpace = '';
      b.style.fontSize = (p.key.font || Math.floor(Math.min(p.h * 0.45, p.w * 1.6 / Math.max(1.5, length + 0.5),
                                                         p.key.element ? RenameFont + 4 : 40))) + 'px';
    });
    // Keys that stay where they were take the next press at once; a pad laid
    // out anew waits a moment, so that a second tap meant for the last key
    // does not land on what came in its place.
    if (moved) laidOutAt = performance.now();
    showActive();
  }

  // Nothing is laid out before the program's first frame (the picture is
  // black and the tools hidden until then): the first frame lays out all at
  // once, so that the page's own work does not hold up the program's start.
  // Nor once the closing screen shows (a phone turned there brings no keys back).
  var started = false;
  function update(force) {
    if (!started || !closing.hidden) return;
    var o = offer && mode === 'offered' ? offer.chars.replace('\r', '') + (offer.field || has('\r')) + offer.pgUp +
      offer.goOn : '';
    var s = mode + '|' + o + '|' + renameShown() + '|' + innerWidth + 'x' + innerHeight;
    if (!force && s === shownSignature) { showActive(); return; }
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
  // A topic's line on the contents page chooses it; at a page end where
  // nothing moves and no clock turns, a tap goes on; anywhere else a tap
  // does nothing (it would skip what the child is watching).
  canvas.addEventListener('pointerdown', function (e) {
    if (!offer || asking) return;
    e.preventDefault();
    var r = canvas.getBoundingClientRect();
    var row = Math.floor((e.clientY - r.top) * 200 / r.height);
    for (var i = 0; i < offer.taps.length; i++) {
      var t = offer.taps[i];
      if (row >= t.top && row <= t.bottom && keys[t.key]) { press(keys[t.key].code); return; }
    }
    if (offer.still) press(GoOn.code);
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

  // --- the grown-ups' corner: full screen, the keys' switch, the recording ---------
  function nextMode() { return mode === 'offered' ? 'whole' : (mode === 'whole' && !touch ? 'hidden' : 'offered'); }
  function labelSwitch() {
    var next = nextMode();
    switchButton.textContent = next === 'whole' ? 'מקלדת: להציג את כל המקשים' :
      next === 'hidden' ? 'מקלדת: להסתיר' : (mode === 'hidden' ? 'מקלדת: להציג' : 'מקלדת: רק המקשים שפועלים');
  }
  function openTools(open) {
    labelSwitch();
    toolBox.hidden = !open;
    if (open) stopRepeat();
  }
  onClick(corner, function () { corner.blur(); openTools(true); });
  onClick(toolsClose, function () { openTools(false); });
  toolBox.addEventListener('pointerdown', function (e) { if (e.target === toolBox) openTools(false); });
  onClick(fullButton, function () { fullButton.blur(); openTools(false); toggleFullScreen(); });
  onClick(switchButton, function () {
    switchButton.blur();
    mode = nextMode();
    switchButton.setAttribute('aria-pressed', mode === 'whole' ? 'true' : 'false');
    openTools(false);
    update();
  });
  document.getElementById('record').addEventListener('click', function () { openTools(false); });

  // The name written again: the program starts afresh at the greeting.
  onClick(renameButton, function () {
    if (Module.ctWeb && Module.ctWeb.state().page === 0) location.reload();
  });

  // A held key or a long tap on the picture brings no menu of the browser's (it would end the repeat).
  // (A mouse's right button on the picture keeps its menu.)
  [padBox, corner, canvas].forEach(function (e) {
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
    if (!o.turning) stopRepeat();
    update();
  };

  return {
    // The program's first frame is on the canvas: the corner and, on a touch screen, the pad.
    firstFrame: function () {
      if (!closing.hidden) return;
      started = true;
      if (touch && mode === 'hidden') mode = 'offered';
      update(true);
    },
    close: function () {
      closeQuestion();
      stopRepeat();
      toolBox.hidden = true;
      corner.hidden = renameButton.hidden = turnSign.hidden = true;
    },
    state: function () {
      return { mode: mode, offer: offer, asking: !!asking, repeating: !!repeatTimer, settled: settled() };
    }
  };
})();
