#!/usr/bin/env bash
# A stall does not rush the animation: the real window on page 2, whose hands
# flash a Delay of 250 ms at a time until a key comes, is stopped (SIGSTOP,
# as a suspended laptop) for 3 s and then goes on. The recorder counts the
# program's time as the replay does, each Delay its own length, so the wait
# it writes before the next key tells how many Delays ran: about the time
# the program was not stopped. A program that made up the stall would run
# the 3 s of Delays at once, 12 flashes in a moment, and write 3 s more.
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

app_with --record "$work/session.txt" --seed 1
recorded() { grep -qxF "$1" "$work/session.txt"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

x_start 640x480 || fail "no X screen"
app_start || fail "the program did not come up: $(head -c 300 "$work/stderr")"
press a b c Return
await 10 recorded "keys <Enter>" || fail "the name's Enter was not recorded"
press x
await 10 recorded "keys x" || fail "the greeting page's key was not recorded"
press 1
await 10 recorded "keys 1" || fail "the contents page's 1 was not recorded"
# Page 2 flashes from here until a key. The stall is the stimulus, not a
# wait for anything: the program is stopped for 3 s of real time.
from=$(now_ms)
kill -STOP "$app_pid"
sleep 3
kill -CONT "$app_pid"
press x
pressed=$(now_ms)
await 10 sh -c "grep -c '^keys x\$' '$work/session.txt' | grep -qx 2" || fail "page 2's key was not recorded"
press Escape
app_end 10 || fail "the program did not end after Esc"

# The wait written before page 2's key: from the contents page's 1 to it.
wait_ms=$(awk '/^keys 1$/ { on = 1; next } on && /^wait / { w += $2 } on && /^keys x$/ { print w + 0; exit }' \
  "$work/session.txt")
elapsed=$((pressed - from))
stopped=3000
echo "page 2: $elapsed ms of real time from the 1 to the key (3000 of them stopped), $wait_ms ms of Delays"
# Made up, the Delays would add up to all the real time; not made up, to the
# time the program ran, give or take the flashes of a loaded machine.
[ "$wait_ms" -le $((elapsed - stopped + 1000)) ] ||
  fail "the stall was made up: $wait_ms ms of Delays in $elapsed ms, 3000 of them stopped"
echo "PASS: after 3 s stopped the flashes went on at their pace ($wait_ms ms of Delays in $elapsed ms)"
