"""Roads through the tutorial for the web tests, in the replay host's script
format, and how to play them to a browser page.

A key is pressed in the page when the program waits for a key, as the
replay presses it after the script's wait; a line "# now" before a keys
line presses its keys at once instead (during an animation or a praise,
which the key cuts short). Shots are taken where the program waits for a
key, so the moment is the same in both, whatever the browser's timing."""
import os
import re
import subprocess
import tempfile
import time

NAMED = {'Enter': 'Enter', 'Esc': 'Escape', 'Space': 'Space', 'Backspace': 'Backspace', 'Tab': 'Tab',
         'PgUp': 'PageUp', 'PgDn': 'PageDown', 'Up': 'ArrowUp', 'Down': 'ArrowDown', 'Left': 'ArrowLeft',
         'Right': 'ArrowRight', 'Home': 'Home', 'End': 'End', 'Ins': 'Insert', 'Del': 'Delete'}
PUNCTUATION = {',': 'Comma', '.': 'Period', ';': 'Semicolon', '/': 'Slash', '-': 'Minus', '=': 'Equal'}


def key_code(token):
    """The browser's code of a key in the script's notation, and its Shift."""
    if token.startswith('<'):
        return NAMED[token[1:-1]], False
    if token.isdigit():
        return 'Digit' + token, False
    if token.isalpha():
        return 'Key' + token.upper(), token.isupper()
    return PUNCTUATION[token], False


def tokens(text):
    return [t for t in re.findall(r'<[^>]+>|\S', text)]


def steps(script):
    """(kind, value): ('key', (token, now)), ('shot', name)."""
    out = []
    now = False
    for line in script.splitlines():
        line = line.strip()
        if line == '# now':
            now = True
        elif line.startswith('# hook '):
            out.append(('hook', line[7:].strip()))
        elif line.startswith('keys '):
            for t in tokens(line[5:]):
                out.append(('key', (t, now)))
            now = False
        elif line.startswith('shot '):
            out.append(('shot', line[5:].strip()))
    return out


def run_replay(replay, lesson_dir, script, seed, args=()):
    """The replay host's shots of the script: {name: 64000 bytes}, its exit
    status and its trace; args: further arguments of the replay host."""
    with tempfile.TemporaryDirectory(prefix='ct-web-replay-') as shots:
        path = os.path.join(shots, 'road.script')
        with open(path, 'w', encoding='utf-8') as f:
            f.write(script)
        done = subprocess.run([replay, '--dir', lesson_dir, '--script', path, '--shots', shots, '--seed', str(seed),
                               '--trace', os.path.join(shots, 'trace')] + list(args), capture_output=True, timeout=60)
        out = {}
        for name in os.listdir(shots):
            if name.endswith('.bin'):
                with open(os.path.join(shots, name), 'rb') as f:
                    out[name] = f.read()
        with open(os.path.join(shots, 'trace'), encoding='utf-8') as f:
            trace = f.read()
        return out, done.returncode, trace


WAITING = 'Module.ctWeb && Module.ctWeb.state().waitingForKey'


def play(browser, script, timeout=40, press=None, hooks=None):
    """Plays the script's keys to the page; returns the canvas at each shot.
    press(code, shift) presses a key (default: the keyboard); a line
    "# hook NAME" calls hooks[NAME]() at that point."""
    shots = {}
    for kind, value in steps(script):
        if kind == 'hook':
            if hooks and value in hooks:
                hooks[value]()
            continue
        if kind == 'shot':
            browser.wait_for(WAITING, timeout, 'a key wait for shot ' + value)
            shots[value] = browser.canvas_indices()
            continue
        token, now = value
        if not now:
            browser.wait_for(WAITING, timeout, 'a key wait for key ' + token)
        code, shift = key_code(token)
        if press:
            press(code, shift)
        else:
            browser.key(code, modifiers=8 if shift else 0)
    return shots


def play_in_real_time(browser, script, timeout=10):
    """Plays the script as a pupil would: its waits as real pauses, each key
    once the one before it has been read (or discarded by the program)."""
    for line in script.splitlines():
        line = line.strip()
        if line.startswith('wait '):
            until = time.monotonic() + int(line[5:]) / 1000
            while time.monotonic() < until:
                browser.pump(0.01)
        elif line.startswith('keys '):
            for token in tokens(line[5:]):
                before = browser.eval('Module.ctWeb.state().reads')
                code, shift = key_code(token)
                browser.key(code, modifiers=8 if shift else 0)
                browser.wait_for('Module.ctWeb.state().reads > %d' % before, timeout, 'key %s read' % token)


