#!/usr/bin/env bash
# labels: window
# The real window when its display goes away under it: another program
# destroys its window (xdotool windowclose), the X server drops its
# connection (xdotool windowkill, as when the session ends), or the X server
# itself ends. The program cannot go on without a display, but it must end
# by itself within a few seconds and not linger: a program left hanging
# keeps the sound device and a place in the pupil's task list.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../soak/xsession.bash
source "${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}/tests/soak/xsession.bash"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

x_tools_ready || { echo "FAIL: the X tools are not ready"; exit 1; }

# label | how the display goes
cases=(
  "window destroyed|xdotool windowclose \$window"
  "connection dropped|xdotool windowkill \$window"
  "X server ended|kill \$xvfb_pid"
)
for row in "${cases[@]}"; do
  IFS='|' read -r label how <<<"$row"
  x_start 1280x960 || { fail "$label: no X screen"; continue; }
  if ! app_start; then
    fail "$label: the program did not come up: $(head -c 300 "$work/stderr")"
  else
    press a b
    sleep 0.5
        eval "$how" 2>/dev/null || true
    # A few seconds on a quiet machine; a loaded one gets some more.
    if app_end 30; then
      echo "ok: $label: the program ended (exit code $app_status: $(head -n 1 "$work/stderr"))"
    else
      fail "$label: the program still runs 30 s later"
      # It may not heed SIGTERM any more: its own exit is under way.
      kill -9 "$app_pid" 2>/dev/null || true
      wait "$app_pid" 2>/dev/null || true
      app_pid=""
    fi
  fi
  x_cleanup
  wm_pid=""
  xvfb_pid=""
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "PASS"
