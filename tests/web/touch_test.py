"""The web edition on touch screens, in headless Chromium with touch
emulated at the sizes of phones and tablets (and a laptop without touch):
where the picture and the buttons go, the key pad that offers what the page
takes, taps on the picture, the question before a tapped Esc, a held key that
repeats, and the whole tutorial played by touch alone, whose screens must be
the replay host's.

Run by CTest (label web): python3 touch_test.py BUILD_DIR [test names]."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import journeys  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
SITE = os.path.join(BUILD, 'web')
REPLAY = os.path.join(BUILD, 'clock-tutorial-replay')

# width, height, touch: phones and tablets upright and sideways, and a laptop
SIZES = [(360, 640, True), (390, 844, True), (412, 915, True), (844, 390, True), (915, 412, True),
         (768, 1024, True), (1024, 768, True), (820, 1180, True), (1180, 820, True), (1366, 768, False)]

# The screens measured at each size: the keys the pad offers there (by
# browser code; "goon" the go-on key), the keyboard's keys that lead on, and
# what shows the next screen is there.
DIGITS = ['Digit%d' % d for d in range(10)]
SCREENS = [
    ('name', ['Key' + c for c in 'ERTYUIOPASDFGHJKLZXCVBNM'] + ['Semicolon', 'Comma', 'Period', 'Enter'],
     ['KeyS', 'Enter'], 'Module.ctWeb.state().reads === 2'),
    ('page end', ['Digit1', 'Digit2', 'Digit3', 'goon', 'PageUp', 'Escape'], ['Enter'],
     'Module.ctWeb.state().page === 1'),
    ('contents', ['Digit%d' % d for d in range(1, 9)], ['Digit5'], 'Module.ctWeb.state().page === 14'),
    ('question', DIGITS + ['Comma', 'KeyV', 'Space', 'Enter'], [], 'true'),
]

# The picture and every visible button, in CSS pixels.
BOXES = """(() => {
  const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
  const buttons = [...document.querySelectorAll('#pad .key, #grownups, #rename, #turn')]
    .filter(b => b.getClientRects().length > 0)
    .map(b => box(b).concat([b.dataset.name || b.dataset.code || b.id, parseFloat(getComputedStyle(b).fontSize)]));
  return { canvas: box(document.getElementById('screen')), buttons: buttons, width: innerWidth, height: innerHeight };
})()"""

# The touch road through the whole tutorial (the end-to-end test's pupil, as
# bench/full_run_realtime.txt walks it by keys), in the pad's terms: "tap"
# keys by their browser codes (each when the program waits for a key),
# "goon" the large go-on key at a key wait, "cut" the go-on key during a
# praise, "topic N" a tap on the contents page's line N, "anim N" the go-on
# key while page N animates.
ROAD = """
shot greeting
tap KeyS KeyI Enter
tap Digit1 Digit2 Digit3
goon
shot contents
topic 1
anim 2
tap Digit2 Digit2
goon
shot page4
tap Digit1
goon
goon
anim 6
goon
shot page8
tap Digit1 Digit1 Digit1 Digit1 Digit1 Digit1 Digit1 Enter
cut
goon
tap Digit1 Digit9 Enter Digit0 Enter
cut
goon
tap Digit1 Digit1 Digit1 Digit1 Digit1 Digit1 Digit1 Digit1 Digit1 Enter
cut
goon
shot page11
tap Digit1 Digit1 Enter Digit5 Digit0 Enter
cut
goon
tap Digit1 Digit1 Digit1 Digit2 Digit2 Digit2 Digit2 Digit2 Enter
cut
tap Digit1 Digit1
tap Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2
tap Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2
tap Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2
tap Enter
cut
tap Digit1 Digit1 Digit3 Digit3 Enter
cut
shot page12-end
goon
goon
tap Digit3
cut
tap Digit3
cut
goon
shot page15
tap Digit6 Enter Digit3 Digit0 Enter
cut
tap Comma
goon
tap KeyN
tap Comma
goon
shot page15-end
goon
goon
tap Digit3
cut
tap Comma
goon
goon
goon
shot page17
tap Digit1
tap Digit3
tap Digit9 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Digit2 Enter
tap Digit8
shot page17-end
goon
goon
goon
goon
tap Digit5 Enter
tap Digit1 Digit1
tap Digit2 Digit5 Enter
shot page21-end
goon
tap Digit2
cut
tap Digit1 Enter Digit6 Enter Digit9 Digit3 Enter
cut
shot page22-end
goon
shot page23
goon
"""

REPLAY_KEY = {'Enter': '<Enter>', 'Space': '<Space>', 'Comma': ',', 'Escape': '<Esc>', 'PageUp': '<PgUp>'}


def replay_token(code):
    if code in REPLAY_KEY:
        return REPLAY_KEY[code]
    return code[-1].lower()  # KeyS -> s, Digit2 -> 2


def road_steps(road):
    for line in road.strip().splitlines():
        words = line.split()
        if words[0] == 'tap':
            for code in words[1:]:
                yield 'tap', code
        else:
            yield words[0], (words[1] if len(words) > 1 else None)


def replay_script(road):
    """The road as the replay host's script: each key a moment after the one before it was read."""
    out = []
    for kind, value in road_steps(road):
        if kind == 'shot':
            out.append('shot %s.bin' % value)
        elif kind == 'tap':
            out.append('wait 300\nkeys %s' % replay_token(value))
        elif kind == 'topic':
            out.append('wait 300\nkeys %s' % value)
        elif kind == 'goon':
            out.append('wait 300\nkeys <Enter>')
        elif kind in ('cut', 'anim'):
            # as the road by keys: the praise (or the animation) well under way
            out.append('wait 800\nkeys <Enter>')
    return '\n'.join(out) + '\n'


