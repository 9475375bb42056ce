# A private X screen for the tests of the real window (sourced by
# tests/shell/window_*.sh): Xvfb on a free display, a small window manager as
# on a desktop, the tutorial in it, keys, pictures of the screen.
#
# Needs: bin (the build folder), src (the source folder), work (a scratch folder).
# Call the functions directly, not inside $(...): the processes they start
# must belong to the calling shell.
# Gives: DISPLAY, app_pid, window, window_geometry ("X Y W H"), and the
# functions below. x_cleanup is for the EXIT trap.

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

# Waits up to $1 seconds for the command after it to succeed.
await() {
  local limit=$(($1 * 10)) i
  shift
  for ((i = 0; i < limit; i++)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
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

# x_start WxH: the X server (it names its display on fd 3) and the window manager.
x_start() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
  xvfb_pid=$!
  await 10 test -s "$work/display" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  evilwm -fn fixed >"$work/wm.log" 2>&1 </dev/null &
  wm_pid=$!
  await 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    { echo "the window manager did not start"; return 1; }
}

# app_start [VAR=VALUE...]: the tutorial in the build folder, standard error
# into $work/stderr; waits for its window and the first picture.
app_start() {
  (cd "$bin" && exec env "$@" ./clock-tutorial) 2>"$work/stderr" >"$work/stdout" </dev/null &
  app_pid=$!
  await 10 sh -c "xdotool search --onlyvisible --pid $app_pid | grep -q ." || { echo "no window appeared"; app_stop; return 1; }
  window=$(xdotool search --onlyvisible --pid "$app_pid" | head -n1)
  # Full screen: wait until the window covers the screen, then for a picture.
  local screen
  screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}')
  await 5 sh -c "xdotool getwindowgeometry $window | grep -q 'Geometry: $screen'" || true
  window_geometry=$(xdotool getwindowgeometry --shell "$window" | awk -F= '
    $1 == "X" {x = $2} $1 == "Y" {y = $2} $1 == "WIDTH" {w = $2} $1 == "HEIGHT" {h = $2}
    END {print x, y, w, h}')
  await 10 picture_shown || { echo "no picture appeared"; app_stop; return 1; }
}

picture_shown() {
  "$work/window_shot" snap "$work/probe.ppm" && [ "$("$work/window_shot" count "$work/probe.ppm" $window_geometry 0 199 |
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
