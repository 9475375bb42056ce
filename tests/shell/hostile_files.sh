#!/usr/bin/env bash
# Files that are not what they seem, for the program and the lesson text tool.
# Each run has a bound on its time (a hang or a spin is a failure):
#
# - tikoda.txt a FIFO without a writer, a link to /dev/zero, a socket: both
#   programs end at once with "Runtime error 006" (ENXIO: not a file that can
#   be read); a folder: 021; a file over 16 MiB: 027 (EFBIG). 16 MiB of
#   filler bytes and a file that grows while it is read end within the bound.
# - The tool with those as its source or layout: "FILE: reason", exit 1, and
#   neither its output nor OUTPUT.new exists afterwards.
# - The replay host with those as its script: 64 with the reason; a shot onto
#   a link: 64, nothing written through it; a recording on a full disk: 64
#   and one console line.
# - A recording cut by a full disk ends with a whole line and plays again up
#   to it; a recording cut in its last line plays up to the line before and
#   says so. A trace onto a link: 64, nothing written through it; a trace on
#   a full disk: 64 and one console line. A 16 MiB script line: 64 and a line
#   of a few hundred bytes.
# - Command lines a family types, for both programs: an unknown argument, an
#   option without its value (or with the next option as its value), a value
#   with control bytes, a huge argument: 64, one line quoting the argument
#   escaped and bounded, then the usage; nothing is made. --opt=VALUE is read
#   as --opt VALUE.
# - The tool writing onto a small full file system (a tmpfs in a private mount
#   namespace; where mounting is not allowed, a file size limit instead): exit
#   1, no .new, and the old tikoda.txt whole.
set -euo pipefail
bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
src=${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}

work=$(mktemp -d)
writer=
cleanup() {
  if [ -n "$writer" ]; then kill "$writer" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
replay="$bin/clock-tutorial-replay"
program="$bin/clock-tutorial"
tool="$bin/tools/ct-lesson-text"
bound=30  # seconds for any one run, generous for a loaded machine and the sanitizers
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A socket file: bound by a small program, which then leaves it behind.
cat >"$work/make_socket.cpp" <<'EOF'
#include <sys/socket.h>
#include <sys/un.h>
#include <cstring>
int main(int, char** argv) {
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, argv[1], sizeof a.sun_path - 1);
    return s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0;
}
EOF
"${CXX:-c++}" -std=c++20 -O1 -o "$work/make_socket" "$work/make_socket.cpp"

# hostile KIND PATH: makes PATH into the hostile file KIND.
hostile() {
  local kind=$1 path=$2
  case $kind in
    fifo) mkfifo "$path" ;;
    zero) ln -s /dev/zero "$path" ;;
    socket) "$work/make_socket" "$path" ;;
    folder) mkdir "$path" ;;
    huge) truncate -s 17M "$path" ;;          # over the 16 MiB limit, sparse
    filler) truncate -s 16M "$path" ;;        # the limit itself, all NUL filler
  esac
}

# ---- the program -------------------------------------------------------------

