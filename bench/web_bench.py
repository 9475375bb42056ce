#!/usr/bin/env python3
"""Figures of the web edition, measured in headless Chromium as a pupil's
browser would show them: every frame is timed where it reaches the canvas
(putImageData), keys where the page receives them, CPU and memory from the
browser's own process figures; the load time beside a plain canvas page.

    bench/web_bench.py BUILD_DIR [--load]   (the site built by scripts/web in
    BUILD_DIR/web; --load: the load figures alone; CT_WEB_BENCH_RUNS: loads of
    each page, default 9)"""
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'web'))
import cdp  # noqa: E402
import journeys  # noqa: E402

ARGS = [a for a in sys.argv[1:] if a != '--load']
LOAD_ONLY = '--load' in sys.argv[1:]
BUILD = os.path.abspath(ARGS[0] if ARGS else 'build')
SITE = os.path.join(BUILD, 'web')
RUNS = int(os.environ.get('CT_WEB_BENCH_RUNS', '9'))  # loads of each page, in turns

# Every frame that reaches the canvas, with its time and box.
FRAME_WATCH = """(() => {
  window.ctFrames = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, x, y) {
    put.apply(this, arguments);
    if (window.ctFrames.length < 20000)
      window.ctFrames.push([performance.now(), x, y, image.width, image.height]);
  };
  window.ctKeyTimes = [];
  window.addEventListener('keydown', e => window.ctKeyTimes.push(performance.now()), true);
  Date.now = () => 7;
})();"""

# The plain page: a canvas, and a script as large as the program's .js and .wasm
# together, that draws one frame once it has loaded.
PLAIN_PAGE = """<!DOCTYPE html><html><body style="background:#000;margin:0">
<canvas id="screen" width="320" height="200"></canvas><script src="plain.js"></script></body></html>"""
PLAIN_SCRIPT = """var c = document.getElementById('screen').getContext('2d');
var img = c.createImageData(320, 200);
for (var i = 3; i < img.data.length; i += 4) img.data[i] = 255;
c.putImageData(img, 0, 0);
window.ctFirstFrame = performance.now();
"""

# The program alone: a bare page with the canvas that fetches the program and
# the lesson text at once and starts it, with none of the page's own scripts
# (loading sign, checks, key pad, offline copy). What the program itself costs.
BARE_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><script>
var code = WebAssembly.compileStreaming(fetch('@WASM@'));
var text = fetch('tikoda.txt').then(function (r) { return r.arrayBuffer(); });
var Module = {
  instantiateWasm: function (imports, done) {
    code.then(function (c) { return WebAssembly.instantiate(c, imports); }).then(function (i) { done(i); });
    return {};
  },
  preRun: [function () {
    addRunDependency('text');
    text.then(function (b) { Module.ctLessonBytes = new Uint8Array(b); removeRunDependency('text'); });
  }]
};
</script></head><body style="background:#000;margin:0"><canvas id="screen" width="320" height="200"></canvas>
<script src="@JS@"></script></body></html>"""


def program_file(ending):
    """The program's file of that ending (js, wasm), which scripts/web names by its content."""
    return os.path.join(SITE, next(n for n in sorted(os.listdir(SITE))
                                    if n.startswith('clock-tutorial.') and n.endswith('.' + ending)))


def gz(path):
    with open(path, 'rb') as f:
        return len(gzip.compress(f.read(), 9))


def wait_frames(b, count, timeout=60):
    return b.wait_for('window.ctFrames.length >= %d && window.ctFrames' % count, timeout)


def first_frame_ms(browser_runs):
    """The medians of load to first frame of pages opened in turns (one of
    each, RUNS times), so that a machine's changing load falls on all alike."""
    times = [[] for _ in browser_runs]
    for _ in range(RUNS):
        for i, (server, expression) in enumerate(browser_runs):
            b = cdp.Browser()
            try:
                b.open_page(FRAME_WATCH)
                b.send('Network.enable')
                b.send('Network.setCacheDisabled', {'cacheDisabled': True})
                b.goto(server.url)
                times[i].append(b.wait_for(expression, 30))
            finally:
                b.close()
    return [statistics.median(t) for t in times]


