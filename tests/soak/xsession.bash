# A private X screen for the tests of the real window (sourced by
# tests/shell/window_*.sh): Xvfb on a free display, a small window manager as
# on a desktop, the tutorial in it, keys, pictures of the screen.
#
# A test opens with
#   set -euo pipefail
#   source "${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}/tests/soak/xsession.bash"
# which gives bin (the build folder, CT_BINARY_DIR), src (the source folder),
# work (a scratch folder) and an EXIT trap that ends the X session and
# removes work (a test with more to end sets its own, calling x_cleanup).
# Call the functions directly, not inside $(...): the processes they start
# must belong to the calling shell.
# Gives besides: DISPLAY, app_pid, window, window_geometry ("X Y W H"), and
# the functions below.

bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
src=${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}
work=$(mktemp -d)
trap 'x_cleanup; rm -rf "$work"' EXIT

xvfb_pid=""
wm_pid=""
app_pid=""
window=""
window_geometry=""

x_cleanup() {
  app_stop
  for p in "$wm_pid" "$xvfb_pid"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
  done
  wait 2>/dev/null || true
}

# app_stop: ends the program if it still runs, while its display is still
# there (without it, it may hang on its way out): asked first (SDL makes
# SIGTERM a request to quit), then killed.
app_stop() {
  [ -n "$app_pid" ] || return 0
  kill "$app_pid" 2>/dev/null || true
  local i
  for ((i = 0; i < 20; i++)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

# How long a wait for the screen may take: a loaded or slow machine, or the
# sanitizer build, may need many times what a quiet one does. Only a failure
# waits this long.
x_wait=${CT_X_WAIT:-120}

# await SECONDS COMMAND...: runs the command until it succeeds; gives up (1)
# only when SECONDS of wall-clock time have passed and it was tried ten times
# a second's worth, so a slow try on a busy machine does not shorten the wait.
await() {
  local end=$((SECONDS + $1)) tries=$(($1 * 10)) i=0
  shift
  while :; do
    if "$@" >/dev/null 2>&1; then return 0; fi
    i=$((i + 1))
    ((SECONDS < end || i < tries)) || return 1
    sleep 0.1
  done
}

# x_tools_ready: every tool there, and window_shot built; else says what is missing.
x_tools_ready() {
  local tool
  for tool in Xvfb xdotool evilwm "${CXX:-c++}"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is missing (scripts/setup installs it)"
      return 1
    fi
  done
  "${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/window_shot" "$src/tests/soak/window_shot.cpp" -lX11 ||
    { echo "cannot build window_shot (libx11-dev?)"; return 1; }
}

# x_start WxH: the X server (it names its display on fd 3) and the window
# manager. Where the window manager does not take the screen (it once could
# not open the display on a machine busy with other X servers), both are
# started once more, and what they said is shown.
x_start() {
  x_start_once "$1" && return 0
  echo "x_start: starting the X server once more"
  x_stop_server
  x_start_once "$1"
}

x_start_once() {
  rm -f "$work/display"
  # -noreset: a server whose last client leaves (the first xprop below, ahead
  # of a slow window manager) would start afresh and refuse clients a moment.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
  xvfb_pid=$!
  await "$x_wait" test -s "$work/display" ||
    { echo "waited $x_wait s for Xvfb to name its display; it said: $(cat "$work/xvfb.log")"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  evilwm -fn fixed >"$work/wm.log" 2>&1 </dev/null &
  wm_pid=$!
  await "$x_wait" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || {
    local alive=no
    if kill -0 "$xvfb_pid" 2>/dev/null; then alive=yes; fi
    echo "waited $x_wait s for the window manager to take the screen $DISPLAY; it said:" \
      "$(head -c 300 "$work/wm.log"); Xvfb (still running: $alive) said: $(head -c 600 "$work/xvfb.log")"
    return 1
  }
}

# x_stop_server: the window manager and the X server ended.
x_stop_server() {
  local p
  for p in "$wm_pid" "$xvfb_pid"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
  done
  for p in "$wm_pid" "$xvfb_pid"; do
    if [ -n "$p" ]; then wait "$p" 2>/dev/null || true; fi
  done
  wm_pid=""
  xvfb_pid=""
}

# app_with ARG...: from here on app_start runs the tutorial with these
# arguments first: a folder of its own ($work/app) holds the lesson text and a
# ./clock-tutorial that execs the real one with them (exec keeps the process,
# so its window is found). $real is the build folder.
app_with() {
  real=$bin
  bin=$work/app
  mkdir -p "$bin"
  ln -sf "$real/tikoda.txt" "$bin/tikoda.txt"
  {
    printf '#!/bin/sh\nexec'
    printf ' %q' "$real/clock-tutorial" "$@"
    printf ' "$@"\n'
  } >"$bin/clock-tutorial"
  chmod +x "$bin/clock-tutorial"
}

# app_start [VAR=VALUE...]: the tutorial in the build folder, standard error
# into $work/stderr; waits for its window to cover the screen (it starts full
# screen) and for its first picture. The window is looked for afresh on every
# look: the program may make its window again while it starts. With
# app_framed set (a window manager that frames it), any size will do.
app_start() {
  (cd "$bin" && exec env "$@" ./clock-tutorial) 2>"$work/stderr" >"$work/stdout" </dev/null &
  app_pid=$!
  local screen end=$((SECONDS + x_wait)) seen="no visible window of the program"
  screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}')
  while :; do
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
    window_geometry=""
    if [ -n "$window" ]; then
      window_geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | awk -F= '
        $1 == "X" {x = $2} $1 == "Y" {y = $2} $1 == "WIDTH" {w = $2} $1 == "HEIGHT" {h = $2}
        END {if (w != "") print x, y, w, h}')
      if [ -z "$window_geometry" ]; then
        seen="window $window, gone again before its size was read"
      else
        local size
        size=$(awk '{print $3 "x" $4}' <<<"$window_geometry")
        if [ "$size" != "$screen" ] && [ -z "${app_framed:-}" ]; then
          seen="window $window of $size at $window_geometry, not yet the screen's $screen"
        elif picture_shown; then
          return 0
        else
          seen="window $window covering the screen, all black"
        fi
      fi
    fi
    if ! kill -0 "$app_pid" 2>/dev/null; then
      seen="$seen; then the program ended"
      break
    fi
    ((SECONDS < end)) || break
    sleep 0.2
  done
  echo "waited $x_wait s for the program's window to cover the screen ($screen) and show a picture; saw: $seen"
  app_stop
  return 1
}

picture_shown() {
  "$work/window_shot" snap "$work/probe.ppm" 2>/dev/null && [ "$("$work/window_shot" count "$work/probe.ppm" $window_geometry 0 199 |
    awk '{print $2 + $3 + $4}')" -gt 0 ]
}

# press KEY...: xdotool key names (x, Return, Escape, Prior, Next), one after another.
press() {
  # A key that ends the program leaves its key release nowhere to go: not a failure here.
  xdotool key --window "$window" --delay 80 "$@" 2>>"$work/xdotool.log" || true
}

# snap NAME: the screen into $work/NAME.ppm.
snap() { "$work/window_shot" snap "$work/$1.ppm"; }

# same_picture NAME SHOT.bin [FIRST_ROW LAST_ROW]: the screen NAME shows the shot.
same_picture() {
  local name=$1 shot=$2
  shift 2
  "$work/window_shot" compare "$work/$name.ppm" "$shot" $window_geometry "$@"
}

# until_same NAME SHOT.bin [FIRST_ROW LAST_ROW]: snaps the screen into
# $work/NAME.ppm until it shows the shot, for up to x_wait seconds; else says
# what differed the last time.
until_same() {
  local name=$1 shot=$2 end=$((SECONDS + x_wait))
  shift 2
  while :; do
    if snap "$name" && same_picture "$name" "$shot" "$@" >"$work/compare.txt"; then return 0; fi
    if ! kill -0 "$app_pid" 2>/dev/null; then
      echo "the program ended while the screen was awaited to show $(basename "$shot")"
      return 1
    fi
    ((SECONDS < end)) || break
    sleep 0.25
  done
  echo "waited $x_wait s for the screen to show $(basename "$shot")${1:+ (rows $1 to ${2:-199})}; the last look differed:"
  head -n 5 "$work/compare.txt"
  return 1
}

# close_window: as the desktop's close button does.
close_window() { "$work/window_shot" close "$window"; }

# app_end SECONDS: waits that long for the program to end; its status in
# app_status, or 1 with app_status "none" when it is still running.
app_end() {
  app_status=none
  await "$1" sh -c "! kill -0 $app_pid 2>/dev/null" || return 1
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=""
}