# program_case NAME CODE KIND: tikoda.txt is KIND; both programs end with CODE
# and one console line "Runtime error CODE at XXXX:XXXX.".
program_case() {
  local name=$1 code=$2 kind=$3 dir="$work/p-$3"
  mkdir "$dir"
  hostile "$kind" "$dir/tikoda.txt"
  local line
  line=$(printf 'Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\\.' "$code")
  for exe in "$replay" "$program"; do
    local status=0
    (cd "$dir" && timeout -k 5 "$bound" env -u DISPLAY -u WAYLAND_DISPLAY "$exe" >"$work/out" 2>"$work/err") ||
      status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      fail "$name, $(basename "$exe"): still running after $bound s"
    elif [ "$status" -ne "$code" ]; then
      fail "$name, $(basename "$exe"): exit status $status, not $code ($(head -c 200 "$work/err"))"
    elif [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -Eqx "$line" "$work/err"; then
      fail "$name, $(basename "$exe"): the console says \"$(head -c 300 "$work/err")\", not \"$line\""
    else
      echo "ok: $name: $(basename "$exe") ends with $code and \"$(cat "$work/err")\""
    fi
  done
}

program_case "tikoda.txt a FIFO without a writer" 6 fifo
program_case "tikoda.txt a link to /dev/zero" 6 zero
program_case "tikoda.txt a socket" 6 socket
program_case "tikoda.txt a folder" 21 folder
program_case "tikoda.txt over 16 MiB" 27 huge

# Files the loader reads to their end: it must get there within the bound and
# go on to start graphics (which fails here: 1 with "Graphics error:"), or
# stop at the limit with 027.
# ends_in_bound NAME DIR
ends_in_bound() {
  local name=$1 dir=$2
  for exe in "$replay --fail-graphics" "$program"; do
    local status=0
    # shellcheck disable=SC2086
    (cd "$dir" && timeout -k 5 "$bound" env -u DISPLAY -u WAYLAND_DISPLAY $exe >"$work/out" 2>"$work/err") ||
      status=$?
    local who
    who=$(basename "${exe%% *}")
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      fail "$name, $who: still running after $bound s"
    elif { [ "$status" -eq 1 ] && grep -q '^Graphics error:' "$work/err"; } ||
      { [ "$status" -eq 27 ] && grep -Eqx 'Runtime error 027 at [0-9A-F]{4}:[0-9A-F]{4}\.' "$work/err"; }; then
      echo "ok: $name: $who ends with $status and \"$(head -1 "$work/err")\""
    else
      fail "$name, $who: exit status $status ($(head -c 200 "$work/err"))"
    fi
  done
}

mkdir "$work/p-filler"
hostile filler "$work/p-filler/tikoda.txt"
ends_in_bound "tikoda.txt 16 MiB of filler bytes" "$work/p-filler"

# A file that grows while it is read: comments appended, 64 MiB at most.
mkdir "$work/p-growing"
: >"$work/p-growing/tikoda.txt"
yes '; a comment line appended while the file is read' | head -c 64M >>"$work/p-growing/tikoda.txt" &
writer=$!
ends_in_bound "tikoda.txt growing while read" "$work/p-growing"
kill "$writer" 2>/dev/null || true
wait "$writer" 2>/dev/null || true
writer=

# ---- the replay host's script and shots, and a recording -----------------------

# replay_case NAME REASON ARGS...: the replay ends with 64 within the bound,
# its one console line matching REASON (an extended regular expression).
replay_case() {
  local name=$1 reason=$2
  shift 2
  local status=0
  timeout -k 5 "$bound" "$replay" --dir "$bin" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    fail "replay, $name: still running after $bound s"
  elif [ "$status" -ne 64 ]; then
    fail "replay, $name: exit status $status, not 64 ($(head -c 200 "$work/err"))"
  elif [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -Eq "$reason" "$work/err"; then
    fail "replay, $name: says \"$(head -c 300 "$work/err")\", not \"$reason\""
  else
    echo "ok: replay, $name: exit 64, \"$(cat "$work/err")\""
  fi
}
mkdir "$work/r"
for kind in fifo zero folder huge; do
  hostile "$kind" "$work/r/script-$kind"
  case $kind in
    fifo) why='is not a regular file \(a FIFO\)' ;;
    zero) why='is not a regular file \(a device\)' ;;
    folder) why='is a folder, not a file' ;;
    huge) why='is larger than 16 MiB' ;;
  esac
  replay_case "script a $kind" "the script .*script-$kind $why" --script "$work/r/script-$kind"
done
# A shot whose name is a link is not written through it; the run ends with 64.
mkdir "$work/r/shots"
ln -s "$work/r/outside.png" "$work/r/shots/a.png"
printf 'shot a.png\nkeys <Esc>\n' >"$work/r/shot-link"
replay_case "a shot onto a link" "shot a.png: cannot write .*: it is a symbolic link" \
  --script "$work/r/shot-link" --shots "$work/r/shots" --seed 1
[ ! -e "$work/r/outside.png" ] || fail "replay, a shot onto a link: wrote through it"

# The replay host (seed 1, the rest of its arguments "$@") on a full disk (a
# file size limit: 8 KiB): true when it ends with 64 and the one line that
# pattern matches, else the failure is told and false.
full_disk() {
  local what=$1 pattern=$2
  shift 2
  status=0
  (trap '' XFSZ; ulimit -f 8; exec timeout -k 5 "$bound" "$replay" --dir "$bin" --seed 1 "$@") \
    >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 64 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -Eq "$pattern" "$work/err"; then
    fail "$what: exit status $status, \"$(head -c 300 "$work/err")\""
    return 1
  fi
}

