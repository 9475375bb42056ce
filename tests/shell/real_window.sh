#!/usr/bin/env bash
# labels: window
# The tutorial in a real window: build/clock-tutorial on a private X server
# (Xvfb, no GPU: SDL's software rendering) with a small window manager, as on
# a desktop. It must open full screen, show the 320x200 picture as a centred
# 4:3 picture between black borders, take a key, switch to a window and back
# with Alt+Enter, and end with exit code 0 when its window is closed, saying
# nothing on standard error.
#
# The screen is 1024x600, so the picture is 800x600 at x 112 with a black
# border of 112 pixels on either side; one picture pixel is 2.5 screen pixels
# wide and 3 tall. The greeting page's title band (picture x 1..319, y 1..50,
# colour 1) lands on screen x 114.5..912 and y 3..153.
set -euo pipefail

bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
for tool in Xvfb xdotool xprop evilwm c++; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/setup installs it)"
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  for p in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# A small X client for what xdotool cannot do: read the screen's pixels, and
# ask a window to close as a desktop's close button does (WM_DELETE_WINDOW).
cat >"$work/xprobe.cpp" <<'CPP'
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
unsigned long At(XImage* image, int x, int y) { return XGetPixel(image, x, y) & 0xFFFFFFUL; }
}

// xprobe stats        screen width and height, the box of non-black pixels,
//                     then how many pixels are green, red, yellow, any other
// xprobe row Y        the runs of one colour along row Y: "FIRST-LAST RRGGBB"
// xprobe close WINDOW asks the window to close
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 2;
    const std::string what = argv[1];
    if (what == "close" && argc == 3) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = std::strtoul(argv[2], nullptr, 0);
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
        XSync(d, False);
        return 0;
    }
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return 2;
    if (what == "stats") {
        int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
        long counts[4] = {0, 0, 0, 0};
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                const unsigned long c = At(image, x, y);
                if (c == 0) continue;
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                if (y > y1) y1 = y;
                ++counts[c == 0x55FF55 ? 0 : c == 0xFF5555 ? 1 : c == 0xFFFF55 ? 2 : 3];
            }
        }
        std::printf("%d %d %d %d %d %d %ld %ld %ld %ld\n", a.width, a.height, x0, y0, x1, y1, counts[0], counts[1],
                    counts[2], counts[3]);
    } else if (what == "row" && argc == 3) {
        const int y = std::atoi(argv[2]);
        int start = 0;
        for (int x = 1; x <= a.width; ++x) {
            if (x == a.width || At(image, x, y) != At(image, start, y)) {
                std::printf("%d-%d %06lX\n", start, x - 1, At(image, start, y));
                start = x;
            }
        }
    } else {
        return 2;
    }
    return 0;
}
CPP
"${CXX:-c++}" -O1 -o "$work/xprobe" "$work/xprobe.cpp" -lX11 || fail "cannot build the X helper (libx11-dev?)"
probe() { "$work/xprobe" "$@"; }

# How long a wait for the screen may take: a loaded machine or the sanitizer
# build may need many times what a quiet one does; only a failure waits this long.
x_wait=${CT_X_WAIT:-120}

