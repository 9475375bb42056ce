"""The web edition in headless Chromium: the built site (scripts/web) from a
server on 127.0.0.1 and the single file from file://, played the same roads
as the replay host; the canvas must hold exactly the replay host's shots.

Run by CTest (label web): python3 web_test.py BUILD_DIR [test names]."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import journeys  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
SITE = os.path.join(BUILD, 'web')
SINGLE = os.path.join(BUILD, 'web-single', 'clock-tutorial.html')
REPLAY = os.path.join(BUILD, 'clock-tutorial-replay')


def fixed_seed(seed):
    # The program seeds its generator from the time of day, as the replay host's --seed replaces it.
    return 'Date.now = () => %d;' % seed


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

    def assertSameAsReplay(self, script, seed, url):
        expected, _, _ = journeys.run_replay(REPLAY, BUILD, script, seed)
        self.open(url, fixed_seed(seed))
        shots = journeys.play(self.browser, script)
        self.assertEqual(sorted(shots), sorted(expected))
        for name in sorted(expected):
            self.assertEqual(differences(shots[name], expected[name]), '', name)
        return shots

    def ended(self, timeout=30):
        return self.browser.wait_for("document.body.dataset.ended !== undefined && document.body.dataset.ended",
                                     timeout, 'the closing screen')

    # --- the same screens as the replay host ------------------------------
    def test_sky_and_clock_pages_match_the_replay_host(self):
        self.assertSameAsReplay(journeys.SKY_AND_CLOCK, 7, self.server.url)
        self.assertEqual(self.ended(), '0')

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