# A recording on a full disk (a file size limit: 8 KiB), 2,000 keys of a name
# typed and taken back: exit 64 and one line saying why, not a quiet end;
# the recording holds whole lines only, and plays again up to its last.
for _ in $(seq 2000); do printf 'keys a<Backspace>\n'; done >"$work/r/many-keys"
if ! full_disk "recording on a full disk" \
  '^clock-tutorial-replay: cannot write the recording .*recording.txt: (File too large|No space left on device)' \
  --script "$work/r/many-keys" --record "$work/r/recording.txt"; then
  :
elif [ "$(tail -c 1 "$work/r/recording.txt" | od -An -c | tr -d ' ')" != '\n' ]; then
  fail "recording on a full disk: it ends in half a line: \"$(tail -c 40 "$work/r/recording.txt")\""
else
  echo "ok: recording on a full disk: exit 64, \"$(cat "$work/err")\", $(wc -c <"$work/r/recording.txt") bytes of whole lines"
  status=0
  timeout -k 5 "$bound" "$replay" --dir "$bin" --script "$work/r/recording.txt" >"$work/out" 2>"$work/err" ||
    status=$?
  if [ "$status" -ne 100 ] || [ -s "$work/err" ]; then
    fail "the recording cut by a full disk: replayed with $status, \"$(head -c 300 "$work/err")\""
  else
    echo "ok: the recording cut by a full disk plays to its last line (exit 100: the keys ran out)"
  fi
  # Cut in its last line as a copy that stopped would leave it.
  head -c -5 "$work/r/recording.txt" >"$work/r/recording-cut.txt"
  status=0
  timeout -k 5 "$bound" "$replay" --dir "$bin" --script "$work/r/recording-cut.txt" >"$work/out" 2>"$work/err" ||
    status=$?
  if [ "$status" -ne 100 ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
    ! grep -Eq '^clock-tutorial-replay: the script .*recording-cut.txt is a recording cut short: its line [0-9]+ ".*" has no line end and is left out; it plays up to line [0-9]+$' \
      "$work/err"; then
    fail "a recording cut in its last line: replayed with $status, \"$(head -c 300 "$work/err")\""
  else
    echo "ok: a recording cut in its last line: exit 100, \"$(cat "$work/err")\""
  fi
fi

# The trace: never through a link; on a full disk, 64 and one line.
ln -s "$work/r/trace-outside" "$work/r/trace-link"
replay_case "a trace onto a link" "cannot write the trace .*trace-link: it is a symbolic link" \
  --script "$work/r/shot-link" --trace "$work/r/trace-link" --seed 1
[ ! -e "$work/r/trace-outside" ] || fail "replay, a trace onto a link: wrote through it"
if full_disk "trace on a full disk" \
  '^clock-tutorial-replay: cannot write the trace .*trace-full: (File too large|No space left on device) \(the trace is not whole; exit status 64\)$' \
  --script "$work/r/many-keys" --trace "$work/r/trace-full"; then
  echo "ok: trace on a full disk: exit 64, \"$(cat "$work/err")\""
fi

# A script line of 16 MiB: the message quotes a screenful of it, with its length.
{ printf 'wait '; head -c 16000000 /dev/zero | tr '\0' 9; printf '\n'; } >"$work/r/long-line"
replay_case "a 16 MiB script line" '^clock-tutorial-replay: script line 1: wait needs .*\(16000000 bytes in all\)$' \
  --script "$work/r/long-line"
[ "$(wc -c <"$work/err")" -lt 1000 ] || fail "replay, a 16 MiB script line: a message of $(wc -c <"$work/err") bytes"

# ---- the command lines ---------------------------------------------------------

# args_case NAME REASON ARGS...: both programs end with 64 within the bound,
# saying one line that matches REASON (an extended regular expression) and
# then their usage, with no control byte; nothing is made in the folder
# they ran in.
mkdir "$work/args"
args_case() {
  local name=$1 reason=$2
  shift 2
  for exe in "$replay" "$program"; do
    local who status=0
    who=$(basename "$exe")
    (cd "$work/args" && timeout -k 5 "$bound" env -u DISPLAY -u WAYLAND_DISPLAY "$exe" "$@") \
      </dev/null >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" -ne 64 ]; then
      fail "$who, $name: exit status $status, not 64 ($(head -c 200 "$work/err"))"
    elif [ "$(wc -l <"$work/err")" -ne 2 ] || ! head -1 "$work/err" | grep -Eq "^$who: $reason\$" ||
      ! sed -n 2p "$work/err" | grep -q "^usage: $who "; then
      fail "$who, $name: says \"$(head -c 300 "$work/err")\", not \"$reason\" and the usage"
    elif LC_ALL=C grep -q '[[:cntrl:]]' "$work/err"; then
      fail "$who, $name: a control byte reached the console"
    elif [ "$(wc -c <"$work/err")" -gt 1000 ]; then
      fail "$who, $name: a message of $(wc -c <"$work/err") bytes"
    elif [ -n "$(ls -A "$work/args")" ]; then
      fail "$who, $name: made $(ls -A "$work/args" | tr '\n' ' ')"
    else
      echo "ok: $who, $name: exit 64, \"$(head -1 "$work/err")\""
    fi
    rm -rf "${work:?}/args/"* "$work/args/".[!.]* 2>/dev/null || true
  done
}
args_case "a misspelt option" 'unknown argument "--recrod"' --recrod s.txt
args_case "an argument that is no option" 'unknown argument "s.txt"' s.txt
args_case "--record without its file" '--record needs a file name' --record
args_case "--record=" '--record needs a file name, not an empty one' --record=
args_case "--record followed by an option" '--record needs a file name, not the option "--seed"' --record --seed 7
args_case "--seed=N not a number" '--seed needs a whole number 0..4294967295, not "7x"' --seed=7x
args_case "--topic out of range" '--topic needs a topic of the contents page, 1..8, not "9"' --topic=9
args_case "--no-hints with a value" '--no-hints takes no value, not "1"' --no-hints=1
args_case "a value with control bytes" \
  '--seed needs a whole number 0..4294967295, not "\\x1b\]0;x\\x07\\x1b\[2J"' --seed $'\e]0;x\a\e[2J'
args_case "a huge argument" 'unknown argument "--x{198}"\.\.\. \(100000 bytes in all\)' "--$(head -c 99998 /dev/zero | tr '\0' x)"

# A summary is made as a recording is: never over a file that is there.
for exe in "$replay" "$program"; do
  status=0
  (cd "$work/args" && timeout -k 5 "$bound" env -u DISPLAY "$exe" --summary "$work/r/many-keys") >"$work/out" \
    2>"$work/err" || status=$?
  if [ "$status" -ne 64 ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
    ! grep -Eq "^$(basename "$exe"): cannot write the summary .*many-keys: a file of that name is there already" \
      "$work/err"; then
    fail "$(basename "$exe") --summary onto a file that is there: exit $status, \"$(head -c 300 "$work/err")\""
  else
    echo "ok: $(basename "$exe") --summary onto a file that is there: exit 64, \"$(cat "$work/err")\""
  fi
done

# --opt=VALUE is read as --opt VALUE: the window's recording holds seed 7 and topic 3.
status=0
(cd "$bin" && timeout -k 5 "$bound" env -u DISPLAY -u WAYLAND_DISPLAY "$program" --seed=7 --topic=3 \
  --record="$work/args/s.txt") >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -ne 1 ] || ! grep -qx 'seed 7' "$work/args/s.txt" || ! grep -qx 'topic 3' "$work/args/s.txt"; then
  fail "clock-tutorial --seed=7 --topic=3 --record=s.txt: exit $status, recorded \"$(cat "$work/args/s.txt" 2>&1)\""
else
  echo "ok: clock-tutorial --seed=7 --topic=3 --record=s.txt: the recording holds seed 7 and topic 3"
fi

# ---- the lesson text tool ------------------------------------------------------

# tool_run NAME SOURCE LAYOUT OUTPUT REASON: exit 1 within the bound, the
# message "FILE: REASON" (an extended regular expression), no OUTPUT, no .new.
tool_run() {
  local name=$1 source=$2 layout=$3 output=$4 reason=$5
  local status=0
  timeout -k 5 "$bound" "$tool" "$source" "$layout" "$output" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    fail "tool, $name: still running after $bound s"
  elif [ "$status" -ne 1 ]; then
    fail "tool, $name: exit status $status, not 1 ($(head -c 200 "$work/err"))"
  elif ! grep -Eq "^$reason\$" "$work/err"; then
    fail "tool, $name: says \"$(head -c 300 "$work/err")\", not \"$reason\""
  elif [ -e "$output.new" ] || [ -f "$output" ]; then
    fail "tool, $name: left $(ls -d "$output"* | tr '\n' ' ')"
  else
    echo "ok: tool, $name: exit 1, \"$(head -1 "$work/err")\""
  fi
}

source_text="$src/text/lessons.he.txt"
layout="$src/tools/line_layout.tsv"
for kind in fifo zero socket folder huge; do
  mkdir "$work/t-$kind"
  hostile "$kind" "$work/t-$kind/in"
  case $kind in
    fifo) why='is not a regular file \(a FIFO\)' ;;
    zero) why='is not a regular file \(a device\)' ;;
    socket) why='is not a regular file \(a socket\)' ;;
    folder) why='is a folder, not a file' ;;
    huge) why='is larger than 16 MiB' ;;
  esac
  tool_run "source a $kind" "$work/t-$kind/in" "$layout" "$work/t-$kind/tikoda.txt" "$work/t-$kind/in: $why"
  tool_run "layout a $kind" "$source_text" "$work/t-$kind/in" "$work/t-$kind/tikoda.txt" "$work/t-$kind/in: $why"