def differences(a, b):
    diff = [i for i in range(len(a)) if a[i] != b[i]]
    if not diff:
        return ''
    return '%d pixels differ, the first at x=%d y=%d' % (len(diff), diff[0] % 320, diff[0] // 320)


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def gap(a, b):
    """The distance between two boxes that do not overlap (the larger of the two axes' gaps)."""
    dx = max(b[0] - (a[0] + a[2]), a[0] - (b[0] + b[2]))
    dy = max(b[1] - (a[1] + a[3]), a[1] - (b[1] + b[3]))
    return max(dx, dy)


class TouchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = cdp.Server(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = cdp.Browser()

    def tearDown(self):
        self.browser.close()

    def open(self, width=390, height=844, touch=True, seed=7, before='', reuse=False):
        """Opens the site in a new tab (or in the one just opened, reuse) at a size, with touch or without."""
        b = self.browser
        if not reuse:
            b.open_page('Date.now = () => %d;' % seed + before)
        b.send('Emulation.setDeviceMetricsOverride', {'width': width, 'height': height, 'deviceScaleFactor': 1,
                                                      'mobile': touch})
        if touch:
            b.send('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        b.goto(self.server.url)
        b.wait_for(journeys.WAITING, 30, 'the greeting page')
        if touch:
            b.wait_for("ctPad.state().offer !== null", 10, 'the first offer')
            if b.eval("ctPad.state().mode") == 'hidden':
                self.touch_at(2, 2)  # the first touch shows the pad
            b.wait_for("ctPad.state().mode === 'offered' && !document.getElementById('pad').hidden", 10, 'the pad')

    def touch_at(self, x, y, end=True):
        point = {'x': x, 'y': y, 'id': 1}
        self.browser.send('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [point]})
        if end:
            self.browser.send('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def centre(self, selector):
        box = self.browser.eval("(() => { const e = document.querySelector(\"%s\");"
                                " if (!e) return null; const r = e.getBoundingClientRect();"
                                " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)
        self.assertIsNotNone(box, 'no button ' + selector)
        return box

    def key_selector(self, code):
        if code == 'goon':
            return "#pad .key[data-name=goon]"
        if code == 'Enter':
            return "#pad .key[data-code=Enter]:not([data-name=goon])"
        return "#pad .key[data-code=%s]" % code

    def tap_key(self, code):
        # A pad laid out anew takes no press for a moment (a second tap meant for the last key).
        self.browser.wait_for("ctPad.state().settled", 10, 'the keys settled')
        x, y = self.centre(self.key_selector(code))
        self.touch_at(x, y)

    def tap_picture(self, row):
        """A tap on the picture at the middle of its row (of 200)."""
        left, top, width, height = self.browser.eval(BOXES)['canvas']
        self.touch_at(left + width / 2, top + (row + 0.5) * height / 200)

    def offered(self, condition):
        return "ctPad.state().offer && (%s)" % condition

    def wait_waiting_offer(self, what):
        self.browser.wait_for(journeys.WAITING + ' && ' + self.offered('true'), 30, what)

    def state(self):
        return self.browser.eval('Module.ctWeb.state()')

    # --- where everything goes ---------------------------------------------------------
    def test_the_picture_and_the_buttons_at_phone_tablet_and_laptop_sizes(self):
        b = self.browser
        figures = []
        for width, height, touch in SIZES:
            with self.subTest(size='%dx%d' % (width, height)):
                self.open(width, height, touch)
                upright = width < height
                # The picture alone: as large as the screen takes a 4:3 picture.
                alone = min(width, height * 4 / 3)
                smallest = {}
                for where, offered, key, then in SCREENS:
                    boxes = b.eval(BOXES)
                    c = boxes['canvas']
                    self.assertAlmostEqual(c[2] / c[3], 4 / 3, delta=0.01, msg=where)
                    self.assertGreaterEqual(c[0], 0)
                    self.assertGreaterEqual(c[1], 0)
                    self.assertLessEqual(c[0] + c[2], width + 0.5)
                    self.assertLessEqual(c[1] + c[3], height + 0.5)
                    # The pad never takes more than half the picture's width.
                    self.assertGreaterEqual(c[2], alone / 2 - 0.5, where)
                    buttons = boxes['buttons']
                    self.assertTrue(buttons, where)
                    for i, k in enumerate(buttons):
                        self.assertFalse(overlap(k, c), '%s: %s covers the picture' % (where, k[4]))
                        self.assertGreaterEqual(k[0], 0, k[4])
                        self.assertLessEqual(k[0] + k[2], width + 0.5, k[4])
                        self.assertLessEqual(k[1] + k[3], height + 0.5, k[4])
                        for other in buttons[i + 1:]:
                            self.assertGreaterEqual(gap(k, other), 8 - 0.5, '%s: %s and %s' % (where, k[4], other[4]))
                    keys = [k for k in buttons if k[4] not in ('grownups', 'rename', 'turn')]
                    named = {k[4]: k for k in buttons}
                    # The grown-ups' corner, apart from the keys, its label readable.
                    self.assertIn('grownups', named, where)
                    self.assertGreaterEqual(named['grownups'][5], 14, where)
                    # Text under 12 px on an upright phone that would show it larger sideways: the sign.
                    line = c[3] * 7 / 200
                    self.assertEqual('turn' in named, touch and upright and line < 12 and width * 7 / 200 > line + 1,
                                     '%s: a line of text %.1f px' % (where, line))
                    if touch:
                        # Only the keys that act here (a field's Enter stands dimmed until it does), each large
                        # enough for a finger; the letters in the keyboard's three rows, each row whole.
                        names = b.eval("[...document.querySelectorAll('#pad .key:not(.later)')]"
                                       ".map(k => k.dataset.name || k.dataset.code)")
                        self.assertEqual(sorted(names), sorted(offered), where)
                        least = (27, 44) if where == 'name' and upright else (48, 48)
                        self.assertGreaterEqual(min(k[2] for k in keys), least[0] - 0.5, where)
                        self.assertGreaterEqual(min(k[3] for k in keys), least[1] - 0.5, where)
                        self.assertGreaterEqual(min(k[5] for k in keys), 20 if not upright else 18, where)
                        if where == 'name':
                            self.assertIn('rename', named)
                            for row in ('ERTYUIOP', 'ASDFGHJKL', 'ZXCVBNM'):
                                tops = {named['Key' + ch][1] for ch in row}
                                self.assertEqual(len(tops), 1, 'the row %s on one line' % row)
                            self.assertLess(c[1], named['KeyE'][1], 'the picture above the letters')
                        if where == 'page end':
                            smallest['go on'] = named['goon'][:4]
                    keys = keys or [named['grownups']]  # a laptop: no keys, the corner
                    smallest[where] = (min(k[2] for k in keys), min(k[3] for k in keys), c[2], c[3], line,
                                       min(k[5] for k in keys))
                    for code in key:
                        b.key(code)
                    b.wait_for(journeys.WAITING + ' && ' + then, 10, 'the screen after ' + where)
                figures.append((width, height, touch, smallest))
        for width, height, touch, smallest in figures:
            print('%dx%d%s: %s' % (width, height, ' touch' if touch else '',
                                   '; '.join('%s: picture %.0fx%.0f (text %.1f px), smallest key %.0fx%.0f, label %.0f px' %
                                             (w, s[2], s[3], s[4], s[0], s[1], s[5])
                                             for w, s in smallest.items() if w != 'go on')))

    def test_a_phones_notch_and_home_strip_stay_free(self):
        b = self.browser
        # The safe areas of a phone with a notch, upright and sideways.
        for width, height, insets in ((390, 844, {'top': 47, 'bottom': 34, 'left': 0, 'right': 0}),
                                      (844, 390, {'top': 0, 'bottom': 21, 'left': 47, 'right': 47})):
            with self.subTest(size='%dx%d' % (width, height)):
                b.open_page('Date.now = () => 7;')
                b.send('Emulation.setSafeAreaInsetsOverride', {'insets': insets})
                self.open(width, height, True, reuse=True)
                boxes = b.eval(BOXES)
                for k in [boxes['canvas'] + ['picture']] + boxes['buttons']:
                    self.assertGreaterEqual(k[0], insets['left'] - 0.5, k[4])
                    self.assertGreaterEqual(k[1], insets['top'] - 0.5, k[4])
                    self.assertLessEqual(k[0] + k[2], width - insets['right'] + 0.5, k[4])
                    self.assertLessEqual(k[1] + k[3], height - insets['bottom'] + 0.5, k[4])
                    if k[4] != 'picture':
                        self.assertFalse(overlap(k, boxes['canvas']), k[4])

    def road_step(self, kind, value, shots):
        b = self.browser
        read = "Module.ctWeb.state().reads > %d || document.body.dataset.ended !== undefined"
        if kind == 'shot':
            self.wait_waiting_offer('a key wait')
            shots[value + '.bin'] = b.canvas_indices()
        elif kind == 'tap':
            self.wait_waiting_offer('a key wait')
            b.wait_for("!!document.querySelector(\"%s\")" % self.key_selector(value), 10, 'the key')
            before = self.state()['reads']
            self.tap_key(value)
            b.wait_for(read % before, 30, 'the key read')
        elif kind == 'topic':
            self.wait_waiting_offer('the contents page')
            self.assertEqual(self.state()['page'], 1)
            before = self.state()['reads']
            self.tap_picture(60 + 10 * (int(value) - 1) + 4)
            b.wait_for(read % before, 30, 'the topic read')
        else:  # goon, cut, anim
            if kind == 'anim':
                b.wait_for("Module.ctWeb.state().page === %s" % value, 30, 'the page')
            elif kind == 'goon':
                self.wait_waiting_offer('a key wait')
            b.wait_for(self.offered("ctPad.state().offer.goOn") + " && !!document.querySelector('[data-name=goon]')",
                       30, 'the go-on key')
            b.wait_for("ctPad.state().settled", 10, 'the keys settled')
            before = self.state()['reads']
            self.goon_places.add(tuple(b.eval("(r => [r.left, r.top, r.width, r.height])"
                                              "(document.querySelector('[data-name=goon]').getBoundingClientRect())")))
            x, y = self.centre('[data-name=goon]')
            self.touch_at(x, y)
            b.wait_for(read % before, 30, 'the go-on key read')

    # --- the whole tutorial by touch ---------------------------------------------------
    def test_the_whole_tutorial_by_touch_alone_shows_the_replay_hosts_screens(self):
        b = self.browser
        expected, status, _ = journeys.run_replay(REPLAY, BUILD, replay_script(ROAD), 7)
        self.assertEqual(status, 0)
        for width, height in ((390, 844), (844, 390)):
            with self.subTest(size='%dx%d' % (width, height)):
                if width != 390:
                    self.browser.close()
                    self.browser = b = cdp.Browser()
                self.open(width, height, True, seed=7)
                shots = {}
                # "Go on" stands in one place at every page end, pause and praise.
                self.goon_places = set()
                for number, (kind, value) in enumerate(road_steps(ROAD)):
                    try:
                        self.road_step(kind, value, shots)
                    except cdp.BrowserError as e:
                        raise AssertionError('road step %d (%s %s), page %s, offer %s: %s' %
                                             (number, kind, value, self.state()['page'],
                                              b.eval('JSON.stringify(ctPad.state().offer)'), e)) from None
                self.assertEqual(b.wait_for("document.body.dataset.ended", 30, 'the end'), '0')
                self.assertEqual(len(self.goon_places), 1, self.goon_places)
                self.assertEqual(sorted(shots), sorted(expected))
                for name in sorted(expected):
                    self.assertEqual(differences(shots[name], expected[name]), '', name)

    # --- taps on the picture, the Esc question ----------------------------------------
    def test_taps_on_the_picture_and_the_question_before_esc(self):
        b = self.browser
        topics = {1: 2, 2: 6, 3: 10, 4: 12, 5: 14, 6: 17, 7: 18, 8: 20}
        # A browser that cannot go full screen (an iPhone's) shows no button for it.
        no_full = 'delete Element.prototype.requestFullscreen; delete Element.prototype.webkitRequestFullscreen;'
        # An older iPad's: only the prefixed call (here one that counts its calls).
        prefixed = ('delete Element.prototype.requestFullscreen; Element.prototype.webkitRequestFullscreen ='
                    ' function () { window.ctPrefixedCalls = (window.ctPrefixedCalls || 0) + 1; };')
        # The page's audio within reach, so that the test can stop it as iOS does (a call, another app).
        audio_kept = ('(() => { const Real = window.AudioContext || window.webkitAudioContext;'
                      ' function Kept() { const c = new Real(); window.ctAudio = c; return c; }'
                      ' Kept.prototype = Real.prototype; window.AudioContext = window.webkitAudioContext = Kept; })();')
        for topic, page in topics.items():
            with self.subTest(topic=topic):
                self.open(844, 390, True, before={2: no_full, 3: audio_kept, 4: prefixed}.get(topic, ''))
                self.assertEqual(b.eval("document.getElementById('full').hidden"), topic == 2)
                if topic == 4:
                    # The grown-ups' tools open from their corner.
                    self.assertTrue(b.eval("document.getElementById('tools').hidden"))
                    self.touch_at(*self.centre('#grownups'))
                    b.wait_for("!document.getElementById('tools').hidden", 10, 'the tools')
                    self.assertEqual(b.eval("document.getElementById('padswitch').textContent"),
                                     'מקלדת: להציג את כל המקשים')
                    self.assertGreaterEqual(b.eval("parseFloat(getComputedStyle(document.getElementById('full')).fontSize)"), 16)
                    self.touch_at(*self.centre('#full'))
                    b.wait_for('window.ctPrefixedCalls === 1', 10, 'the prefixed full-screen call')
                if topic == 1:
                    # A tap on the picture where the page takes no tap: no key (no beep).
                    self.tap_picture(100)
                self.tap_key('KeyS')
                if topic == 3:
                    # The sound runs on through a silence; stopped by the system, the
                    # next tap wakes it (iOS lets a page resume its audio only in a
                    # touchend or a click).
                    b.wait_for("Module.ctWeb.state().audio === 'running'", 15, 'the sound running')
                    b.eval('ctAudio.suspend()')
                    b.wait_for("Module.ctWeb.state().audio === 'suspended'", 15, 'the sound stopped')
                    self.tap_picture(100)
                    b.wait_for("Module.ctWeb.state().audio === 'running'", 10, 'the sound woken by a tap')
                self.tap_key('Enter')
                b.wait_for(self.offered("ctPad.state().offer.goOn") + ' && ' + journeys.WAITING, 10, 'the page end')
                self.assertEqual(self.state()['reads'], 2, 'the name and its Enter, nothing else')
                if topic == 1:
                    # A tapped Esc asks first; "no" leaves the lesson where it was.
                    self.tap_key('Escape')
                    b.wait_for("!!document.getElementById('ask')", 10, 'the question')
                    self.assertEqual(b.eval("document.querySelector('#ask p').textContent"), 'לצאת מהשיעור?')
                    self.touch_at(*self.centre('#ask-no'))
                    self.assertFalse(b.eval("!!document.getElementById('ask')"))
                    self.assertEqual(self.state()['reads'], 2)
                    self.assertFalse(self.state()['finished'])
                # The greeting's clock still turns at its end: a tap on the picture does nothing there.
                self.tap_picture(100)
                self.assertEqual((self.state()['reads'], self.state()['queued']), (2, 0))
                self.tap_key('goon')
                b.wait_for("Module.ctWeb.state().page === 1 && " + journeys.WAITING, 10, 'the contents page')
                self.tap_picture(60 + 10 * (topic - 1) + 4)
                b.wait_for("Module.ctWeb.state().page === %d" % page, 10, 'page %d' % page)
                if topic in (7, 8):
                    b.wait_for(self.offered("ctPad.state().offer.goOn") + ' && ' + journeys.WAITING, 10, 'its end')
                if topic == 7:
                    # The keyboard's Esc asks nothing: it leaves at once, as it always did.
                    b.key('Escape')
                    self.assertEqual(b.wait_for("document.body.dataset.ended", 10, 'the end'), '0')
                    self.assertFalse(b.eval("!!document.getElementById('ask')"))
                if topic == 8:
                    # A tapped Esc, then "yes", ends the lesson.
                    self.tap_key('Escape')
                    b.wait_for("!!document.getElementById('ask')", 10, 'the question')
                    self.touch_at(*self.centre('#ask-yes'))
                    self.assertEqual(b.wait_for("document.body.dataset.ended", 10, 'the end'), '0')
                    # The closing screen shows the session's summary, with topic 8's row and the print button.
                    summary = b.eval("document.getElementById('summary').textContent")
                    self.assertIn('סיכום השיעור', summary)
                    self.assertIn('נושא 8 (', summary)
                    self.assertFalse(b.eval("document.getElementById('print').hidden"))
                    # The phone turned on the closing screen: no key comes back over it.
                    b.eval("window.ctTurned = false; addEventListener('resize', () => { window.ctTurned = true; })")
                    width, height = b.eval('[innerWidth, innerHeight]')
                    b.send('Emulation.setDeviceMetricsOverride', {'width': height, 'height': width,
                                                                  'deviceScaleFactor': 1, 'mobile': True})
                    b.wait_for('window.ctTurned', 10, 'the page told of the turn')
                    self.assertTrue(b.eval("document.getElementById('pad').hidden"))
                    self.assertFalse(b.eval("document.getElementById('closing').hidden"))
                    # Its two buttons stand apart at the narrow width.
                    again, save, paper = (b.eval("(r => [r.left, r.top, r.width, r.height])(document.getElementById('%s')"
                                                 ".getBoundingClientRect())" % i) for i in ('again', 'record-end', 'print'))
                    for one, other in ((again, save), (again, paper), (save, paper)):
                        self.assertGreaterEqual(gap(one, other), 8, (one, other))

    def hold(self, code, ms):
        """Holds a key down for ms (by the page's own clock), then lets go; the presses it gave, by time."""
        b = self.browser
        b.eval("(() => { if (!window.ctPresses) { const p = Module.ctWeb.press; window.ctPresses = [];"
               " Module.ctWeb.press = c => { ctPresses.push([performance.now(), c]); return p(c); }; }"
               " ctPresses.length = 0; })()")
        b.wait_for("ctPad.state().settled", 10, 'the keys settled')
        x, y = self.centre(self.key_selector(code))
        b.eval("window.ctHeldAt = performance.now()")
        self.touch_at(x, y, end=False)
        b.wait_for("performance.now() - ctHeldAt >= %d" % ms, ms / 1000 + 10, 'the hold')
        b.send('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
        b.wait_for("!ctPad.state().repeating", 10, 'the repeat stopped')
        return b.eval("ctPresses.map(p => p[0] - ctHeldAt)")

    def to_page_8(self):
        b = self.browser
        b.wait_for(self.offered("ctPad.state().offer.goOn") + ' && ' + journeys.WAITING, 10, 'the page end')
        self.tap_key('goon')
        b.wait_for("Module.ctWeb.state().page === 1 && " + journeys.WAITING, 10, 'the contents page')
        self.tap_picture(60 + 10 + 4)  # topic 2: page 6
        for page in (6, 7, 8):
            b.wait_for("Module.ctWeb.state().page === %d" % page, 30, 'page %d' % page)
            if page < 8:
                b.wait_for(self.offered("ctPad.state().offer.goOn") + " && !!document.querySelector('[data-name=goon]')",
                           10, 'the go-on key')
                self.tap_key('goon')
        self.wait_waiting_offer('the clock question')

    def test_a_held_letter_types_once_and_the_name_can_be_written_again(self):
        b = self.browser
        self.open(390, 844, True)
        self.assertEqual(len(self.hold('KeyS', 1500)), 1, 'a held letter repeated')
        b.wait_for("Module.ctWeb.state().reads === 1", 10, 'the letter read')
        # The greeting offers the name written again: the program starts afresh, asking nothing.
        self.assertFalse(b.eval("document.getElementById('rename').hidden"))
        b.eval("window.ctBeforeRename = true")
        self.touch_at(*self.centre('#rename'))
        b.wait_for("window.ctBeforeRename === undefined && " + journeys.WAITING + " && !!ctPad.state().offer",
                   30, 'the greeting again')
        self.assertEqual(self.state()['reads'], 0)
        self.assertEqual(b.eval("!!document.getElementById('ask')"), False)
        self.tap_key('KeyI')
        self.tap_key('Enter')
        b.wait_for(self.offered("ctPad.state().offer.goOn") + ' && ' + journeys.WAITING, 10, 'the page end')
        self.assertFalse(b.eval("document.getElementById('rename').hidden"), 'the greeting is not left yet')
        self.tap_key('goon')
        b.wait_for("Module.ctWeb.state().page === 1 && " + journeys.WAITING, 10, 'the contents page')
        self.assertTrue(b.eval("document.getElementById('rename').hidden"), 'the name fixed on another page')

    def test_a_tap_on_the_picture_goes_on_only_at_a_still_page_end(self):
        b = self.browser
        self.open(844, 390, True)
        self.tap_key('KeyS')
        self.tap_key('Enter')
        b.wait_for(self.offered("ctPad.state().offer.goOn") + ' && ' + journeys.WAITING, 10, 'the page end')
        self.tap_key('goon')
        b.wait_for("Module.ctWeb.state().page === 1 && " + journeys.WAITING, 10, 'the contents page')
        self.tap_picture(60 + 10 + 4)  # topic 2: page 6, the sun moving
        b.wait_for("Module.ctWeb.state().page === 6 && !!ctPad.state().offer && !ctPad.state().offer.still",
                   10, 'the sun moving')
        reads = self.state()['reads']
        self.tap_picture(100)
        self.assertEqual((self.state()['reads'], self.state()['queued']), (reads, 0), 'the tap skipped the sun')
        # The sun and the moon go round until a key: "go on" ends the page.
        self.tap_key('goon')
        b.wait_for("Module.ctWeb.state().page === 7", 10, 'page 7')
        b.wait_for(self.offered("ctPad.state().offer.still") + ' && ' + journeys.WAITING, 30, "page 7's still end")
        self.tap_picture(100)
        b.wait_for("Module.ctWeb.state().page === 8", 10, 'page 8')

    def test_a_held_clock_key_speeds_up_and_stops_within_a_step_of_the_mark(self):
        b = self.browser
        self.open(390, 844, True)
        self.tap_key('KeyS')
        self.tap_key('Enter')
        self.to_page_8()
        before = b.canvas_indices()
        reaction = 250  # a child lets go this long after seeing the hand on its mark
        rows = []
        for code, ms, least in (('Digit2', 5000, 250), ('Digit1', 3000, 400)):
            reads = self.state()['reads']
            times = self.hold(code, ms)
            # Every press the pad made is one the program read.
            b.wait_for("Module.ctWeb.state().reads === %d && %s" % (reads + len(times), journeys.WAITING), 10,
                       'the presses read')
            waits = [t1 - t0 for t0, t1 in zip(times, times[1:])]
            self.assertGreaterEqual(len(waits), 5, code)
            # Slowly at first, then faster, never faster than a child lets go.
            self.assertGreaterEqual(waits[0], 500, code)
            self.assertLess(waits[-1], waits[0] - 100, code)
            self.assertGreaterEqual(min(waits), least - 20, code)
            # Let go on sight of the k-th step: at most the k+1-th has come.
            for k, t in enumerate(times):
                self.assertLessEqual(sum(1 for u in times if u <= t + reaction), k + 2, code)
            rows.append('%s held: %s' % (code, ', '.join('%.1f s %d' % (s, sum(1 for u in times if u <= s * 1000))
                                                          for s in (0.5, 1, 2, 3, 4, 5) if s * 1000 <= ms)))
        self.assertNotEqual(b.canvas_indices(), before, 'the clock did not turn')
        print('presses read against the hold: ' + '; '.join(rows))


if __name__ == '__main__':
    if not (os.path.isdir(SITE) and cdp.chromium_binary()):
        print('the web build (scripts/web) or chromium is missing')
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
