"""Headless Chromium driven over --remote-debugging-pipe with Python's
standard library: start the browser, open a page, evaluate script in it,
press keys and touch the screen, read the canvas back as palette indices.

Waits observe what they wait for (a condition evaluated in the page) with a
generous bound; nothing here sleeps a fixed time."""
import base64
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time

PALETTE = {(0x00, 0x00, 0x00): 0, (0x55, 0xFF, 0x55): 1, (0xFF, 0x55, 0x55): 2, (0xFF, 0xFF, 0x55): 3}


class BrowserError(Exception):
    pass


def chromium_binary():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    def __init__(self, extra_args=(), width=1000, height=750):
        self.profile = tempfile.mkdtemp(prefix='ct-web-profile-')
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()

        def child_fds():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        args = [chromium_binary(), '--headless=new', '--remote-debugging-pipe', '--no-first-run',
                '--no-default-browser-check', '--disable-gpu', '--disable-extensions',
                '--disable-background-networking', '--mute-audio', '--user-data-dir=' + self.profile,
                '--window-size=%d,%d' % (width, height)]
        if os.geteuid() == 0:
            args.append('--no-sandbox')
        args += list(extra_args) + ['about:blank']
        self.proc = subprocess.Popen(args, preexec_fn=child_fds, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self._buffer = b''
        self._next_id = 0
        self.events = []
        self.session = None

    # --- the pipe: NUL-terminated JSON messages -----------------------------
    def _read_message(self, timeout):
        deadline = time.monotonic() + timeout
        while b'\0' not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError('no message from the browser in %.0f s' % timeout)
            ready, _, _ = select.select([self._from_child], [], [], left)
            if ready:
                chunk = os.read(self._from_child, 1 << 20)
                if not chunk:
                    raise BrowserError('the browser closed its pipe')
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b'\0', 1)
        return json.loads(message)

    def send(self, method, params=None, session=True, timeout=60):
        self._next_id += 1
        message = {'id': self._next_id, 'method': method, 'params': params or {}}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self._to_child, json.dumps(message).encode() + b'\0')
        while True:
            reply = self._read_message(timeout)
            if reply.get('id') == self._next_id:
                if 'error' in reply:
                    raise BrowserError('%s: %s' % (method, reply['error']))
                return reply.get('result', {})
            self.events.append(reply)

    def pump(self, timeout=0.0):
        """Takes the messages that have come (events), waiting up to timeout."""
        try:
            while True:
                self.events.append(self._read_message(timeout))
                timeout = 0.0
        except BrowserError:
            pass

    # --- a page ---------------------------------------------------------------
    def open_page(self, before_load=''):
        target = self.send('Target.createTarget', {'url': 'about:blank'}, session=False)['targetId']
        self.target = target
        self.session = self.send('Target.attachToTarget', {'targetId': target, 'flatten': True},
                                 session=False)['sessionId']
        self.send('Page.enable')
        self.send('Runtime.enable')
        if before_load:
            self.send('Page.addScriptToEvaluateOnNewDocument', {'source': before_load})

    def goto(self, url):
        self.send('Page.navigate', {'url': url})

    def eval(self, expression, await_promise=False):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': await_promise})
        if 'exceptionDetails' in result:
            raise BrowserError('script failed: %s: %s' % (expression[:80], result['exceptionDetails']))
        return result['result'].get('value')

    def wait_for(self, expression, timeout=30, what=None):
        """Evaluates expression in the page until it is true (bounded)."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.eval(expression, await_promise=True)
            except BrowserError:
                value = None  # the page is loading
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError('waited %.0f s for %s' % (timeout, what or expression))
            self.pump(0.01)

    def key(self, code, key=None, text=None, modifiers=0, kind='keyDown'):
        params = {'type': kind, 'code': code, 'key': key or code, 'modifiers': modifiers,
                  'windowsVirtualKeyCode': 0}
        if text is not None:
            params['text'] = text
        self.send('Input.dispatchKeyEvent', params)
        if kind == 'keyDown':
            params.pop('text', None)
            self.send('Input.dispatchKeyEvent', dict(params, type='keyUp'))

    def canvas_indices(self):
        """The canvas's 320x200 pixels as palette indices (None for a colour off the palette)."""
        data = self.eval("""(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, 320, 200).data;
            let s = '';
            for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
            return btoa(s); })()""")
        rgba = base64.b64decode(data)
        out = bytearray(64000)
        for i in range(64000):
            colour = (rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2])
            out[i] = PALETTE.get(colour, 255)
        return bytes(out)

    def close(self):
        try:
            self.send('Browser.close', session=False, timeout=10)
        except (BrowserError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_child)
        os.close(self._from_child)
        shutil.rmtree(self.profile, ignore_errors=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                             '.js': 'text/javascript'})

    def log_message(self, *args):
        pass


class Server:
    """The site served on 127.0.0.1 on a free port, in a thread."""

    def __init__(self, directory, types=None):
        """types: file name endings and the content types to send for them
        instead of the right ones (a badly set up server)."""
        handler_class = QuietHandler
        if types:
            handler_class = type('MistypedHandler', (QuietHandler,),
                                 {'extensions_map': dict(QuietHandler.extensions_map, **types)})
        handler = functools.partial(handler_class, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None
