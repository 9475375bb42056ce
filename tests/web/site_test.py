"""The site as a teacher puts it on a server, in headless Chromium: the
offline copy never keeps a file cut short, empty or foreign (or a lesson
text with LF line ends or in UTF-8) and heals at the next visit; a first
visit downloads each file once; a changed lesson text (of an older file
time too) and a rebuilt program reach the pupil, and on plain HTTP a page
kept from the build before heals itself; the loading sign and the Hebrew
screen of each failed load, a stalled server among them; the teachers' links
(?topic=N, ?seed=N) against the replay host; the pupil's recording played
again by the replay host.

Run by CTest (label web): python3 site_test.py BUILD_DIR [test names]."""
import functools
import glob
import hashlib
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import journeys  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
SITE = os.path.join(BUILD, 'web')
REPLAY = os.path.join(BUILD, 'clock-tutorial-replay')

HEBREW = re.compile('[\u05d0-\u05ea]{2,}')


def program_name(ending, where=SITE):
    """The program's file of that ending (js, wasm): scripts/web names each by its content."""
    names = [n for n in os.listdir(where) if re.fullmatch(r'clock-tutorial\.[0-9a-f]{16}\.' + ending, n)]
    assert len(names) == 1, names
    return names[0]


# The offline copy whole: the wasm's length in it.
OFFLINE_COPY_WHOLE = """(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  if (!r || !r.active || r.installing || r.waiting) return false;
  const names = (await caches.keys()).filter(n => n.startsWith('clock-tutorial-') && n !== 'clock-tutorial-lesson-text');
  if (names.length !== 1) return false;
  const cache = await caches.open(names[0]);
  const wasm = (await cache.keys()).filter(q => /\\.wasm$/.test(q.url));
  if (wasm.length !== 1) return false;
  return (await (await cache.match(wasm[0])).arrayBuffer()).byteLength; })()"""
TEXT_COPY = """(async () => { const r = await (await caches.open('clock-tutorial-lesson-text')).match('tikoda.txt');
  return r ? (await r.arrayBuffer()).byteLength : 0; })()"""


