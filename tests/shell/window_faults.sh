#!/usr/bin/env bash
# labels: window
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
# shellcheck source-path=SCRIPTDIR source=../soak/xsession.bash
source "${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}/tests/soak/xsession.bash"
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

# A session is a replay script. script_keys reads it with the replay host's
# own reader and gives it to both sides alike: each key a tenth of a second
# after the one before, as press types them, and the script's waits longer
# in the sanitizer build (it draws more slowly).
keys_tool="$bin/tests/script_keys"
[ -x "$keys_tool" ] || { echo "FAIL: $keys_tool is not built"; exit 1; }
pace=1
if grep -q '^CT_SANITIZE:BOOL=ON' "$bin/CMakeCache.txt" 2>/dev/null; then pace=2; fi
# replay_script FILE: the script the replay host runs for the session in FILE.
replay_script() { "$keys_tool" --gap 100 --pace "$pace" --replay "$1"; }
# drive FILE: types the session's keys in the window, pausing where it waits,
# up to its first shot.
drive() {
  local what arg
  "$keys_tool" --gap 100 --pace "$pace" --window "$1" >"$1.window" || return 1
  while read -r what arg; do
    case $what in
      sleep) sleep "$arg" ;;
      key) press "$arg" ;;
      shot) return 0 ;;
    esac
  done <"$1.window"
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

name_done=$'keys abc<Enter>\nwait 800\nkeys x\nwait 800'
to_page8=$name_done$'\nkeys 2\nwait 1500\nkeys x\nwait 800\nkeys x\nwait 1500'
declare -A session=(
  [the-name-field]='wait 500'
  [the-contents-page]=$name_done$'\nwait 500'
  [the-animation-on-page-6]=$name_done$'\nkeys 2\nwait 1500'
  [the-wrong-answer-prompt]=$to_page8$'\nkeys <Enter>\nwait 1000'
  [the-right-answer-prompt]=$to_page8$'\nkeys 1111111<Enter>\nwait 1000'
)

# label | picture rows that must show the replay's shot | what else
closes=(
  "the-name-field|0 199|"
  "the-contents-page|0 199|"
  "the-animation-on-page-6|175 199|moving"
  "the-wrong-answer-prompt|0 199|"
  "the-right-answer-prompt|0 169|bottom"
)
for row in "${closes[@]}"; do
  IFS='|' read -r label rows extra <<<"$row"
  printf '%s\nshot %s.bin\nkeys x\n' "${session[$label]}" "$label" >"$work/$label.txt"
  if ! replay_script "$work/$label.txt" >"$work/$label.replay" 2>"$work/replay.err"; then
    fail "$label: the session's script is refused: $(head -c 300 "$work/replay.err")"
    continue
  fi
  status=0
  "$bin/clock-tutorial-replay" --dir "$bin" --script "$work/$label.replay" --shots "$work" --seed 1 \
    >/dev/null 2>"$work/replay.err" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 100 ]; then
    fail "$label: the replay of the keys ended with $status: $(head -c 300 "$work/replay.err")"
    continue
  fi

  app_start || { fail "$label: the program did not come up: $(head -c 300 "$work/stderr")"; continue; }
  drive "$work/$label.txt" || fail "$label: the session's keys cannot be typed"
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
printf '%s\nkeys <Esc>\nwait 300\nkeys q\nwait 300\nkeys 1\nwait 1000\nkeys <Esc>\n' "$name_done" >"$work/sound.txt"
for driver in dummy no-such-driver alsa pulseaudio pipewire; do
  app_start SDL_AUDIODRIVER="$driver" || { fail "sound driver $driver: the program did not come up"; continue; }
  drive "$work/sound.txt" || fail "sound driver $driver: the session's keys cannot be typed"
  if expect_clean_end "sound driver $driver" "$x_wait"; then
    echo "ok: sound driver $driver: runs and beeps without a word, exit code 0"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "PASS"
