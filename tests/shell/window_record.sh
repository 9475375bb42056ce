#!/usr/bin/env bash
# The recorder in the real window: build/clock-tutorial --record FILE on a
# private X screen, driven by keys through the greeting page (a name), the
# contents page (topic 2: page 6, then page 7) and out with Esc. The file it
# writes, played by the replay host without anything else, must go the same
# way: the same keys read, the same pages, the same exit code 0.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../soak/xsession.bash
source "${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}/tests/soak/xsession.bash"
fail() {
  echo "FAIL: $*"
  [ -f "$work/session.txt" ] && cat "$work/session.txt"
  exit 1
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

x_tools_ready || fail "the X tools are not ready"

app_with --record "$work/session.txt" --summary="$work/summary.txt"

# recorded LINE: the recording holds the line (the program has read the key).
recorded() { grep -qxF "$1" "$work/session.txt"; }

x_start 1280x960 || fail "no X screen"
app_start || fail "the program did not come up: $(head -c 300 "$work/stderr")"
press a b c Return
await 10 recorded "keys <Enter>" || fail "the name's Enter was not recorded"
press x
await 10 recorded "keys x" || fail "the greeting page's key was not recorded"
press 2
await 10 recorded "keys 2" || fail "the contents page's 2 was not recorded"
press x
await 10 sh -c "grep -c '^keys x\$' '$work/session.txt' | grep -qx 2" || fail "page 6's key was not recorded"
press Escape
app_end 10 || fail "the program did not end after Esc"
[ "$app_status" -eq 0 ] || fail "exit code $app_status after Esc: $(head -c 300 "$work/stderr")"
recorded "# the session ended with exit code 0" || fail "the recording does not note the end"
grep -q '^# clock-tutorial [0-9.]*: a session recorded ' "$work/session.txt" || fail "no version note"
grep -qE '^seed [0-9]+$' "$work/session.txt" || fail "no seed line"
# The session's summary, written as the program ended, names the pupil (the
# keys a b c typed in the Hebrew letters of their places) and the hints.
grep -qx 'שם: .\+' "$work/summary.txt" && ! grep -q '(לא נכתב שם)' "$work/summary.txt" &&
  grep -qx 'רמזים: פועלים' "$work/summary.txt" ||
  fail "the window's summary: $(head -c 300 "$work/summary.txt")"

status=0
"$real/clock-tutorial-replay" --dir "$real" --script "$work/session.txt" --trace "$work/trace" \
  --summary "$work/replayed-summary.txt" 2>"$work/replay.err" || status=$?
[ "$status" -eq 0 ] || fail "the replay of the recording ended with $status: $(cat "$work/replay.err")"
pages=$(awk '$2 == "page" {printf "%s ", $3}' "$work/trace")
[ "$pages" = "0 1 6 7 " ] || fail "the replay went through the pages $pages"
keys=$(awk '$2 == "key" {printf "%s ", $3}' "$work/trace")
[ "$keys" = "a b c <Enter> x 2 x <Esc> " ] || fail "the replay read the keys $keys"
# A teacher sent the recording gets the summary the window wrote.
cmp -s "$work/summary.txt" "$work/replayed-summary.txt" ||
  fail "the replay's summary differs from the window's: $(diff "$work/summary.txt" "$work/replayed-summary.txt" | head -c 600)"
echo "PASS: the window's recording plays again through pages $pages with the keys $keys and exit code 0"