done
mkdir "$work/t-out"
tool_run "output a folder" "$source_text" "$layout" "$work/t-out" \
  "$work/t-out: cannot be written: it is a folder, not a regular file \(left as it is\)"

# The source growing while read (64 MiB at most): the tool ends within the
# bound, having read a whole file or stopped at the limit; no .new either way.
mkdir "$work/t-growing"
cp "$source_text" "$work/t-growing/in"
yes '# a comment line appended while the file is read' | head -c 64M >>"$work/t-growing/in" &
writer=$!
status=0
timeout -k 5 "$bound" "$tool" "$work/t-growing/in" "$layout" "$work/t-growing/tikoda.txt" 2>"$work/err" || status=$?
kill "$writer" 2>/dev/null || true
wait "$writer" 2>/dev/null || true
writer=
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  fail "tool, source growing while read: still running after $bound s"
elif [ -e "$work/t-growing/tikoda.txt.new" ]; then
  fail "tool, source growing while read: left tikoda.txt.new"
elif [ "$status" -eq 0 ] || { [ "$status" -eq 1 ] && grep -q ': is larger than 16 MiB$' "$work/err"; }; then
  echo "ok: tool, source growing while read: exit $status"
else
  fail "tool, source growing while read: exit status $status ($(head -c 200 "$work/err"))"