# await SECONDS COMMAND...: runs the command until it succeeds, for up to
# SECONDS of wall-clock time (however long each try takes); 1 if it never did.
await() {
  local end=$((SECONDS + $1))
  shift
  while :; do
    if "$@" >/dev/null 2>&1; then return 0; fi
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# A private X server on the first free display; it tells its number on fd 3.
# -noreset: a server whose last client leaves (the first xprop below, ahead
# of a slow window manager) would start afresh and refuse clients a moment.
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
await "$x_wait" test -s "$work/display" || fail "waited $x_wait s for Xvfb to name its display: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

evilwm -fn fixed >"$work/wm.log" 2>&1 &
wm_pid=$!
await "$x_wait" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  fail "waited $x_wait s for the window manager to take the screen: $(head -c 300 "$work/wm.log")"

# One run of the program with the renderer named (empty: the one SDL picks).
run_once() {
  local renderer=$1
  echo "== renderer: ${renderer:-the default}"
  cd "$bin"
  SDL_RENDER_DRIVER=$renderer ./clock-tutorial 2>"$work/stderr" &
  app_pid=$!

  # The window is looked for afresh on every look: the program may make it
  # again while it starts.
  find_window() { window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1); [ -n "$window" ]; }
  await "$x_wait" find_window || fail "waited $x_wait s for a visible window of the program; there was none"

  # Full screen: the window covers the whole screen.
  geometry() { xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ {print $2}'; }
  full_screen() { find_window && [ "$(geometry)" = 1024x600 ]; }
  await "$x_wait" full_screen ||
    fail "waited $x_wait s for the window to cover the screen (1024x600); it is $(geometry)"

  # The greeting page's title band appears.
  band_shown() { [ "$(probe stats | awk '{print $7}')" -gt 100000 ]; }
  await "$x_wait" band_shown || fail "waited $x_wait s for the title band (over 100000 green pixels): $(probe stats)"

  read -r width height x0 y0 x1 y1 green red yellow other < <(probe stats)
  echo "screen ${width}x${height}, picture box ($x0,$y0)-($x1,$y1), green $green red $red yellow $yellow other $other"
  [ "$x0" -ge 112 ] && [ "$x1" -le 911 ] || fail "something is drawn on the black borders: x $x0..$x1"
  [ "$x0" -le 114 ] && [ "$x1" -ge 911 ] || fail "the picture does not reach from x 112 to 911: x $x0..$x1"

  # A row through the band above the title text (picture row 10): black border,
  # one softened pixel where picture column 1 begins at x 114.5, the band in
  # colour 1 up to the picture's right edge, black border. Every column of the
  # band has the same colour: nothing blurred, no uneven columns.
  row=$(probe row 31)
  echo "row 31: $(echo "$row" | tr '\n' ' ')"
  mapfile -t runs <<<"$row"
  [ "${#runs[@]}" -eq 4 ] || fail "row 31 should be border, one edge pixel, band, border: $row"
  [ "${runs[0]}" = "0-113 000000" ] || fail "left border: ${runs[0]}"
  [[ "${runs[1]}" == "114-114 "* ]] || fail "the band's left edge is more than one pixel wide: ${runs[1]}"
  [ "${runs[2]}" = "115-911 55FF55" ] || fail "the band should be 55FF55 from x 115 to 911: ${runs[2]}"
  [ "${runs[3]}" = "912-1023 000000" ] || fail "right border: ${runs[3]}"

  # A key reaches the name field: the letter appears on the screen.
  before=$(probe stats)
  xdotool key --window "$window" e
  changed() { [ "$(probe stats)" != "$before" ]; }
  await "$x_wait" changed || fail "waited $x_wait s for the key e to change the screen; it did not"

  # Alt+Enter: a window of 640x480 (two times 320x240 fits four fifths of the
  # screen), then full screen again.
  xdotool key --window "$window" alt+Return
  await "$x_wait" sh -c "xdotool getwindowgeometry $window | grep -q 'Geometry: 640x480'" ||
    fail "waited $x_wait s for Alt+Enter to give a 640x480 window; it is $(geometry)"
  xdotool key --window "$window" alt+Return
  await "$x_wait" sh -c "xdotool getwindowgeometry $window | grep -q 'Geometry: 1024x600'" ||
    fail "waited $x_wait s for Alt+Enter again to give full screen; it is $(geometry)"

  # Closing the window ends the program at once with exit code 0.
  probe close "$window"
  await 30 sh -c "! kill -0 $app_pid 2>/dev/null" || fail "the program still ran 30 s after its window was closed"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status after closing the window: $(cat "$work/stderr")"
  if [ -s "$work/stderr" ]; then fail "the program wrote to standard error: $(cat "$work/stderr")"; fi
}

# The system's graphics and message-bus libraries keep a few allocations until
# the process ends; in sanitizer builds those are not the program's leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

run_once ""
run_once software
echo "PASS: full screen, centred 4:3 picture, keys, Alt+Enter, close with exit code 0, with either renderer"