# Into the tutorial: a name, a turn of the greeting's clock, and the contents page.
START = """\
shot greeting.bin
wait 500
keys s i <Enter>
wait 500
keys 1 2 3 <Enter>
wait 500
shot contents.bin
"""

# The sun and the moon (page 6), stopped by a key; page 7; page 8's clock set to 7:00.
SKY_AND_CLOCK = START + """\
wait 500
keys 2
wait 800
# hook sky
# now
keys <Enter>
wait 500
shot page7.bin
wait 500
keys <Enter>
wait 500
keys 1 1 1 1 1 1 1 <Enter>
wait 10500
shot page8-answered.bin
wait 500
keys <Esc>
"""

# Page 14's two answers (the praise cut short), page 15's first answer, then
# its exercise with random times (drawn from the seed).
RANDOM_PAGE = START + """\
wait 500
keys 5
wait 500
keys 3
wait 300
# now
keys <Space>
wait 500
keys 3
wait 300
# now
keys <Space>
wait 500
keys <Enter>
wait 500
shot page15.bin
wait 500
keys 6 <Enter> 3 0 <Enter>
wait 300
# now
keys <Space>
wait 500
shot page15-random.bin
"""

# Pages 20 to 23 and the end of the program.
LAST_PAGES = START + """\
wait 500
keys 8
wait 500
keys <Enter>
wait 500
shot page21.bin
wait 500
keys 5 <Enter>
wait 500
keys 1 1
wait 500
keys 2 5 <Enter>
wait 300
# now
keys <Space>
wait 500
keys <Enter>
wait 500
keys 2
wait 300
# now
keys <Space>
wait 500
keys 1 <Enter> 6 <Enter> 9 3 <Enter>
wait 300
# now
keys <Space>
wait 500
keys <Enter>
wait 500
shot end.bin
wait 500
keys <Enter>
"""


# Before the page loads: when the tone of each beep is switched on and each
# state the page's audio takes, so that ctBeepLate() tells how late the last
# beep's first sample came after its key (ms): at the tone switched on when
# the audio was running at the key, else when it ran again (null before the
# beep; 1e9 when it never ran).
BEEP_WATCH = """(() => {
  const beep = window.ctBeep = { keys: [], on: [], states: [] };
  window.addEventListener('keydown', () => beep.keys.push(performance.now()), true);
  const set = AudioParam.prototype.setValueAtTime;
  AudioParam.prototype.setValueAtTime = function (v) {
    if (this.defaultValue === 1 && v > 0) beep.on.push(performance.now());  // a gain switched on
    return set.apply(this, arguments);
  };
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  function Watched() {
    const c = new Real();
    beep.states.push([performance.now(), c.state]);
    c.addEventListener('statechange', () => beep.states.push([performance.now(), c.state]));
    return c;
  }
  Watched.prototype = Real.prototype;
  window.AudioContext = window.webkitAudioContext = Watched;
  window.ctBeepLate = () => {
    const key = beep.keys[beep.keys.length - 1];
    const on = beep.on.find(t => t >= key);
    if (on === undefined) return null;
    const atKey = beep.states.filter(s => s[0] < key).pop();
    if (atKey && atKey[1] === 'running') return on - key;
    const again = beep.states.find(s => s[0] >= key && s[1] === 'running');
    return again ? Math.max(on, again[0]) - key : 1e9;
  };
})();"""


# Page 16's clock (5:51 with seed 6) read first as the next hour, which shows
# a hint on the second try, then right; Esc at the page end closes the lesson.
HINT_ON_PAGE_16 = START + """\
wait 500
keys 6
wait 500
keys <PgUp>
wait 500
keys 3
# now
keys x
wait 500
keys 6 <Enter> 5 1 <Enter>
# now
keys x
wait 500
shot second.bin
keys 5 <Enter> 5 1 <Enter>
# now
keys x
wait 500
keys x
wait 500
keys <Esc>
"""
