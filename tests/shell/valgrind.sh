#!/usr/bin/env bash
# labels: no-sanitize
# Complete runs through the tutorial under valgrind's memcheck: no invalid
# read or write, no use of an uninitialised value, no memory lost (definitely
# or indirectly) at the end.
#
# The runs are key storms (tests/soak/soak_keys.cpp) that reach all 24 pages:
# the first few seeds whose run, tried natively first, shows every page and
# ends by the pupil's Esc or after the last page. A run through the whole
# tutorial written out by hand is added when there is one
# (tests/fixtures/full_run.txt).
set -euo pipefail
bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
src=${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}
wanted_runs=3

if grep -q '^CT_SANITIZE:BOOL=ON' "$bin/CMakeCache.txt" 2>/dev/null; then
  echo "SKIP: valgrind does not run sanitized programs; this runs in the plain build"
  exit 0
fi
if ! command -v valgrind >/dev/null; then
  echo "FAIL: valgrind is missing (scripts/setup installs it)"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/soak_keys" "$src/tests/soak/soak_keys.cpp"
replay="$bin/clock-tutorial-replay"

# Scripts: seed SEED, the program seeded alike.
runs=()
for seed in $(seq 1 300); do
  ((${#runs[@]} < wanted_runs)) || break
  "$work/soak_keys" script "$seed" 2000 >"$work/storm-$seed.txt"
  status=0
  "$replay" --dir "$bin" --script "$work/storm-$seed.txt" --trace "$work/trace" --seed "$seed" \
    >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || continue
  pages=$(awk '$2 == "page" {print $3}' "$work/trace" | sort -un | wc -l)
  [ "$pages" -eq 24 ] && runs+=("storm-$seed.txt:$seed")
done
((${#runs[@]} == wanted_runs)) || fail "only ${#runs[@]} of seeds 1..300 run through all 24 pages"
if [ -f "$src/tests/fixtures/full_run.txt" ]; then
  cp "$src/tests/fixtures/full_run.txt" "$work/full_run.txt"
  runs+=("full_run.txt:1")
fi

for run in "${runs[@]}"; do
  script=${run%%:*}
  seed=${run##*:}
  status=0
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --log-file="$work/valgrind.log" \
    "$replay" --dir "$bin" --script "$work/$script" --trace "$work/trace" --seed "$seed" \
    >/dev/null 2>"$work/stderr" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 100 ]; then
    sed -n '/^==[0-9]*== [A-Z]/,$p' "$work/valgrind.log" | head -n 60
    fail "$script: exit status $status under valgrind"
  fi
  grep -q 'ERROR SUMMARY: 0 errors' "$work/valgrind.log" || {
    head -n 80 "$work/valgrind.log"
    fail "$script: valgrind reports errors"
  }
  if grep -Eq '(definitely|indirectly) lost: [1-9]' "$work/valgrind.log"; then
    grep -E 'lost:' "$work/valgrind.log"
    fail "$script: memory lost"
  fi
  [ ! -s "$work/stderr" ] || fail "$script: standard error: $(head -n 3 "$work/stderr")"
  echo "$script: $(grep -c ' page ' "$work/trace") page visits, $(grep -c ' key ' "$work/trace") keys read," \
    "exit $status; $(grep -o 'in use at exit: .*' "$work/valgrind.log")"
done
echo "PASS"
