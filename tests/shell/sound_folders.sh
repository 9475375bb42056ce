#!/usr/bin/env bash
# The window program writes no files, and neither does its sound library when
# no sound server runs: started without a session runtime folder
# (XDG_RUNTIME_DIR unset), with HOME and TMPDIR in empty folders, on a private
# X server, it leaves both folders empty once its sound has opened. strace
# shows the moment: the PulseAudio client gave up and ALSA read its
# configuration. A control run with ~/.config/pulse already there shows the
# library does make its pulse-* folder on this machine (the host then stands
# aside, as a server of the user's own may be found through that folder).
# labels: no-sanitize
set -euo pipefail
bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is missing (scripts/setup installs it)"; exit 1; }
if ! command -v strace >/dev/null || ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "note: strace is missing or may not trace here; the sound library's folders are not checked"
  exit 0
fi

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  for p in "$app_pid" "$xvfb_pid"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
# await SECONDS COMMAND...: polls until COMMAND succeeds; false after SECONDS.
await() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
log_has() { grep -q "$2" "$1" 2>/dev/null; }

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" </dev/null &
xvfb_pid=$!
await 60 test -s "$work/display" || fail "Xvfb did not name its display in 60 s: $(cat "$work/xvfb.log")"
display=":$(head -n1 "$work/display")"

# run NAME [VAR=VALUE...]: the program with $work/NAME/home and $work/NAME/tmp
# (made first by the caller or here), and the variables given, under strace,
# until the PulseAudio client has given up and ALSA read its configuration,
# then closed.
run() {
  local name=$1 dir=$work/$1
  shift
  mkdir -p "$dir/home" "$dir/tmp"
  (cd "$bin" && exec env -u XDG_RUNTIME_DIR -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u XDG_CONFIG_HOME \
    -u SDL_AUDIODRIVER HOME="$dir/home" TMPDIR="$dir/tmp" DISPLAY="$display" "$@" \
    strace -f -qq -e trace=openat,mkdir,mkdirat,symlink,connect -o "$dir/strace.log" ./clock-tutorial \
    >/dev/null 2>"$dir/err") &
  app_pid=$!
  if ! await 60 log_has "$dir/strace.log" 'alsa\.conf'; then
    if log_has "$dir/strace.log" 'pulse/native.*= 0$'; then
      echo "note: $name: sound opened without reaching ALSA (a sound server answered?); nothing to check here"
      exit 0
    fi
    fail "$name: the sound did not open within 60 s ($(head -c 200 "$dir/err"))"
  fi
  local program
  program=$(head -n1 "$dir/strace.log" | cut -d' ' -f1)
  kill "$program" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

mkdir -p "$work/control/home/.config/pulse"
run control
ls "$work/control/tmp" | grep -q '^pulse-' ||
  fail "control: the sound library made no pulse-* folder even with ~/.config/pulse there" \
    "($(ls -A "$work/control/tmp"))"
echo "ok: control: with ~/.config/pulse there, the sound library made $(ls "$work/control/tmp")"

run plain
left=$(cd "$work/plain" && find home tmp -mindepth 1)
[ -z "$left" ] || fail "with no sound server the program left: $(echo "$left" | tr '\n' ' ')"
echo "ok: no sound server, no XDG_RUNTIME_DIR: HOME and TMPDIR stay empty"

# XDG_RUNTIME_DIR set but empty names no folder: the same as unset, and the
# library tries no folder at the root (/pulse) either.
run empty XDG_RUNTIME_DIR=
left=$(cd "$work/empty" && find home tmp -mindepth 1)
[ -z "$left" ] || fail "with XDG_RUNTIME_DIR empty the program left: $(echo "$left" | tr '\n' ' ')"
if grep -E 'mkdir(at)?\((AT_FDCWD, )?"/pulse' "$work/empty/strace.log"; then
  fail "with XDG_RUNTIME_DIR empty the sound library tried to make /pulse"
fi
echo "ok: XDG_RUNTIME_DIR empty: no /pulse tried, HOME and TMPDIR stay empty"
