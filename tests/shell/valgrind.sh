#!/usr/bin/env bash
# labels: no-sanitize
# Complete runs through the tutorial under valgrind's memcheck: no invalid
# read or write, no use of an uninitialised value, no memory lost (definitely
# or indirectly) at the end.
#
# The runs are key storms (tests/soak/soak_keys.cpp) that reach all 24 pages:
# the first few seeds whose run, tried natively first, shows every page and
# ends by the pupil's Esc or after the last page. Then the complete run of
# tests/full_run_test.cpp, which answers every page as a pupil would.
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

# The complete run of tests/full_run_test.cpp (a pupil who answers every
# page rightly, to the end of the program): the test under valgrind, and with
# it every replay host it starts.
full_run="$bin/tests/full_run_test"
if [ -x "$full_run" ]; then
  mkdir -p "$work/full"
  status=0
  valgrind --tool=memcheck --trace-children=yes --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --log-file="$work/full/%p.log" \
    "$full_run" >"$work/full/test.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { tail -n 30 "$work/full/test.out"; fail "full_run_test under valgrind: exit status $status"; }
  replays=0
  for log in "$work"/full/*.log; do
    grep -q 'Command: .*clock-tutorial-replay' "$log" && replays=$((replays + 1))
    grep -q 'ERROR SUMMARY: 0 errors' "$log" || { head -n 80 "$log"; fail "full_run_test: valgrind reports errors"; }
    if grep -Eq '(definitely|indirectly) lost: [1-9]' "$log"; then
      grep -E 'Command:|lost:' "$log"
      fail "full_run_test: memory lost"
    fi
  done
  [ "$replays" -gt 0 ] || fail "full_run_test started no replay host"
  echo "full_run_test: $replays replay runs, the last through every page, clean"
else
  echo "no $full_run: the complete run of full_run_test is not checked"
fi
echo "PASS"
