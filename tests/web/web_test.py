"""The web edition in headless Chromium: the built site (scripts/web) from a
server on 127.0.0.1 and the single file from file://, played the same roads
as the replay host; the canvas must hold exactly the replay host's shots.

Run by CTest (label web): python3 web_test.py BUILD_DIR [test names]."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import journeys  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
SITE = os.path.join(BUILD, 'web')
SINGLE = os.path.join(BUILD, 'web-single', 'clock-tutorial.html')
REPLAY = os.path.join(BUILD, 'clock-tutorial-replay')
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def fixed_seed(seed):
    # The program seeds its generator from the time of day, as the replay host's --seed replaces it.
    return 'Date.now = () => %d;' % seed


# Counts the page's pending timers, to see that nothing is left running at the end.
TIMER_WATCH = """(() => {
  const pending = new Set();
  const set = window.setTimeout, clear = window.clearTimeout, every = window.setInterval;
  window.setTimeout = function (f, ms, ...rest) {
    const id = set.call(window, function () { pending.delete(id); if (typeof f === 'function') f.apply(this, arguments); }, ms, ...rest);
    pending.add(id);
    return id;
  };
  window.clearTimeout = function (id) { pending.delete(id); return clear.call(window, id); };
  window.setInterval = function (...args) { const id = every.apply(window, args); pending.add('every' + id); return id; };
  window.ctPendingTimers = () => pending.size;
})();"""

# A browser that refuses to make sound.
NO_AUDIO = """window.AudioContext = window.webkitAudioContext = function () {
  throw new DOMException('audio refused', 'NotAllowedError'); };"""


def differences(a, b):
    diff = [i for i in range(len(a)) if a[i] != b[i]]
    if not diff:
        return ''
    first = diff[0]
    return '%d pixels differ, the first at x=%d y=%d (page %s, replay %s)' % (
        len(diff), first % 320, first // 320, a[first], b[first])


class WebTest(unittest.TestCase):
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

    def open(self, url, before_load=''):
        self.browser.open_page(before_load)
        self.browser.goto(url)

    def assertSameAsReplay(self, script, seed, url, before_load='', **play):
        expected, _, trace = journeys.run_replay(REPLAY, BUILD, script, seed)
        self.open(url, fixed_seed(seed) + before_load)
        shots = journeys.play(self.browser, script, **play)
        self.assertEqual(sorted(shots), sorted(expected))
        for name in sorted(expected):
            self.assertEqual(differences(shots[name], expected[name]), '', name)
        self.assertEqual(self.page_errors(), [])
        return trace

    def page_errors(self):
        self.browser.pump(0.0)
        return [e['params']['exceptionDetails'].get('text') for e in self.browser.events
                if e.get('method') == 'Runtime.exceptionThrown']

    def state(self):
        return self.browser.eval('Module.ctWeb.state()')

    def ended(self, timeout=30):
        return self.browser.wait_for("document.body.dataset.ended !== undefined && document.body.dataset.ended",
                                     timeout, 'the closing screen')

    # --- the same screens as the replay host ------------------------------
    def test_sky_and_clock_pages_match_the_replay_host(self):
        # Esc on page 8 ends the program: the closing screen, and no timer left.
        self.assertSameAsReplay(journeys.SKY_AND_CLOCK, 7, self.server.url, TIMER_WATCH)
        self.assertEqual(self.ended(), '0')
        self.assertEqual(self.browser.eval("document.getElementById('closing').hidden"), False)
        self.assertEqual(self.browser.eval("document.getElementById('screen').hidden"), True)
        self.assertEqual(self.browser.eval('window.ctPendingTimers()'), 0)
        self.assertEqual(self.page_errors(), [])

    def test_the_hint_line_and_the_summary_match_the_replay_host(self):
        # Hints on (the default of both) and off (?hints=0, --no-hints): the same
        # pixels; the closing screen then shows the rows of the replay host's summary.
        road = journeys.HINT_ON_PAGE_16
        for query, args in (('', ()), ('?hints=0', ('--no-hints',))):
            with self.subTest(query=query or 'hints on'):
                with tempfile.TemporaryDirectory(prefix='ct-web-summary-') as folder:
                    summary = os.path.join(folder, 'summary.txt')
                    expected, status, _ = journeys.run_replay(REPLAY, BUILD, road, 6, args + ('--summary', summary))
                    with open(summary, encoding='utf-8') as f:
                        rows = [line for line in f.read().split('\n') if line.strip()]
                self.assertEqual(status, 0)
                row = expected['second.bin'][191 * 320:200 * 320]
                self.assertEqual(any(row), query == '', 'the hint row of the second try')
                self.open(self.server.url + query, fixed_seed(6))
                shots = journeys.play(self.browser, road)
                self.assertEqual(differences(shots['second.bin'], expected['second.bin']), '')
                self.assertEqual(self.ended(), '0')
                shown = self.browser.eval(
                    "Array.from(document.querySelectorAll('#summary > *')).map(e => e.textContent)")
                self.assertEqual(shown, rows)
                self.assertIn(('רמז: ' in ' '.join(rows)), (query == '',))
                # The pupil's saved recording, played by the replay host as its head says
                # (seed, hints), gives the same summary.
                recording = self.browser.eval('ctLoader.recorded()')
                with tempfile.TemporaryDirectory(prefix='ct-web-recording-') as folder:
                    path = os.path.join(folder, 'session.txt')
                    with open(path, 'w', encoding='utf-8') as f:
                        f.write(recording)
                    played = subprocess.run([REPLAY, '--dir', BUILD, '--script', path, '--summary', '-'],
                                            capture_output=True, timeout=60)
                self.assertEqual(played.returncode, 0, played.stderr)
                self.assertEqual([line for line in played.stdout.decode('utf-8').split('\n') if line.strip()], rows)
                self.assertEqual(self.browser.eval("document.getElementById('print').hidden"), False)
                self.assertEqual(self.page_errors(), [])
                self.browser.close()
                self.browser = cdp.Browser()

    def test_the_whole_tutorial_in_real_time_reaches_the_end(self):
        # Every page once, the praise cut short by a key: the benchmarks' road of the window host.
        with open(os.path.join(SOURCE, 'bench', 'full_run_realtime.txt'), encoding='utf-8') as f:
            script = f.read()
        _, status, _ = journeys.run_replay(REPLAY, BUILD, script, 7)
        self.assertEqual(status, 0)
        self.open(self.server.url, fixed_seed(7))
        self.browser.wait_for(journeys.WAITING, 30, 'the greeting page')
        journeys.play_in_real_time(self.browser, script)
        self.assertEqual(self.ended(), '0')
        self.assertEqual(self.page_errors(), [])

    def test_sun_and_moon_mid_pass_match_the_replay_host(self):
        # The browser's virtual time (timers and clock under the test's control) lets the
        # animation be caught at the same millisecond as the replay host's virtual time.
        b = self.browser
        self.open(self.server.url, fixed_seed(7))
        journeys.play(b, journeys.START)
        b.wait_for(journeys.WAITING, 30, 'the contents page')
        b.send('Emulation.setVirtualTimePolicy', {'policy': 'pause'})
        # The key given to the program at once (as the key pad gives it): a key sent as
        # browser input while virtual time is paused sometimes holds the program's first
        # timer back by 40 ms of virtual time, which is the browser's doing, not the page's.
        b.eval("Module.ctWeb.press('Digit2')")
        elapsed = 0
        for at in (805, 2905):  # the sun's pass, then the moon's
            script = journeys.START + 'wait 500\nkeys 2\nwait %d\nshot mid.bin\nkeys <Enter>\n' % at
            expected, _, _ = journeys.run_replay(REPLAY, BUILD, script, 7)
            b.events.clear()
            b.send('Emulation.setVirtualTimePolicy', {'policy': 'advance', 'budget': at - elapsed})
            elapsed = at
            deadline = time.monotonic() + 60
            while not any(e.get('method') == 'Emulation.virtualTimeBudgetExpired' for e in b.events):
                self.assertLess(time.monotonic(), deadline, 'virtual time does not pass')
                b.pump(0.05)
            self.assertEqual(differences(b.canvas_indices(), expected['mid.bin']), '', 'at %d ms' % at)
        self.assertEqual(self.page_errors(), [])

    def test_hidden_tab_during_the_sun_pass_comes_back(self):
        b = self.browser

        def hide_and_show():
            # The sun on its way, then the tab frozen (hidden) for a while, then shown.
            first = b.canvas_indices()
            deadline = time.monotonic() + 10
            while b.canvas_indices() == first:
                self.assertLess(time.monotonic(), deadline, 'the sun does not move')
            b.send('Page.setWebLifecycleState', {'state': 'frozen'})
            self.assertEqual(b.eval('document.visibilityState'), 'hidden')
            frozen = b.canvas_indices()
            hidden_until = time.monotonic() + 1.5
            while time.monotonic() < hidden_until:
                b.pump(0.1)
            self.assertEqual(b.canvas_indices(), frozen, 'a frozen tab drew')
            b.send('Page.setWebLifecycleState', {'state': 'active'})
            b.send('Page.bringToFront')
            deadline = time.monotonic() + 10
            while b.canvas_indices() == frozen:
                self.assertLess(time.monotonic(), deadline, 'the sun does not move again')

        self.assertSameAsReplay(journeys.SKY_AND_CLOCK, 7, self.server.url, hooks={'sky': hide_and_show})

    def test_a_held_key_during_the_sun_pass_leaves_the_program_working(self):
        b = self.browser

        def storm():
            # Enter held down: a key every few milliseconds, far more than the buffer holds.
            for _ in range(300):
                b.send('Input.dispatchKeyEvent', {'type': 'keyDown', 'code': 'Enter', 'key': 'Enter',
                                                  'autoRepeat': True, 'windowsVirtualKeyCode': 13})
            b.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'code': 'Enter', 'key': 'Enter',
                                              'windowsVirtualKeyCode': 13})

        script = journeys.START + 'wait 500\nkeys 2\nwait 800\n# hook storm\n'
        self.assertSameAsReplay(script, 7, self.server.url, hooks={'storm': storm})
        # The program takes what its buffer holds and goes on; it waits for a key or has ended rightly.
        b.wait_for("Module.ctWeb.state().waitingForKey || document.body.dataset.ended === '0'", 60,
                   'the program after the storm')
        self.assertLess(self.state()['reads'], 300)
        self.assertEqual(self.page_errors(), [])

    def test_a_page_without_sound_goes_on(self):
        script = journeys.START + 'wait 500\nkeys x\nwait 500\nshot contents-refused.bin\n'
        trace = self.assertSameAsReplay(script, 7, self.server.url, NO_AUDIO)
        self.assertIn(' sound 400', trace)  # the refused letter beeps
        self.assertEqual(self.state()['audio'], 'refused')

    def test_a_beep_after_a_silence_sounds_at_once(self):
        # The audio keeps running in the silence, so the refused key's beep
        # after two seconds of it needs no resume: its tone is on within 20 ms of the key.
        b = self.browser
        self.open(self.server.url, fixed_seed(7) + journeys.BEEP_WATCH)
        journeys.play(b, journeys.START)
        b.wait_for(journeys.WAITING, 30, 'the contents page')
        silence_until = time.monotonic() + 2
        while time.monotonic() < silence_until:
            b.pump(0.1)
        self.assertEqual(self.state()['audio'], 'running')
        b.key('KeyX', 'x', 'x')
        late = b.wait_for('ctBeepLate()', 10, 'the beep')
        self.assertLess(late, 20)
        self.assertEqual(self.state()['audio'], 'running')

    def test_the_touch_key_pad_alone_types_a_name_answers_and_reaches_the_end(self):
        b = self.browser
        b.open_page(fixed_seed(7))
        b.send('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        b.goto(self.server.url)
        b.wait_for(journeys.WAITING, 30, 'the greeting page')

        def touch(x, y):
            point = {'x': x, 'y': y, 'id': 1}
            b.send('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [point]})
            b.send('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

        def centre(selector):
            box = b.eval("(() => { const r = document.querySelector('%s').getBoundingClientRect();"
                         " return [r.x + r.width / 2, r.y + r.height / 2, r.width, r.height]; })()" % selector)
            return box

        # A touch screen shows the pad (at once, or at the first touch of the picture).
        if b.eval("document.getElementById('pad').hidden"):
            x, y, _, _ = centre('#screen')
            touch(x, y)
        b.wait_for("!document.getElementById('pad').hidden", 10, 'the key pad')
        # The switch shows the whole pad instead of the keys that act now.
        b.eval("document.getElementById('padswitch').click()")
        b.wait_for("ctPad.state().mode === 'whole'", 10, 'the whole pad')
        # The Hebrew letters are in a Hebrew keyboard's places, and large enough for a finger.
        self.assertEqual(b.eval("document.querySelector('[data-code=KeyS]').textContent"), 'ד')
        self.assertEqual(b.eval("document.querySelector('[data-code=Comma]').textContent"), 'ת,')
        self.assertEqual(b.eval("document.querySelectorAll('#pad .key').length"), 10 + 27 + 4)
        _, _, w, h = centre('[data-code=KeyS]')
        self.assertGreaterEqual(min(w, h), 40)
        # The picture keeps its 4:3 shape above the pad.
        _, _, cw, ch = centre('#screen')
        self.assertAlmostEqual(cw / ch, 4 / 3, delta=0.02)

        def press(code, shift):
            self.assertFalse(shift)
            # A pad laid out anew takes no press for a moment.
            b.wait_for('ctPad.state().settled', 10, 'the keys settled')
            x, y, _, _ = centre('[data-code=%s]' % code)
            touch(x, y)

        # The name, the contents page, the last pages' answers and the end, all by touch.
        expected, _, _ = journeys.run_replay(REPLAY, BUILD, journeys.LAST_PAGES, 7)
        shots = journeys.play(b, journeys.LAST_PAGES, press=press)
        self.assertEqual(sorted(shots), sorted(expected))
        for name in sorted(expected):
            self.assertEqual(differences(shots[name], expected[name]), '', name)
        self.assertEqual(self.ended(), '0')
        self.assertEqual(self.page_errors(), [])

    def test_once_opened_the_site_starts_again_offline(self):
        b = self.browser
        server = cdp.Server(SITE)
        self.addCleanup(server.close)
        self.open(server.url, fixed_seed(7))
        b.wait_for(journeys.WAITING, 30, 'the greeting page')
        b.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", 30, 'the offline copy')
        # Every file the worker lists, and the page once more under the folder's address.
        with open(os.path.join(SITE, 'sw.js'), encoding='utf-8') as f:
            listed = len(json.loads(re.search(r'^var Files = (\[.*\]);', f.read(), re.M).group(1)))
        b.wait_for("(async () => { const names = (await caches.keys()).filter(n => n !== 'clock-tutorial-lesson-text');"
                   " if (names.length !== 1) return false; const c = await caches.open(names[0]);"
                   " return (await c.keys()).length === %d; })()" % (listed + 1), 30, 'every file in the offline copy')
        greeting = b.canvas_indices()
        b.send('Network.enable')
        b.send('Network.emulateNetworkConditions', {'offline': True, 'latency': 0, 'downloadThroughput': -1,
                                                     'uploadThroughput': -1})
        server.close()  # no server either
        b.send('Page.reload')
        b.wait_for("document.readyState === 'complete' && " + journeys.WAITING, 30, 'the greeting page offline')
        self.assertEqual(differences(b.canvas_indices(), greeting), '')
        self.assertEqual(self.page_errors(), [])
        # The manifest that installs it, with the project's icon.
        manifest = b.eval("fetch('manifest.webmanifest').then(r => r.json())", await_promise=True)
        self.assertEqual(manifest['lang'], 'he')
        self.assertTrue(any(i['sizes'] == '256x256' for i in manifest['icons']))
        # The launchers' sizes, one icon they may cut to their shape, and a name that is not the system clock's.
        self.assertEqual({'192x192', '512x512'} - {i['sizes'] for i in manifest['icons']}, set())
        self.assertTrue(any(i.get('purpose') == 'maskable' for i in manifest['icons']))
        self.assertNotEqual(manifest['short_name'], 'שעון')

    def test_waiting_for_a_key_the_page_runs_nothing(self):
        b = self.browser
        self.open(self.server.url, fixed_seed(7) + TIMER_WATCH)
        journeys.play(b, journeys.START + 'wait 500\nkeys x\n')  # a refused key: a beep
        b.wait_for(journeys.WAITING, 30, 'the contents page')
        b.wait_for('window.ctPendingTimers() === 0', 10, 'no timer left')
        self.assertTrue(self.state()['waitingForKey'])
        self.assertEqual(self.state()['audio'], 'running')  # silent, ready for the next beep

    def test_alt_enter_switches_full_screen_and_gives_the_program_no_key(self):
        b = self.browser
        self.open(self.server.url, fixed_seed(7))
        b.wait_for(journeys.WAITING, 30, 'the greeting page')
        before = b.canvas_indices()
        b.key('Enter', modifiers=1)  # Alt
        # The browser says it is in full screen before the page has had its
        # resize: the picture is measured once it has taken the screen.
        w, h = b.wait_for("document.fullscreenElement !== null && (() => {"
                          " const r = document.getElementById('screen').getBoundingClientRect();"
                          " return (Math.abs(r.width - innerWidth) <= 1 || Math.abs(r.height - innerHeight) <= 1)"
                          " && [r.width, r.height]; })()", 10, 'the picture as large as the full screen allows')
        # The picture keeps its shape: 4:3, as large as the screen allows.
        self.assertAlmostEqual(w / h, 4 / 3, delta=0.02)
        b.key('Enter', modifiers=1)
        b.wait_for('document.fullscreenElement === null', 10, 'the window again')
        self.assertEqual(self.state()['reads'], 0)
        self.assertEqual(b.canvas_indices(), before)

    def test_a_missing_lesson_text_shows_the_runtime_error(self):
        with tempfile.TemporaryDirectory(prefix='ct-web-site-') as copy:
            site = os.path.join(copy, 'site')
            shutil.copytree(SITE, site)
            os.remove(os.path.join(site, 'tikoda.txt'))
            server = cdp.Server(site)
            try:
                self.open(server.url)
                code = self.ended()
                text = self.browser.eval("document.getElementById('console').innerText")
                # The same number as the window program's for a missing file (the browser's C library calls it 44).
                self.assertRegex(text, r'^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.$')
                self.assertEqual(code, '2')
                self.assertEqual(self.browser.eval("document.getElementById('console').hidden"), False)
                self.assertEqual(self.page_errors(), [])
            finally:
                server.close()

    def test_a_server_that_sends_the_wasm_under_another_type_still_starts_the_program(self):
        # Browsers compile a wasm while it loads only when it comes as application/wasm;
        # a school server may not know the type.
        server = cdp.Server(SITE, types={'.wasm': 'application/octet-stream'})
        self.addCleanup(server.close)
        self.assertSameAsReplay(journeys.START, 7, server.url)
        self.assertEqual(self.page_errors(), [])

    def test_random_page_with_a_seed_matches_the_replay_host(self):
        self.assertSameAsReplay(journeys.RANDOM_PAGE, 12345, self.server.url)

    def test_single_file_from_disk_runs_to_the_end_like_the_replay_host(self):
        self.assertSameAsReplay(journeys.LAST_PAGES, 3, 'file://' + SINGLE)
        self.assertEqual(self.ended(), '0')
        closing = self.browser.eval("document.getElementById('closing').innerText")
        self.assertIn('להתראות', closing)


if __name__ == '__main__':
    if not (os.path.isdir(SITE) and os.path.isfile(SINGLE) and cdp.chromium_binary()):
        print('the web build (scripts/web) or chromium is missing')
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