fi

# ---- a full file system ----------------------------------------------------------

# full_disk_check DIR: DIR holds an old tikoda.txt; the tool's output there
# failed. Exit 1 and a message were checked by the caller.
full_disk_check() {
  local dir=$1 what=$2
  if [ -e "$dir/tikoda.txt.new" ]; then
    fail "$what: tikoda.txt.new left behind ($(stat -c %s "$dir/tikoda.txt.new") bytes)"
  elif ! cmp -s "$dir/tikoda.txt" "$work/old-tikoda.txt"; then
    fail "$what: the old tikoda.txt was changed"
  else
    echo "ok: $what: exit 1, no .new, the old tikoda.txt whole"
  fi
}
printf '1 old\r\n' >"$work/old-tikoda.txt"
mkdir "$work/full"
# In a private mount namespace: a 16 KiB tmpfs, smaller than the lesson file.
script='mount -t tmpfs -o size=16k ct-full "$1" || exit 99
cp "$2" "$1/tikoda.txt"
status=0
"$3" "$4" "$5" "$1/tikoda.txt" 2>"$6" || status=$?
mkdir -p "$7" && cp -a "$1/." "$7/"
exit $status'
status=0
if unshare -rm true 2>/dev/null; then
  unshare -rm sh -c "$script" sh "$work/full" "$work/old-tikoda.txt" "$tool" "$source_text" "$layout" \
    "$work/err" "$work/full-after" 2>/dev/null || status=$?
else
  status=99  # no private mount namespace here (a chroot, a container)
fi
if [ "$status" -eq 99 ]; then
  # No mounting here: a file size limit makes the write fail part way instead.
  echo "note: no tmpfs could be mounted; a file size limit stands in for a full disk"
  mkdir -p "$work/full-after"
  cp "$work/old-tikoda.txt" "$work/full-after/tikoda.txt"
  status=0
  (trap '' XFSZ; ulimit -f 8; exec "$tool" "$source_text" "$layout" "$work/full-after/tikoda.txt") \
    2>"$work/err" || status=$?
fi
if [ "$status" -ne 1 ] ||
  ! grep -Eq 'tikoda.txt: cannot be written: (No space left on device|File too large)$' "$work/err"; then
  fail "full disk: exit status $status, \"$(head -c 300 "$work/err")\""
else
  full_disk_check "$work/full-after" "full disk"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all hostile files handled"
