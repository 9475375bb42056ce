#!/usr/bin/env bash
# labels: window
# The real window shows what the replay host draws: build/clock-tutorial on a
# private X screen of 1280x960, driven by keys through the greeting page (a
# name), the contents page and into a lesson page (topic 2: page 6, then page
# 7), and out with Esc. Each screen must show, at the centre of every picture
# pixel's rectangle, the palette colour of that pixel in the replay host's
# shot after the same keys. The program ends with exit code 0 and says nothing.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../soak/xsession.bash
source "${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}/tests/soak/xsession.bash"
fail() {
  echo "FAIL: $*"
  exit 1
}
# The system's graphics libraries keep a few allocations until the process
# ends; in the sanitizer build they are not the program's leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

x_tools_ready || fail "the X tools are not ready"

# The replay host's screens after the same keys.
cat >"$work/screens.txt" <<'EOF'
keys abc<Enter>
wait 1000
shot greeting.bin
keys x
wait 1000
shot contents.bin
keys 2
wait 1000
shot page6.bin
keys x
wait 1000
shot page7.bin
keys <Esc>
EOF
status=0
"$bin/clock-tutorial-replay" --dir "$bin" --script "$work/screens.txt" --shots "$work" --trace "$work/trace" --seed 1 \
  2>"$work/replay.err" || status=$?
[ "$status" -eq 0 ] || fail "the replay of the screens ended with $status: $(cat "$work/replay.err")"
grep -q ' page 7$' "$work/trace" || fail "the replay did not reach page 7"

x_start 1280x960 || fail "no X screen"
app_start || fail "the program did not come up: $(head -c 300 "$work/stderr")"
echo "window at $window_geometry"

press a b c Return
until_same greeting "$work/greeting.bin" || fail "greeting page"
echo "ok: the greeting page with a name"
press x
until_same contents "$work/contents.bin" || fail "contents page"
echo "ok: the contents page"
press 2
# Page 6's day and night run until a key: its text below the sky shows first.
until_same page6 "$work/page6.bin" 175 199 || fail "page 6"
press x
until_same page7 "$work/page7.bin" || fail "page 7"
echo "ok: page 7, after page 6"
press Escape
app_end "$x_wait" || fail "the program still ran $x_wait s after Esc on page 7"
[ "$app_status" -eq 0 ] || fail "exit code $app_status after Esc: $(head -c 300 "$work/stderr")"
[ ! -s "$work/stderr" ] || fail "the program wrote to standard error: $(head -c 300 "$work/stderr")"
echo "PASS: three screens alike in the window and the replay host; Esc ends with exit code 0"