class Handler(http.server.SimpleHTTPRequestHandler):
    """The test server: the right types, and what a server does to a test:
    a Cache-Control max-age, or a file that stalls."""
    extensions_map = cdp.QuietHandler.extensions_map
    max_age = None
    page_max_age = None  # the same for the page alone (/ and index.html)
    stall = None  # a file name: its headers and a first part, then nothing for a long time
    stalls = 1000  # ... that many times, then answered at once
    slow = None  # a file name: its first half, then the rest after a pause longer than the page waits
    slowed = False  # ... once, then answered at once
    deny = None  # a file name: 403, as a server answers for a file it may not read
    sent = None  # {path: number of whole answers}, counted when a dict is given

    def end_headers(self):
        page = self.path.split('?')[0] in ('/', '/index.html')
        age = self.page_max_age if page and self.page_max_age is not None else self.max_age
        if age is not None:
            self.send_header('Cache-Control', 'max-age=%d' % age)
        super().end_headers()

    def do_GET(self):
        path = self.path.split('?')[0]
        if self.deny and path.endswith('/' + self.deny):
            self.send_error(403)
            return
        handler = type(self)
        if self.slow and path.endswith('/' + self.slow) and not handler.slowed:
            handler.slowed = True
            with open(os.path.join(self.directory, self.slow), 'rb') as f:
                body = f.read()
            self.send_response(200)
            self.send_header('Content-Type', 'text/javascript')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            time.sleep(7)
            self.wfile.write(body[len(body) // 2:])
            return
        if self.stall and path.endswith('/' + self.stall) and handler.stalls > 0:
            handler.stalls -= 1
            self.send_response(200)
            self.send_header('Content-Type', 'application/octet-stream')
            self.send_header('Content-Length', '100000')
            self.end_headers()
            self.wfile.write(b'\0asm')
            self.wfile.flush()
            time.sleep(13)
            return
        super().do_GET()

    def copyfile(self, source, outputfile):
        super().copyfile(source, outputfile)
        if self.sent is not None:
            path = self.path.split('?')[0]
            self.sent[path] = self.sent.get(path, 0) + 1

    def log_message(self, *args):
        pass


class Server:
    def __init__(self, directory, **settings):
        self.handler = type('H', (Handler,), settings)  # its settings may change while it serves
        handler = functools.partial(self.handler, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.httpd.daemon_threads = True
        self.httpd.block_on_close = False
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def replay(script, *args):
    """The replay host's shots ({name: bytes}) and trace of the script."""
    with tempfile.TemporaryDirectory(prefix='ct-site-replay-') as out:
        path = os.path.join(out, 'road.script')
        with open(path, 'w', encoding='utf-8') as f:
            f.write(script)
        subprocess.run([REPLAY, '--dir', args[0], '--script', path, '--shots', out, '--trace',
                        os.path.join(out, 'trace')] + list(args[1:]), capture_output=True, timeout=60)
        shots = {}
        for name in glob.glob(os.path.join(out, '*.bin')):
            with open(name, 'rb') as f:
                shots[os.path.basename(name)] = f.read()
        with open(os.path.join(out, 'trace'), encoding='utf-8') as f:
            return shots, f.read()


def utf8(text):
    """A lesson text as an editor saves it in UTF-8: code page 862's letters (0x80..0x9A) as U+05D0..U+05EA."""
    return b''.join(chr(0x5D0 + b - 0x80).encode() if 0x80 <= b <= 0x9A else bytes([b]) for b in text)


def events(trace):
    """The trace without its times: pages, keys, sounds, random numbers, the exit."""
    return [line.split(' ', 1)[1] for line in trace.splitlines()]


class SiteTest(unittest.TestCase):
    def setUp(self):
        self.browser = cdp.Browser()
        self.addCleanup(lambda: self.browser.close())  # the one open at the end (a test may start another)
        self.copy = tempfile.mkdtemp(prefix='ct-site-')
        self.addCleanup(shutil.rmtree, self.copy, True)
        self.site = os.path.join(self.copy, 'site')
        shutil.copytree(SITE, self.site)

    def serve(self, **settings):
        server = Server(self.site, **settings)
        self.addCleanup(server.close)
        return server

    def write(self, name, data, same_time=False):
        """Replaces a file of the served site. Its time is a second later than the
        file's before (the server's Last-Modified counts seconds, so a replacement
        within the same second would be answered "not modified"); same_time: the
        time of the file it replaces, as a copy that ends within the second of
        its start gives."""
        path = os.path.join(self.site, name)
        before = os.stat(path).st_mtime if os.path.exists(path) else time.time()
        with open(path, 'wb') as f:
            f.write(data)
        when = before if same_time else max(time.time(), before + 1)
        os.utime(path, (when, when))

    def read(self, name, where=SITE):
        with open(os.path.join(where, name), 'rb') as f:
            return f.read()

    def rebuild(self):
        """A rebuild as scripts/web makes one: the same program with a custom
        section added, under its own new name, the page naming it, the worker
        with the new hashes, and the old program's file gone. The new wasm's length."""
        old = program_name('wasm', self.site)
        name = b'rebuilt'
        section = bytes([len(name)]) + name + b'x' * 20
        wasm = self.read(old, self.site) + bytes([0, len(section)]) + section
        new = 'clock-tutorial.%s.wasm' % hashlib.sha256(wasm).hexdigest()[:16]
        old_page = self.read('index.html', self.site)
        page = old_page.replace(old.encode(), new.encode())
        worker = self.read('sw.js', self.site).decode()
        for before, after in ((hashlib.sha256(self.read(old, self.site)).hexdigest(), hashlib.sha256(wasm).hexdigest()),
                              (hashlib.sha256(old_page).hexdigest(), hashlib.sha256(page).hexdigest()), (old, new)):
            worker = worker.replace(before, after)
        worker = re.sub(r"var Version = '([^']*)'", r"var Version = '\1-rebuilt'", worker)
        os.remove(os.path.join(self.site, old))
        self.write(new, wasm)
        self.write('index.html', page)
        self.write('sw.js', worker.encode())
        return len(wasm)

    def visit(self, url, reload=False, offline=False, before_load=''):
        """Opens the url in a new tab of the same browser (its offline copy and
        caches), so that nothing is read from the tab before; reload: a later visit."""
        b = self.browser
        b.open_page(before_load)
        if offline:
            b.send('Network.enable')
            b.send('Network.emulateNetworkConditions', {'offline': True, 'latency': 0, 'downloadThroughput': -1,
                                                         'uploadThroughput': -1})
        b.goto(url)

    def visit_spoiled(self, spoil, settings):
        """A first visit, in a new browser, to a fresh copy of the site that
        spoil has changed, served with settings."""
        self.browser.close()
        self.browser = cdp.Browser()
        shutil.rmtree(self.site)
        shutil.copytree(SITE, self.site)
        spoil()
        self.visit(self.serve(**settings).url)

    def greeting(self):
        return self.browser.wait_for(journeys.WAITING, 30, 'the greeting page')

    def failed(self):
        return self.browser.wait_for('document.body.dataset.failed', 30, 'the Hebrew screen of a failed load')

    def page_errors(self):
        """The uncaught errors of the tab open now (not of a visit before it)."""
        self.browser.pump(0.0)
        return [e['params']['exceptionDetails'].get('text') for e in self.browser.events
                if e.get('method') == 'Runtime.exceptionThrown' and e.get('sessionId') == self.browser.session]

    def closing_text(self):
        return self.browser.eval("document.getElementById('closing').innerText")

    # --- the offline copy ---------------------------------------------------------
    def test_a_poisoned_first_visit_is_not_kept_and_the_next_visit_works(self):
        wasm_name, js_name = program_name('wasm'), program_name('js')
        wasm = self.read(wasm_name)
        text = self.read('tikoda.txt')
        script = self.read(js_name)
        cases = [  # the file as the server has it while the teacher's copy is under way, and what the page says
            (wasm_name, wasm[:30000], 'cut'),
            (js_name, script[:len(script) // 2], 'cut'),
            ('tikoda.txt', b'', 'text'),
            ('tikoda.txt', b'<!DOCTYPE html><html><body><h1>Blocked</h1>This site is filtered.</body></html>\n', 'text'),
            ('tikoda.txt', text[:len(text) // 2], 'text'),
            # A teacher's edit saved with LF line ends, or as UTF-8 (the program would show wordless or garbled pages).
            ('tikoda.txt', text.replace(b'\r\n', b'\n'), 'lines'),
            ('tikoda.txt', utf8(text), 'letters'),
            ('tikoda.txt', text + b'\r\n'.join([b'; ' + b'x' * 1000] * 12000), 'large'),
        ]
        server = self.serve()
        for name, poison, kind in cases:
            with self.subTest(file=name, kind=kind, size=len(poison)):
                self.browser.close()
                self.browser = cdp.Browser()
                whole = self.read(name)
                self.write(name, poison)
                self.visit(server.url)
                self.assertEqual(self.failed(), kind)
                self.assertRegex(self.closing_text(), HEBREW)
                self.assertIn(name, self.closing_text())
                if kind in ('lines', 'letters'):
                    self.assertIn({'lines': 'CR LF', 'letters': 'UTF-8'}[kind], self.closing_text())
                # Nothing of it was kept: no lesson text copy of a bad text; no offline copy of a program cut short.
                self.browser.wait_for("document.readyState === 'complete'", 30)
                self.browser.wait_for("navigator.serviceWorker.getRegistration().then(r => !r || !r.installing)", 30)
                if name == 'tikoda.txt':
                    self.assertEqual(self.browser.eval(TEXT_COPY, await_promise=True), 0)
                else:
                    self.assertFalse(self.browser.eval(OFFLINE_COPY_WHOLE, await_promise=True))
                # The server whole again (under the cut file's time: the browser's
                # cache may be told its copy is current): the next visit works, and its copy is whole.
                self.write(name, whole, same_time=True)
                self.visit(server.url, reload=True)
                self.greeting()
                self.assertEqual(self.browser.wait_for(OFFLINE_COPY_WHOLE, 30, 'the offline copy'), len(wasm))
                self.assertEqual(self.page_errors(), [])

    def test_a_changed_lesson_text_is_shown_at_the_next_visit_and_a_bad_one_falls_back(self):
        original = self.read('tikoda.txt')
        # Other letters in every line (the same lengths, so the same layout).
        changed_dir = os.path.join(self.copy, 'changed')
        os.mkdir(changed_dir)
        letters = bytes(range(0x80, 0x9B))
        changed = original.translate(bytes.maketrans(letters, letters[1:] + letters[:1]))
        self.assertNotEqual(changed, original)
        with open(os.path.join(changed_dir, 'tikoda.txt'), 'wb') as f:
            f.write(changed)
        script = 'shot greeting.bin\n'
        before, _ = replay(script, BUILD, '--seed', '7')
        after, _ = replay(script, changed_dir, '--seed', '7')
        self.assertNotEqual(before, after, 'the change does not show on the greeting')

        b = self.browser
        server = self.serve(max_age=3600)
        seed = 'Date.now = () => 7;'
        self.visit(server.url, before_load=seed)
        self.greeting()
        b.wait_for(OFFLINE_COPY_WHOLE, 30, 'the offline copy')
        self.assertEqual(b.canvas_indices(), before['greeting.bin'])
        # The teacher replaces the text, with no new build, by a copy of an older
        # file time (cp -p, an unzipped copy): the next visit shows it all the same.
        self.write('tikoda.txt', changed)
        older = time.time() - 30 * 86400
        os.utime(os.path.join(self.site, 'tikoda.txt'), (older, older))
        self.visit(server.url, reload=True, before_load=seed)
        self.greeting()
        self.assertEqual(b.canvas_indices(), after['greeting.bin'])
        b.wait_for(TEXT_COPY.replace('})()', '})().then(n => n === %d)' % len(changed)), 10, 'the changed text kept')
        # A filter's page in its place, or the teacher's edit saved with LF line ends or as
        # UTF-8: not used, not kept; the last good copy, and a Hebrew notice of what is wrong.
        for bad, named in ((b'<html><body>Blocked</body></html>', 'tikoda.txt'),
                           (original.replace(b'\r\n', b'\n'), 'CR LF'), (utf8(original), 'UTF-8')):
            with self.subTest(named=named):
                self.write('tikoda.txt', bad)
                self.visit(server.url, reload=True, before_load=seed)
                self.greeting()
                self.assertEqual(b.canvas_indices(), after['greeting.bin'])
                self.assertFalse(b.eval("document.getElementById('notice').hidden"))
                notice = b.eval("document.getElementById('notice').innerText")
                self.assertRegex(notice, HEBREW)
                self.assertIn(named, notice)
                self.assertEqual(b.eval(TEXT_COPY, await_promise=True), len(changed))
        # Offline: the copy of the changed text.
        self.visit(server.url, reload=True, offline=True, before_load=seed)
        self.greeting()
        self.assertEqual(b.canvas_indices(), after['greeting.bin'])
        # A server that starts the text and then sends nothing more: the copy, after a moment.
        server.handler.stall = 'tikoda.txt'
        self.visit(server.url, reload=True, before_load=seed)
        self.greeting()
        self.assertEqual(b.canvas_indices(), after['greeting.bin'])
        self.assertIsNone(b.eval('document.body.dataset.failed'))
        self.assertEqual(self.page_errors(), [])

    def test_a_rebuilt_site_behind_max_age_is_in_use_at_the_next_visit(self):
        b = self.browser
        sent = {}
        server = self.serve(max_age=3600, sent=sent)
        self.visit(server.url)
        self.greeting()
        old = b.wait_for(OFFLINE_COPY_WHOLE, 30, 'the offline copy')
        # The first visit fetched the page and the program's files once, for the page and its offline copy alike.
        self.assertEqual([sent.get(p) for p in ('/', '/index.html', '/' + program_name('wasm'), '/' + program_name('js'))],
                         [1, None, 1, 1])
        wasm = self.rebuild()
        rebuilt = "ctLoader.code.then(m => WebAssembly.Module.customSections(m, 'rebuilt').length === 1)"
        # The visit during which the worker finds the rebuild, then the next one: the new program.
        for _ in range(2):
            self.visit(server.url, reload=True)
            self.greeting()
            if b.eval(rebuilt, await_promise=True):
                break
            b.wait_for(OFFLINE_COPY_WHOLE.replace('return (await', "if (!names[0].endsWith('-rebuilt')) return false; return (await"),
                       30, 'the new offline copy')
        self.assertTrue(b.eval(rebuilt, await_promise=True), 'the old program is still in use')
        self.assertEqual(b.wait_for(OFFLINE_COPY_WHOLE, 30), wasm)
        self.assertNotEqual(old, wasm)
        self.assertEqual(self.page_errors(), [])

    def test_on_plain_http_a_rebuild_heals_a_kept_page_and_the_teacher_is_told(self):
        """A school's server by its name on plain HTTP (no secure origin: no
        offline copy), its page kept by the browser for an hour, the program's
        files checked with the server at every visit."""
        self.browser.close()
        self.browser = cdp.Browser(['--host-resolver-rules=MAP school.lan 127.0.0.1'])
        b = self.browser
        server = self.serve(page_max_age=3600, max_age=0)
        url = server.url.replace('127.0.0.1', 'school.lan')
        self.visit(url)
        self.greeting()
        self.assertFalse(b.eval('window.isSecureContext'))
        notice = b.eval("document.getElementById('notice').hidden ? '' : document.getElementById('notice').innerText")
        self.assertIn('https://', notice)
        self.assertRegex(notice, HEBREW)
        # A rebuild: the kept page names a program the server no longer has. The page
        # says so, asks for the server's page past the cache and opens it: the new program.
        self.rebuild()
        self.visit(url, reload=True, before_load="""addEventListener('DOMContentLoaded', () => {
            new MutationObserver(() => { if (document.body.dataset.failed) sessionStorage.ctSaw = document.body.dataset.failed; })
              .observe(document.body, { attributes: true }); });""")
        b.wait_for("window.ctLoader && ctLoader.code && ctLoader.code.then(m => "
                   "WebAssembly.Module.customSections(m, 'rebuilt').length === 1)", 30, 'the new program')
        self.greeting()
        self.assertEqual(b.eval('sessionStorage.ctSaw'), 'mixed')
        self.assertIsNone(b.eval('document.body.dataset.failed'))

    # --- words on every screen -------------------------------------------------------
    def test_a_throttled_network_shows_the_loading_sign_then_the_program(self):
        b = self.browser
        server = self.serve()
        b.open_page()
        b.send('Network.enable')
        b.send('Network.emulateNetworkConditions', {'offline': False, 'latency': 100,
                                                     'downloadThroughput': 100 * 1024, 'uploadThroughput': -1})
        b.goto(server.url)
        b.wait_for("!document.getElementById('loading').hidden", 30, 'the loading sign')
        self.assertRegex(b.eval("document.getElementById('loading').innerText"), HEBREW)
        self.greeting()
        self.assertTrue(b.eval("document.getElementById('loading').hidden"))
        self.assertEqual(self.page_errors(), [])

    def test_each_failed_load_ends_in_a_hebrew_screen(self):
        def missing(name):
            return lambda: os.remove(os.path.join(self.site, name))

        def html_for(name):
            return lambda: self.write(name, b'<!DOCTYPE html><html><body>Blocked</body></html>')

        wasm, js = program_name('wasm'), program_name('js')
        cases = [  # what is wrong, what the page says, a file name it names
            ('the program missing', missing(wasm), {}, 'missing', wasm),
            ('its script missing', missing(js), {}, 'missing', js),
            ('a filter page for the program', html_for(wasm), {'extensions_map': dict(
                Handler.extensions_map, **{'.wasm': 'text/html'})}, 'server', wasm),
            ('a filter page for its script', html_for(js), {}, 'server', js),
            ('a stalled server', lambda: None, {'stall': wasm}, 'stall', wasm),
            ('a stalled script', lambda: None, {'stall': js}, 'stall', js),
        ]
        for what, spoil, settings, kind, named in cases:
            with self.subTest(what):
                self.visit_spoiled(spoil, settings)
                self.assertEqual(self.failed(), kind)
                self.assertRegex(self.closing_text(), HEBREW)
                self.assertIn(named, self.closing_text())
                self.assertTrue(self.browser.eval("document.getElementById('loading').hidden"))
        # A server that stalls once, then answers at once: the page asks again past the
        # browser's cache (which the stalled answer holds) and the program starts.
        for name in (wasm, js):
            with self.subTest('a server stalled once', file=name):
                self.visit_spoiled(lambda: None, {'stall': name, 'stalls': 1})
                self.greeting()
                self.assertIsNone(self.browser.eval('document.body.dataset.failed'))
        # The program's script slower than the page waits for it, but whole in the end: the
        # page asks for it again and runs that copy; the first, when it comes, does nothing.
        with self.subTest('a slow script'):
            self.visit_spoiled(lambda: None, {'slow': js})
            self.greeting()
            self.browser.wait_for('performance.now() > 9000', 20)
            self.assertIsNone(self.browser.eval('document.body.dataset.failed'))
            self.assertEqual(self.browser.eval("Array.from(document.scripts).filter(s => s.src.startsWith('blob:')).length"), 1)
            self.assertTrue(self.browser.eval('Module.ctWeb === ctWeb && !ctWeb.state().finished'))
            self.assertEqual(self.page_errors(), [])
        # The site's page opened from a disk: it names the single file.
        self.browser.close()
        self.browser = cdp.Browser()
        self.visit('file://' + os.path.join(SITE, 'index.html'))
        self.assertEqual(self.failed(), 'disk')
        self.assertIn('clock-tutorial.html', self.closing_text())
        self.assertEqual(self.page_errors(), [])

    def test_a_missing_lesson_text_adds_a_hebrew_sentence_under_the_runtime_error(self):
        cases = [  # what the server does, the run-time error
            ('no tikoda.txt', lambda: os.remove(os.path.join(self.site, 'tikoda.txt')), {}, '002'),
            ('tikoda.txt it may not read', lambda: None, {'deny': 'tikoda.txt'}, '013'),
        ]
        for what, spoil, settings, error in cases:
            with self.subTest(what):
                self.visit_spoiled(spoil, settings)
                self.assertEqual(self.browser.wait_for('document.body.dataset.ended', 30, 'the closing screen'),
                                 str(int(error)))
                self.assertRegex(self.browser.eval("document.getElementById('console').innerText"),
                                 r'^Runtime error %s at [0-9A-F]{4}:[0-9A-F]{4}\.$' % error)
                teacher = self.browser.eval("document.getElementById('teacher').innerText")
                self.assertIn('tikoda.txt', teacher)
                self.assertRegex(teacher, HEBREW)
                # The loading sign is not left over the closing screen, nor shown over it later
                # (the closing screen may come before the sign's moment).
                self.browser.wait_for('performance.now() > 1000', 10)
                self.assertTrue(self.browser.eval("document.getElementById('loading').hidden"))

    # --- teachers' links and the recording -------------------------------------------------
    def test_topic_and_seed_links_match_the_replay_host(self):
        b = self.browser
        server = self.serve()
        script = journeys.START.replace('shot contents.bin', 'shot topic.bin')
        expected, _ = replay(script, BUILD, '--topic', '3', '--seed', '7')
        contents, _ = replay(journeys.START, BUILD, '--seed', '7')
        self.assertNotEqual(expected['topic.bin'], contents['contents.bin'])
        self.visit(server.url + '?topic=3&seed=7')
        shots = journeys.play(b, script)
        self.assertEqual(shots, expected)
        # Its recording holds the topic and plays at it without being told.
        b.wait_for(journeys.WAITING, 30)
        recording = self.saved_recording()
        self.assertIn('\ntopic 3\n', recording)
        replayed, _ = replay(recording + 'shot last.bin\n', BUILD)
        self.assertEqual(replayed['last.bin'], b.canvas_indices())
        # The seed alone: the random exercise of page 15 as the replay host's --seed 12345 draws it.
        expected, _ = replay(journeys.RANDOM_PAGE, BUILD, '--seed', '12345')
        self.visit(server.url + '?seed=12345', reload=True)
        shots = journeys.play(b, journeys.RANDOM_PAGE)
        self.assertEqual(shots, expected)
        self.assertTrue(b.eval("document.getElementById('notice').hidden"))
        # A wrong value is ignored, and the page says so (as the replay host refuses it).
        expected, _ = replay(journeys.START, BUILD, '--seed', '7')
        self.visit(server.url + '?topic=9&seed=7x&hints=no', reload=True, before_load='Date.now = () => 7;')
        self.greeting()
        notice = b.eval("document.getElementById('notice').innerText")
        self.assertIn('topic=9', notice)
        self.assertIn('seed=7x', notice)
        self.assertIn('hints=no', notice)
        self.assertEqual(journeys.play(b, journeys.START), expected)
        self.assertEqual(self.page_errors(), [])

    def saved_recording(self):
        """The recording the page's button saves, as text."""
        b = self.browser
        downloads = os.path.join(self.copy, 'downloads')
        os.makedirs(downloads, exist_ok=True)
        for old in os.listdir(downloads):
            os.remove(os.path.join(downloads, old))
        b.send('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads,
                                               'eventsEnabled': True}, session=False)
        b.events.clear()
        b.eval("document.getElementById('record').click()")
        # The browser may reserve the file's name with an empty file before it writes it,
        # so the download counts only once the browser says it has completed.
        deadline = time.monotonic() + 30
        while not any(e.get('method') == 'Browser.downloadProgress'
                      and e['params'].get('state') == 'completed' for e in b.events):
            self.assertLess(time.monotonic(), deadline, 'no recording downloaded')
            b.pump(0.1)
        name = [n for n in os.listdir(downloads) if n.endswith('.txt')][0]
        with open(os.path.join(downloads, name), encoding='utf-8') as f:
            return f.read()

    def test_the_saved_recording_plays_again_to_the_same_trace(self):
        b = self.browser
        server = self.serve()
        self.visit(server.url + '?seed=99')
        journeys.play(b, journeys.RANDOM_PAGE)
        b.wait_for(journeys.WAITING, 30)
        canvas = b.canvas_indices()
        recording = self.saved_recording()
        self.assertIn('\nseed 99\n', recording)
        shots, trace = replay(recording + 'shot last.bin\n', BUILD)
        self.assertEqual(shots['last.bin'], canvas)
        _, expected = replay(journeys.RANDOM_PAGE, BUILD, '--seed', '99')
        # The same pages, keys, sounds and random numbers; the replay ends wanting the next key.
        self.assertEqual(events(trace)[:-1], events(expected)[:-1])
        self.assertEqual(self.page_errors(), [])


if __name__ == '__main__':
    if not (os.path.isdir(SITE) and cdp.chromium_binary()):
        print('the web build (scripts/web) or chromium is missing')
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
