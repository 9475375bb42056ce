#!/usr/bin/env bash
# labels: no-sanitize
# The program's peak memory does not grow with the pages it has shown, nor
# with the keys of its script beyond the script's own text. Pages: the
# day-and-night page (6, two sprites made and freed on every visit) and the
# page that sets a clock to seven o'clock (8, three clocks, one of them made
# again after the comma key) visited back and forth 10 times and 1000 times,
# in the replay host. The peak resident memory of the long run may exceed the
# short one's only by a slack: twice the trace's growth and a fixed amount
# (the replay host writes its trace as it goes and keeps none of it, so the
# slack is a generous bound, not room the host needs).
#
# Both scripts hold the same number of keys (the short one's spare keys come
# after Esc and are never read), so that the script itself weighs the same.
set -euo pipefail
bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
src=${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}
slack_kb=256

if grep -q '^CT_SANITIZE:BOOL=ON' "$bin/CMakeCache.txt" 2>/dev/null; then
  echo "SKIP: the sanitizer build's memory is the sanitizers' own; this runs in the plain build"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/soak_keys" "$src/tests/soak/soak_keys.cpp"

# From start-up to page 6: a name, a key to leave the greeting, topic 2.
# One round: page 6 -> 7 -> 8, the exercise ended by a key (x: the clock is
# hidden; the comma: the answer on a new clock; v: the explanation), then
# PgUp twice, back to page 6. Every key comes a little after the one before,
# so that no page end's flush swallows it.
round() {
  local answer=$1
  printf 'wait 5\nkeys x\nwait 5\nkeys x\nwait 5\nkeys %s\nwait 5\nkeys <PgUp>\nwait 5\nkeys <PgUp>\n' "$answer"
}
script() {
  local rounds=$1 spare=$2 answers=(x "," v)
  printf 'keys abc<Enter>\nwait 100\nkeys x\nwait 100\nkeys 2\n'
  for ((i = 0; i < rounds; i++)); do round "${answers[i % 3]}"; done
  printf 'wait 5\nkeys <Esc>\n'
  for ((i = 0; i < spare; i++)); do round x; done
}

declare -A peak trace_bytes
for rounds in 10 1000; do
  script "$rounds" $((1000 - rounds)) >"$work/visits-$rounds.txt"
  status=0
  "$work/soak_keys" peak-rss "$work/peak-$rounds" "$bin/clock-tutorial-replay" --dir "$bin" \
    --script "$work/visits-$rounds.txt" --trace "$work/trace-$rounds" --seed 1 2>"$work/stderr-$rounds" || status=$?
  [ "$status" -eq 0 ] || fail "$rounds rounds: exit status $status"
  [ ! -s "$work/stderr-$rounds" ] || fail "$rounds rounds: standard error: $(head -n 3 "$work/stderr-$rounds")"
  sixes=$(grep -c ' page 6$' "$work/trace-$rounds" || true)
  eights=$(grep -c ' page 8$' "$work/trace-$rounds" || true)
  [ "$sixes" -eq $((rounds + 1)) ] && [ "$eights" -eq "$rounds" ] ||
    fail "$rounds rounds: page 6 shown $sixes times and page 8 $eights times, not $((rounds + 1)) and $rounds" \
      "(the keys no longer lead round the pages)"
  peak[$rounds]=$(cat "$work/peak-$rounds")
  trace_bytes[$rounds]=$(wc -c <"$work/trace-$rounds")
done

growth=$((peak[1000] - peak[10]))
trace_growth_kb=$(((trace_bytes[1000] - trace_bytes[10]) / 1024))
allowed=$((2 * trace_growth_kb + slack_kb))
echo "peak memory: ${peak[10]} KB after 10 rounds, ${peak[1000]} KB after 1000" \
  "(growth $growth KB; allowed $allowed KB: twice the trace's $trace_growth_kb KB and $slack_kb KB)"
[ "$growth" -le "$allowed" ] ||
  fail "the peak memory grows with the pages visited: $growth KB more after 1000 rounds than after 10"

# A script of 10 MB, ten million keys after the Esc that ends the program: the
# replay reads it a key at a time as it plays, so it costs its text (and the
# buffer it was read into), not some 80 bytes a key (800 MB).
{
  printf 'keys <Enter>\nwait 1\nkeys <Esc>\n'
  head -c 10000000 < <(yes "keys $(printf '1234567890%.0s' {1..100})")
  echo
} >"$work/long.txt"
status=0
"$work/soak_keys" peak-rss "$work/peak-long" "$bin/clock-tutorial-replay" --dir "$bin" \
  --script "$work/long.txt" --seed 1 2>"$work/stderr-long" || status=$?
[ "$status" -eq 0 ] || fail "the 10 MB script: exit status $status: $(head -n 3 "$work/stderr-long")"
script_kb=$(($(wc -c <"$work/long.txt") / 1024))
long_allowed=$((peak[10] + 3 * script_kb))
echo "peak memory with a 10 MB script: $(cat "$work/peak-long") KB (allowed $long_allowed KB:" \
  "the short run's and three times the script's $script_kb KB)"
[ "$(cat "$work/peak-long")" -le "$long_allowed" ] ||
  fail "a 10 MB script takes $(cat "$work/peak-long") KB: more than its text"
echo "PASS"
