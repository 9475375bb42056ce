#!/usr/bin/env bash
# The lesson text file as the outside world may leave it.
#
# - Missing, unreadable, or a folder: the program ends at once, before any
#   window opens, with the system's error number as exit status and the
#   console line "Runtime error NNN at XXXX:XXXX." (2 missing, 13 no
#   permission, 21 a folder). Both the window program and the replay host.
# - Cut off anywhere (in a line number, after it, in a text, between CR and
#   LF): the program loads what is there and runs the whole tutorial; the cut
#   record counts as ended by the end of the file, so every screen is the same
#   as with a file that ends that record with CR LF.
# - Every line 80 bytes of every byte value but CR and 0x1A (texts much wider
#   than the screen, bytes without a glyph): the whole tutorial runs.
# The runs through the tutorial are key storms of tests/soak/soak_keys.cpp.
set -euo pipefail
bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
src=${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}

work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/soak_keys" "$src/tests/soak/soak_keys.cpp"
replay="$bin/clock-tutorial-replay"
program="$bin/clock-tutorial"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# ---- files that cannot be read -------------------------------------------

# expect_runtime_error NAME CODE DIR [RUNNER...]: both programs, started in
# DIR (the window program without any display), end with CODE and the line.
expect_runtime_error() {
  local name=$1 code=$2 dir=$3
  shift 3
  local line
  line=$(printf 'Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\\.' "$code")
  for exe in "$replay" "$program"; do
    local status=0
    (cd "$dir" && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$exe" >"$work/out" 2>"$work/err") || status=$?
    if [ "$status" -ne "$code" ]; then
      fail "$name, $(basename "$exe"): exit status $status, not $code ($(head -c 200 "$work/err"))"
    elif [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -Eqx "$line" "$work/err"; then
      fail "$name, $(basename "$exe"): the console says \"$(head -c 300 "$work/err")\", not one line \"$line\""
    elif [ -s "$work/out" ]; then
      fail "$name, $(basename "$exe"): standard output \"$(head -c 200 "$work/out")\""
    else
      echo "ok: $name: $(basename "$exe") ends with $code and \"$(cat "$work/err")\""
    fi
  done
}

mkdir -p "$work/missing" "$work/folder/tikoda.txt" "$work/dangling" "$work/unreadable"
ln -s "$work/nowhere.txt" "$work/dangling/tikoda.txt"
expect_runtime_error "no tikoda.txt" 2 "$work/missing"
expect_runtime_error "tikoda.txt a link to nothing" 2 "$work/dangling"
expect_runtime_error "tikoda.txt a folder" 21 "$work/folder"

cp "$bin/tikoda.txt" "$work/unreadable/tikoda.txt"
chmod 000 "$work/unreadable/tikoda.txt"
chmod 755 "$work/unreadable"
if [ "$(id -u)" -ne 0 ]; then
  if cat "$work/unreadable/tikoda.txt" >/dev/null 2>&1; then
    echo "SKIP: tikoda.txt without permission: this user reads files without permission"
  else
    expect_runtime_error "tikoda.txt without permission" 13 "$work/unreadable"
  fi
elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null &&
  ! setpriv --reuid=65534 --regid=65534 --clear-groups cat "$work/unreadable/tikoda.txt" >/dev/null 2>&1 &&
  setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$replay" -a -x "$program"; then
  # Root reads everything: the programs run as the user nobody.
  expect_runtime_error "tikoda.txt without permission" 13 "$work/unreadable" \
    setpriv --reuid=65534 --regid=65534 --clear-groups
else
  echo "SKIP: tikoda.txt without permission: cannot run the programs as another user here"
fi

# ---- files that can be read: whole runs through the tutorial -------------

# A script that reaches every page with the whole lesson text, with a shot
# every 25 lines of it.
storm=""
for seed in $(seq 1 300); do
  "$work/soak_keys" script "$seed" 2000 >"$work/storm.txt"
  status=0
  "$replay" --dir "$bin" --script "$work/storm.txt" --trace "$work/trace" --seed "$seed" >/dev/null 2>&1 || status=$?
  if [ "$status" -eq 0 ] && [ "$(awk '$2 == "page" {print $3}' "$work/trace" | sort -un | wc -l)" -eq 24 ]; then
    storm=$seed
    break
  fi
done
if [ -z "$storm" ]; then
  fail "no key storm of seeds 1..300 reaches all 24 pages"
  exit 1
fi
awk 'NR % 25 == 0 {print "shot s" NR ".bin"} {print}' "$work/storm.txt" >"$work/storm-shots.txt"

# run_with LABEL FILE: the storm with FILE as tikoda.txt; shots and trace in
# $work/runs/LABEL. The run must end cleanly.
run_with() {
  local label=$1 file=$2 dir="$work/runs/$1"
  mkdir -p "$dir/shots"
  cp "$file" "$dir/tikoda.txt"
  local status=0
  timeout 60 "$replay" --dir "$dir" --script "$work/storm-shots.txt" --shots "$dir/shots" --trace "$dir/trace" \
    --seed "$storm" >/dev/null 2>"$dir/stderr" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 100 ]; then
    fail "$label: exit status $status ($(head -c 300 "$dir/stderr"))"
    return 1
  fi
  if [ -s "$dir/stderr" ]; then
    fail "$label: standard error: $(head -c 300 "$dir/stderr")"
    return 1
  fi
  return 0
}

# same_screens A B: the runs A and B went the same way and showed the same.
same_screens() {
  cmp -s "$work/runs/$1/trace" "$work/runs/$2/trace" && diff -rq "$work/runs/$1/shots" "$work/runs/$2/shots" >/dev/null
}

full="$bin/tikoda.txt"
run_with whole "$full" || exit 1

# Byte offsets in the whole file: where the record of line N starts, and
# where its CR is.
record_start() { LC_ALL=C awk -v n="$1" '$1 == n { print off; exit } { off += length($0) + 1 }' "$full"; }
record_cr() {
  LC_ALL=C awk -v n="$1" '$1 == n { print off + index($0, "\r") - 1; exit } { off += length($0) + 1 }' "$full"
}
first=$(record_start 1)
middle=$(record_start 240)
middle_cr=$(record_cr 240)
[ -n "$first" ] && [ -n "$middle" ] && [ -n "$middle_cr" ] ||
  { fail "cannot find the records of lines 1 and 240 in $full"; exit 1; }

# label  bytes kept  differs from the whole text (yes: the cut loses lines that are shown)
cuts=(
  "in-the-first-text $((first + 12)) yes"
  "in-a-line-number $((middle + 2)) yes"
  "after-a-line-number $((middle + 3)) yes"
  "after-the-separator $((middle + 4)) yes"
  "in-a-text $((middle + 30)) yes"
  "between-CR-and-LF $((middle_cr + 1)) yes"
)
for row in "${cuts[@]}"; do
  read -r label keep differs <<<"$row"
  head -c "$keep" "$full" >"$work/cut.txt"
  { cat "$work/cut.txt"; printf '\r\n'; } >"$work/ended.txt"
  run_with "cut-$label" "$work/cut.txt" || continue
  run_with "ended-$label" "$work/ended.txt" || continue
  if ! same_screens "cut-$label" "ended-$label"; then
    fail "cut $label (after byte $keep): the screens differ from a file that ends the record there with CR LF"
  elif [ "$differs" = yes ] && same_screens "cut-$label" whole; then
    fail "cut $label (after byte $keep): the screens are those of the whole file," \
      "so the lines after the cut were read from somewhere"
  else
    visits=$(grep -c ' page ' "$work/runs/cut-$label/trace" || true)
    echo "ok: cut $label (after byte $keep): runs through the tutorial ($visits page visits) with what is there"
  fi
done

# Every slot 80 bytes of all byte values but CR (a line end) and 0x1A (the end of the data).
"$work/soak_keys" wild-text >"$work/wild.txt"
if run_with wild "$work/wild.txt"; then
  visits=$(grep -c ' page ' "$work/runs/wild/trace" || true)
  echo "ok: lines of 80 bytes of every value: runs through the tutorial ($visits page visits)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "PASS"
