#!/usr/bin/env bash
# The real window where the desktop does little: no window manager at all,
# GL refused or missing, a renderer named, and a window manager without full
# screen (twm). For
# each way of starting the program:
# - one window from start to end: a single window is made and mapped, never
#   unmapped, never made again;
# - its title is the desktop entry's Hebrew and English names (the English
#   one alone in the Latin-1 WM_NAME);
# - the greeting page shows, covering the screen, and after the window is
#   resized (and, under twm, minimised and restored) the picture fits the
#   new size, centred at 4:3 (every picture pixel's centre has the colour of
#   the replay host's shot); under twm, after Alt+Enter to a window and back
#   it again fits what the title bar leaves of the screen, as at start;
# - it ends with exit code 0 when its window is closed, saying nothing.
set -euo pipefail
watch_pid=""
keeper_pid=""
# shellcheck source-path=SCRIPTDIR source=../soak/xsession.bash
source "${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}/tests/soak/xsession.bash"
cleanup() {
  local p
  for p in "$watch_pid" "$keeper_pid"; do [ -z "$p" ] || kill "$p" 2>/dev/null || true; done
  x_cleanup
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

x_tools_ready || fail "the X tools are not ready"

# A watcher of the screen's top-level windows: one line for each window
# made, mapped, unmapped or destroyed ("create 0x...", ...), as it happens.
cat >"$work/xwatch.cpp" <<'CPP'
#include <X11/Xlib.h>

#include <cstdio>
#include <string_view>

// xwatch        the events, until killed
// xwatch mark   makes and destroys a window of its own and prints its number:
//               once the watcher has told of it, it has told of all before
// xwatch wm     exit status 0 when a window manager holds the screen
// xwatch atom NAME  makes the atom NAME known to the server
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 2;
    if (argc > 1 && std::string_view(argv[1]) == "wm") {
        // Only a window manager redirects the root window's children.
        XWindowAttributes a{};
        XGetWindowAttributes(d, DefaultRootWindow(d), &a);
        return (a.all_event_masks & SubstructureRedirectMask) != 0 ? 0 : 1;
    }
    if (argc > 2 && std::string_view(argv[1]) == "atom") {
        XInternAtom(d, argv[2], False);
        XCloseDisplay(d);
        return 0;
    }
    if (argc > 1 && std::string_view(argv[1]) == "mark") {
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XSync(d, False);
        std::printf("0x%lx\n", static_cast<unsigned long>(w));
        XDestroyWindow(d, w);
        XCloseDisplay(d);
        return 0;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    while (true) {
        XEvent e;
        XNextEvent(d, &e);
        const char* what = e.type == CreateNotify    ? "create"
                           : e.type == MapNotify     ? "map"
                           : e.type == UnmapNotify   ? "unmap"
                           : e.type == DestroyNotify ? "destroy"
                                                     : nullptr;
        if (what == nullptr) continue;
        const Window w = e.type == CreateNotify ? e.xcreatewindow.window
                         : e.type == MapNotify  ? e.xmap.window
                         : e.type == UnmapNotify ? e.xunmap.window
                                                 : e.xdestroywindow.window;
        std::printf("%s 0x%lx\n", what, static_cast<unsigned long>(w));
        std::fflush(stdout);
    }
}
CPP
"${CXX:-c++}" -std=c++20 -O1 -o "$work/xwatch" "$work/xwatch.cpp" -lX11 || fail "cannot build the X watcher"

# The greeting page as the replay host draws it.
# (The run ends when the greeting asks for a key after the script's last.)
printf 'wait 500\nshot greeting.bin\n' >"$work/greeting.txt"
"$bin/clock-tutorial-replay" --dir "$bin" --script "$work/greeting.txt" --shots "$work" --seed 1 \
  2>"$work/replay.err" || true
[ -s "$work/greeting.bin" ] || fail "the replay host made no shot of the greeting: $(cat "$work/replay.err")"

title_he=$(sed -n 's/^Name\[he\]=//p' "$src/desktop/clock-tutorial.desktop")
title_en=$(sed -n 's/^Name=//p' "$src/desktop/clock-tutorial.desktop")
want_title="$title_he - $title_en"

# The window manager x_start brings is sent away: no window manager at all.
# A client stays connected throughout: an X server whose last client leaves
# starts afresh, and refuses new clients for a moment.
x_start 1024x600 || fail "no X screen"
"$work/xwatch" >/dev/null &
keeper_pid=$!
kill "$wm_pid"
wait "$wm_pid" 2>/dev/null || true
wm_pid=""

# The window's place on the screen, as X gives it (xdotool counts a frame's
# offset twice).
geometry_of() {
  xwininfo -id "$window" | awk '
    /Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {print x, y, w, h}'
}
# Framed below a title bar: the rest of the screen, to within a frame's border.
covers_what_is_left() {
  geometry_of | awk '{exit !($1 >= 0 && $2 > 0 && $1 + $3 <= 1024 && $2 + $4 <= 600 && $1 + $3 >= 1020 && $2 + $4 >= 596)}'
}
shows_greeting() {
  snap screen && same_picture screen "$work/greeting.bin" >"$work/compare.txt"
}

# One start of the program with the environment given (VAR=VALUE...).
run_once() {
  echo "== ${*:-plain}"
  rm -f "$work/events"
  "$work/xwatch" >"$work/events" &
  watch_pid=$!
  await 10 grep -q ready "$work/events" || fail "the X watcher did not start"
  app_start "$@" || fail "the program did not come up ($*): $(head -c 300 "$work/stderr")"

  if [ -z "$wm_pid" ]; then
    # Without a window manager the window covers the screen itself.
    [ "$(geometry_of)" = "0 0 1024 600" ] || fail "the window does not cover the screen: $(geometry_of)"
  else
    # twm frames it with a title bar: what is left of the screen, none of it cut off.
    await 10 covers_what_is_left || fail "the window does not cover what is left of the screen: $(geometry_of)"
  fi
  local started
  started=$(geometry_of)
  window_geometry=$(geometry_of)
  await 10 shows_greeting || fail "the greeting does not fill the screen at 4:3: $(head -n 5 "$work/compare.txt")"

  title=$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  [ "$title" = "$want_title" ] || fail "the window's title is \"$title\", not \"$want_title\""
  latin=$(xprop -id "$window" WM_NAME)
  [ "$latin" = "WM_NAME(STRING) = \"$title_en\"" ] || fail "the window's WM_NAME is $latin, not \"$title_en\""
  xprop -id "$window" _NET_WM_ICON >"$work/icon.txt" || true
  grep -q 'Icon (48 x 48)' "$work/icon.txt" || fail "the window has no icon: $(head -c 200 "$work/icon.txt")"

  # Resized (wider and narrower than the picture's 4:3, and within the screen, so
  # that a title bar cannot push it off): the picture follows.
  xdotool windowsize "$window" 900 500
  await 10 sh -c "xdotool getwindowgeometry $window | grep -q 'Geometry: 900x500'" ||
    fail "the window was not resized: $(geometry_of)"
  window_geometry=$(geometry_of)
  await 10 shows_greeting || fail "after a resize to 900x500 the picture does not fit: $(head -n 5 "$work/compare.txt")"
  xdotool windowsize "$window" 640 560
  await 10 sh -c "xdotool getwindowgeometry $window | grep -q 'Geometry: 640x560'" ||
    fail "the window was not resized: $(geometry_of)"
  window_geometry=$(geometry_of)
  await 10 shows_greeting || fail "after a resize to 640x560 the picture does not fit: $(head -n 5 "$work/compare.txt")"

  if [ -n "$wm_pid" ]; then
    # Minimised and restored: the picture comes back whole.
    xdotool windowminimize "$window"
    await 10 sh -c "! xdotool search --onlyvisible --pid $app_pid | grep -q ." || fail "the window was not minimised"
    xdotool windowmap "$window"
    await 10 sh -c "xdotool search --onlyvisible --pid $app_pid | grep -q ." || fail "the window was not restored"
    window_geometry=$(geometry_of)
    await 10 shows_greeting ||
      fail "after minimise and restore the picture is not whole: $(head -n 5 "$work/compare.txt")"
    echo "ok: minimised and restored"

    # Alt+Enter to a window in the screen's middle and back, twice: the
    # window comes back as it started, covering what the title bar leaves of
    # the screen, none of it off the screen. (A frame's border may be left
    # over at the right and the bottom: where twm showed the window a moment
    # before moving it to its place, the window shrank to fit that place.)
    local round
    for round in 1 2; do
      press alt+Return
      await 30 sh -c "xwininfo -id $window | awk '/Width:/ {w = \$NF} /Height:/ {h = \$NF} END {exit !(w == 640 && h == 480)}'" ||
        fail "Alt+Enter did not make a window of 640x480: $(geometry_of)"
      press alt+Return
      await 30 covers_what_is_left ||
        fail "after Alt+Enter twice (round $round) the window does not cover what is left of the screen:" \
          "$(geometry_of), at start $started"
      window_geometry=$(geometry_of)
      await 30 shows_greeting ||
        fail "after Alt+Enter twice the picture does not fit the window: $(head -n 5 "$work/compare.txt")"
    done
    echo "ok: Alt+Enter to a window and back: $(geometry_of) (at start $started)"
  fi

  # One window, made and mapped once, never unmapped, until now (seen
  # without a window manager, which would make windows of its own).
  local mark
  mark=$("$work/xwatch" mark)
  await 10 grep -q "^create $mark$" "$work/events" || fail "the X watcher fell behind"
  sed "/^create $mark$/,\$d" "$work/events" >"$work/events.run"
  local creates maps unmaps
  creates=$(grep -c '^create' "$work/events.run" || true)
  maps=$(grep -c '^map' "$work/events.run" || true)
  unmaps=$(grep -c '^unmap' "$work/events.run" || true)
  if [ -z "$wm_pid" ]; then
    [ "$creates" -eq 1 ] && [ "$maps" -eq 1 ] && [ "$unmaps" -eq 0 ] ||
      fail "not one window from start to end: $(tr '\n' ' ' <"$work/events.run")"
  fi
  kill "$watch_pid" 2>/dev/null || true
  wait "$watch_pid" 2>/dev/null || true
  watch_pid=""

  close_window
  app_end 10 || fail "the program did not end when its window was closed"
  [ "$app_status" -eq 0 ] || fail "exit code $app_status after closing the window: $(head -c 300 "$work/stderr")"
  [ ! -s "$work/stderr" ] || fail "the program wrote to standard error: $(head -c 300 "$work/stderr")"
  echo "ok: one window, titled, the picture fitting 1024x600, 900x500 and 640x560"
}

run_once
run_once LIBGL_ALWAYS_INDIRECT=1
run_once SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1
run_once SDL_RENDER_DRIVER=software  # a renderer named: SDL's, not the window's own pixels

# twm: a window manager that knows no full screen.
command -v twm >/dev/null || fail "twm is missing (scripts/setup installs it)"
# Its fonts, from the few every X server has.
printf '%s "fixed"\n' TitleFont ResizeFont MenuFont IconFont IconManagerFont >"$work/twmrc"
app_framed=1  # app_start: a window inside the screen, framed, not covering it
# A program that knows the old Motif hints (most desktops run one) has made
# their atom known: SDL then asks for the frame by them, and twm gives the
# window a title bar (without the atom SDL marks the window as one that
# belongs to the screen, and twm leaves it bare).
"$work/xwatch" atom _MOTIF_WM_HINTS || fail "cannot name an atom"
twm -f "$work/twmrc" >"$work/twm.log" 2>&1 </dev/null &
wm_pid=$!
await 10 "$work/xwatch" wm || fail "twm did not start: $(head -c 300 "$work/twm.log")"
run_once
echo "PASS: without a window manager, with GL refused or missing, under twm:" \
  "one window, its title and icon, the picture fits its size"