def second_visit_ms(browser_runs):
    """The same for a second visit: the page opened once (and, for the
    tutorial, its offline copy made), then opened again in the same browser;
    the browser's cache on, as a pupil's is."""
    times = [[] for _ in browser_runs]
    for _ in range(RUNS):
        for i, (server, expression, ready) in enumerate(browser_runs):
            b = cdp.Browser()
            try:
                b.open_page(FRAME_WATCH)
                b.goto(server.url)
                b.wait_for(expression, 30)
                if ready:
                    b.wait_for(ready, 30)
                b.goto('about:blank')
                b.wait_for("location.href === 'about:blank'", 30)
                b.goto(server.url)
                times[i].append(b.wait_for(expression, 30))
            finally:
                b.close()
    return [statistics.median(t) for t in times]


def main():
    figures = []
    js, wasm = program_file('js'), program_file('wasm')
    figures.append(('wasm + js gzipped', '%.0f KB + %.0f KB = %.0f KB' % (
        gz(wasm) / 1024, gz(js) / 1024, (gz(wasm) + gz(js)) / 1024)))

    # Load to the first frame, against the plain page; the program alone beside them.
    with tempfile.TemporaryDirectory(prefix='ct-web-bench-') as plain_dir, \
            tempfile.TemporaryDirectory(prefix='ct-web-bench-bare-') as bare_dir:
        with open(os.path.join(plain_dir, 'index.html'), 'w') as f:
            f.write(PLAIN_PAGE)
        size = os.path.getsize(js) + os.path.getsize(wasm)
        with open(os.path.join(plain_dir, 'plain.js'), 'w') as f:
            f.write(PLAIN_SCRIPT + '/*' + 'x' * (size - len(PLAIN_SCRIPT) - 4) + '*/')
        with open(os.path.join(bare_dir, 'index.html'), 'w') as f:
            f.write(BARE_PAGE.replace('@WASM@', os.path.basename(wasm)).replace('@JS@', os.path.basename(js)))
        # The bare page's files with the site's file times, so that the browser's
        # HTTP cache keeps them as long as the site's on a second visit.
        for path in (js, wasm, os.path.join(SITE, 'tikoda.txt')):
            shutil.copy2(path, bare_dir)
        page_time = os.stat(os.path.join(SITE, 'index.html')).st_mtime
        os.utime(os.path.join(bare_dir, 'index.html'), (page_time, page_time))
        site_server, plain_server, bare_server = cdp.Server(SITE), cdp.Server(plain_dir), cdp.Server(bare_dir)
        frame = 'window.ctFrames && window.ctFrames.length && window.ctFrames[0][0]'
        ours, bare, plain = first_frame_ms([(site_server, frame), (bare_server, frame),
                                            (plain_server, 'window.ctFirstFrame')])
        figures.append(('load to the first frame / a plain canvas page with a script as large (median of %d, in turns)'
                        % RUNS, '%.0f ms / %.0f ms = %.2f' % (ours, plain, ours / plain)))
        figures.append(('the same of the program alone in a bare page / the plain page',
                        '%.0f ms / %.0f ms = %.2f' % (bare, plain, bare / plain)))
        figures.append(('load to the first frame / the program alone in the bare page',
                        '%.1f ms / %.1f ms = %.2f' % (ours, bare, ours / bare)))
        offline_copy = ("navigator.serviceWorker.ready.then(async r => r.active && !r.installing &&"
                        " (await caches.keys()).length >= 2)")
        ours, bare, plain = second_visit_ms([
            (site_server, frame, offline_copy), (bare_server, frame, None),
            (plain_server, 'window.ctFirstFrame', None)])
        plain_server.close()
        bare_server.close()
    figures.append(('second visit to the first frame (the offline copy made) / the plain page\'s second visit'
                    ' (median of %d, in turns)' % RUNS, '%.0f ms / %.0f ms = %.2f' % (ours, plain, ours / plain)))
    figures.append(('the same of the program alone in a bare page (the HTTP cache, no offline copy) / the plain page',
                    '%.0f ms / %.0f ms = %.2f' % (bare, plain, bare / plain)))
    figures.append(('second visit to the first frame / the program alone in the bare page',
                    '%.1f ms / %.1f ms = %.2f' % (ours, bare, ours / bare)))

    if LOAD_ONLY:
        site_server.close()
        print_figures(figures)
        return
    b = cdp.Browser()
    try:
        b.open_page(FRAME_WATCH + journeys.BEEP_WATCH)
        b.goto(site_server.url)
        b.wait_for(journeys.WAITING, 30)
        pid = renderer_pid(b)

        # Key to changed canvas: the greeting's clock turned by 2, one minute a key.
        b.key('KeyS')
        b.wait_for(journeys.WAITING, 10)
        b.key('Enter')
        delays = []
        for _ in range(30):
            b.wait_for(journeys.WAITING, 10)
            frames_before = b.eval('window.ctFrames.length')
            b.key('Digit2')
            frames = wait_frames(b, frames_before + 1, 10)
            delays.append(frames[frames_before][0] - b.eval('window.ctKeyTimes[window.ctKeyTimes.length - 1]'))
        figures.append(('key 2 to the changed canvas (median of 30)', '%.2f ms' % statistics.median(delays)))
        b.wait_for(journeys.WAITING, 10)
        b.key('Enter')
        b.wait_for(journeys.WAITING, 10)  # the contents page

        # CPU and memory while the program waits for a key.
        cpu0, wall0 = process_cpu(b, pid), time.monotonic()
        until = wall0 + 20
        while time.monotonic() < until:
            b.pump(0.5)
        cpu1, wall1 = process_cpu(b, pid), time.monotonic()
        figures.append(('CPU of the page waiting for a key over 20 s', '%.2f %% of a core' % (
            100 * (cpu1 - cpu0) / (wall1 - wall0))))
        heap = {m['name']: m['value'] for m in b.send('Performance.getMetrics').get('metrics', [])} \
            if b.send('Performance.enable') is not None else {}
        figures.append(('memory of the tab: resident set of its renderer; JS heap', '%.0f MB; %.1f MB' % (
            rss_mb(pid), heap.get('JSHeapUsedSize', 0) / 1e6)))

        # After those 20 s of silence, a refused key's beep: from the key to its first sample.
        b.key('KeyX', 'x', 'x')
        late = b.wait_for('ctBeepLate() !== null && ctBeepLate() + 1', 10) - 1
        figures.append(('a beep after 20 s of silence: from its key to the first sample', '%.1f ms' % late))
        b.wait_for(journeys.WAITING, 10)

        # The sun's and the moon's passes: from the first frame of a pass to the first of the next.
        frames_before = b.eval('window.ctFrames.length')
        b.key('Digit2')
        frames = wait_frames(b, frames_before + 365, 30)[frames_before:]
        starts = [i for i in range(1, len(frames))
                  if frames[i][1] + frames[i][3] > frames[i - 1][1] + frames[i - 1][3] + 40]
        sun_start, moon_start, next_sun = frames[0][0], frames[starts[0]][0], frames[starts[1]][0]
        figures.append(('a sun pass / 1.8 s; a moon pass / 3.6 s', '%.4f; %.4f' % (
            (moon_start - sun_start) / 1800, (next_sun - moon_start) / 3600)))
        b.key('Enter')  # page 7
        b.wait_for(journeys.WAITING, 10)
        b.key('Enter')  # page 8: the clock set to 7:00 rightly, then the praise
        for _ in range(7):
            b.wait_for(journeys.WAITING, 10)
            b.key('Digit1')
        b.wait_for(journeys.WAITING, 10)
        frames_before = b.eval('window.ctFrames.length')
        b.key('Enter')
        b.wait_for(journeys.WAITING, 30)
        frames = b.eval('window.ctFrames')[frames_before:]
        figures.append(('the praise without a key / 10 s', '%.4f' % ((frames[-1][0] - frames[0][0]) / 10000)))
    finally:
        b.close()
        site_server.close()

    print_figures(figures)


def print_figures(figures):
    width = max(len(name) for name, _ in figures)
    for name, value in figures:
        print('%-*s  %s' % (width, name, value))


def renderer_pid(b):
    info = b.send('SystemInfo.getProcessInfo', session=False)['processInfo']
    renderers = [p for p in info if p['type'] == 'renderer']
    return renderers[-1]['id']


def process_cpu(b, pid):
    info = b.send('SystemInfo.getProcessInfo', session=False)['processInfo']
    return next(p['cpuTime'] for p in info if p['id'] == pid)


def rss_mb(pid):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1]) / 1024
    return 0


if __name__ == '__main__':
    main()
