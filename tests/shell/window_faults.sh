#!/usr/bin/env bash
# The real window (build/clock-tutorial on a private X screen) when the world
# misbehaves:
# - its window is closed (as by the desktop's close button) while the program
#   waits for a key (the name field, the contents page), while the day-and-night
#   animation runs (page 6), and while the wrong-answer and the right-answer
#   prompts show (page 8): every time the program ends at once with exit code
#   0 and says nothing;
# - there is no sound device (SDL's dummy driver, a driver that does not
#   exist, sound systems that are not running): the tutorial runs and beeps
#   silently, says nothing on standard error and ends with exit code 0.
# Before each close, the screen is checked against the replay host's shot
# after the same keys, so the close lands where it is meant to.
set -euo pipefail
bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
src=${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}
work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=../soak/xsession.bash
source "$src/tests/soak/xsession.bash"
trap 'x_cleanup; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The system's graphics and sound libraries keep a few allocations until the
# process ends; in the sanitizer build they are not the program's leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

x_tools_ready || { echo "FAIL: the X tools are not ready"; exit 1; }
x_start 1280x960 || { echo "FAIL: no X screen"; exit 1; }

# Steps: xdotool key names, and pauses in milliseconds (numbers of 3 digits
# or more). replay_script STEPS: the same for the replay host, each key a
# tenth of a second after the one before, as press types them.
replay_key() {
  case "$1" in
    Return) echo "<Enter>" ;;
    Escape) echo "<Esc>" ;;
    Prior) echo "<PgUp>" ;;
    Next) echo "<PgDn>" ;;
    *) echo "$1" ;;
  esac
}
# The sanitizer build draws more slowly: longer pauses there, in both.
pace=1
if grep -q '^CT_SANITIZE:BOOL=ON' "$bin/CMakeCache.txt" 2>/dev/null; then pace=2; fi
replay_script() {
  local step
  for step in $1; do
    if [[ $step =~ ^[0-9]{3,}$ ]]; then
      echo "wait $((step * pace))"
    else
      echo "keys $(replay_key "$step")"
      echo "wait 100"
    fi
  done
}
# drive STEPS: presses the keys in the window, pausing where told.
drive() {
  local step
  for step in $1; do
    if [[ $step =~ ^[0-9]{3,}$ ]]; then
      sleep "$(awk -v ms="$((step * pace))" 'BEGIN {print ms / 1000}')"
    else
      press "$step"
      sleep 0.1
    fi
  done
}

# The program's end after the window was closed or after Esc.
expect_clean_end() {
  local label=$1 limit=$2
  if ! app_end "$limit"; then
    fail "$label: the program still runs $limit s later"
    app_stop
    return 1
  fi
  if [ "$app_status" -ne 0 ]; then
    fail "$label: exit code $app_status ($(head -c 300 "$work/stderr"))"
  elif [ -s "$work/stderr" ]; then
    fail "$label: the program wrote to standard error: $(head -c 300 "$work/stderr")"
  else
    return 0
  fi
  return 1
}

name_done="a b c Return 800 x 800"
to_page8="$name_done 2 1500 x 800 x 1500"

# label | steps | picture rows that must show the replay's shot | what else
closes=(
  "the-name-field|500|0 199|"
  "the-contents-page|$name_done 500|0 199|"
  "the-animation-on-page-6|$name_done 2 1500|175 199|moving"
  "the-wrong-answer-prompt|$to_page8 Return 1000|0 199|"
  "the-right-answer-prompt|$to_page8 1 1 1 1 1 1 1 Return 1000|0 169|bottom"
)
for row in "${closes[@]}"; do
  IFS='|' read -r label steps rows extra <<<"$row"
  { replay_script "$steps"; echo "shot $label.bin"; echo "keys x"; } >"$work/$label.txt"
  status=0
  "$bin/clock-tutorial-replay" --dir "$bin" --script "$work/$label.txt" --shots "$work" --seed 1 \
    >/dev/null 2>"$work/replay.err" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 100 ]; then
    fail "$label: the replay of the keys ended with $status: $(head -c 300 "$work/replay.err")"
    continue
  fi

  app_start || { fail "$label: the program did not come up: $(head -c 300 "$work/stderr")"; continue; }
  drive "$steps"
  # A busy machine may take a while longer to draw: until_same looks again and again.
  # shellcheck disable=SC2086
  until_same "$label" "$work/$label.bin" $rows >"$work/until.txt" ||
    fail "$label: the screen is not the replay host's after the same keys: $(tr '\n' ' ' <"$work/until.txt")"
  case "$extra" in
    moving)
      moved() { snap "$label-later" && ! cmp -s "$work/$label.ppm" "$work/$label-later.ppm"; }
      await "$x_wait" moved || fail "$label: nothing moved on the screen in $x_wait s"
      ;;
    bottom)
      # shellcheck disable=SC2086
      read -r _ green red yellow other < <("$work/window_shot" count "$work/$label.ppm" $window_geometry 170 199)
      [ $((green + red + yellow + other)) -gt 0 ] || fail "$label: no prompt in the bottom strip"
      ;;
  esac
  close_window
  # At once, on a quiet machine; a loaded one gets some seconds more.
  if expect_clean_end "closing the window at $label" 30; then
    echo "ok: the window closed at $label: exit code 0, nothing said"
  fi
done

# Sound: the contents page beeps at Esc and at a letter; then topic 1, and Esc
# at the end of page 2.
for driver in dummy no-such-driver alsa pulseaudio pipewire; do
  app_start SDL_AUDIODRIVER="$driver" || { fail "sound driver $driver: the program did not come up"; continue; }
  drive "$name_done Escape 300 q 300 1 1000 Escape"
  if expect_clean_end "sound driver $driver" "$x_wait"; then
    echo "ok: sound driver $driver: runs and beeps without a word, exit code 0"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "PASS"
