#!/usr/bin/env bash
# labels: no-sanitize
# Installing the tutorial: cmake --install into a scratch prefix gives the
# launcher, the program, the lesson text, the menu entry and the icons; the
# launcher starts the program beside its lesson text from any folder; the
# Debian package installs into a scratch root and removes without leftovers,
# and Debian's own checks (lintian, desktop-file-validate) say nothing of it:
# no error, no warning, no hint.
set -euo pipefail
build=${CT_BINARY_DIR:?}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. cmake --install into a prefix.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/clock-tutorial libexec/clock-tutorial/clock-tutorial share/clock-tutorial/tikoda.txt \
         share/applications/clock-tutorial.desktop \
         share/icons/hicolor/48x48/apps/clock-tutorial.png \
         share/icons/hicolor/128x128/apps/clock-tutorial.png \
         share/icons/hicolor/256x256/apps/clock-tutorial.png; do
  [ -e "$prefix/$f" ] || fail "cmake --install did not put $f"
done
[ -x "$prefix/bin/clock-tutorial" ] || fail "the launcher is not executable"
cmp -s "$build/tikoda.txt" "$prefix/share/clock-tutorial/tikoda.txt" || fail "installed lesson text differs"
out=$(desktop-file-validate "$prefix/share/applications/clock-tutorial.desktop" 2>&1) ||
  fail "desktop entry invalid: $out"
[ -z "$out" ] || fail "desktop-file-validate has something to say: $out"
for size in 48 128 256; do
  head -c 24 "$prefix/share/icons/hicolor/${size}x${size}/apps/clock-tutorial.png" | od -An -tx1 | tr -d ' \n' |
    grep -q "^89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$size" "$size")" ||
    fail "icon $size is not a ${size}x${size} PNG"
done

# 2. The launcher runs the program in the lesson text's folder, from anywhere:
#    with no display the program gets as far as graphics start-up (exit 1,
#    "Graphics error:"), which it reaches only after reading tikoda.txt.
out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen-none \
      "$prefix/bin/clock-tutorial" 2>&1) && code=0 || code=$?
[ "$code" = 1 ] || fail "launcher without a display: exit $code, wanted 1 ($out)"
grep -q '^Graphics error:' <<<"$out" || fail "launcher without a display said: $out"
# The files it writes go where they were named, wherever the option stands
# and in either form (the window then fails, after the files were made):
# never into the lesson folder.
mkdir "$scratch/family"
(cd "$scratch/family" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen-none \
  "$prefix/bin/clock-tutorial" --topic 3 --record s.txt --seed=7 --summary=sum.txt >/dev/null 2>&1) || true
for f in s.txt sum.txt; do
  [ -f "$scratch/family/$f" ] || fail "the launcher did not make $f in the folder it was started in"
  [ ! -e "$prefix/share/clock-tutorial/$f" ] || fail "the launcher wrote $f into the lesson folder"
done
grep -qx 'topic 3' "$scratch/family/s.txt" || fail "the recording does not hold its topic: $(cat "$scratch/family/s.txt")"
# A value that is the next option is not taken as a name (exit 64, no file).
out=$(cd "$scratch/family" && env -u DISPLAY "$prefix/bin/clock-tutorial" --record --seed 7 2>&1) && code=0 ||
  code=$?
[ "$code" = 64 ] || fail "launcher --record --seed 7: exit $code, wanted 64 ($out)"
[ ! -e "$scratch/family/--seed" ] && [ ! -e "$prefix/share/clock-tutorial/--seed" ] ||
  fail "launcher --record --seed 7 made a file named --seed"
mv "$prefix/share/clock-tutorial/tikoda.txt" "$scratch/tikoda.txt"
out=$(cd / && env -u DISPLAY "$prefix/bin/clock-tutorial" 2>&1) && code=0 || code=$?
[ "$code" = 2 ] || fail "launcher without lesson text: exit $code, wanted 2 ($out)"
grep -q '^Runtime error 002 at [0-9A-F]\{4\}:[0-9A-F]\{4\}\.$' <<<"$out" || fail "missing lesson text said: $out"

# 3. The Debian package: built by CPack, installed into a scratch root with
#    dpkg, its files in place, its dependencies declared, removed cleanly.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >/dev/null)
deb=$(ls "$scratch"/pkg/*.deb)
# lintian: errors and warnings fail (its notes, "I:", are only shown).
command -v lintian >/dev/null || fail "lintian is missing (scripts/packages/test.txt lists it)"
lintian "$deb" >"$scratch/lintian.txt" 2>&1 || true
grep -v '^running with root privileges' "$scratch/lintian.txt" >&2 || true
if grep -Eq '^[EWX]: ' "$scratch/lintian.txt"; then fail "lintian reports errors or warnings (above)"; fi
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' ||
  fail "package does not depend on SDL2: $(dpkg-deb -f "$deb" Depends)"
apt-get install -s "$deb" >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; fail "apt cannot install the package"; }
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root --log=/dev/null \
     -i "$deb" >/dev/null 2>&1 || dpkg --root="$root" --force-depends --log=/dev/null -i "$deb" >/dev/null
for f in usr/bin/clock-tutorial usr/libexec/clock-tutorial/clock-tutorial usr/share/clock-tutorial/tikoda.txt \
         usr/share/applications/clock-tutorial.desktop usr/share/icons/hicolor/256x256/apps/clock-tutorial.png \
         usr/share/doc/clock-tutorial/copyright usr/share/doc/clock-tutorial/changelog.gz \
         usr/share/man/man1/clock-tutorial.1.gz; do
  [ -e "$root/$f" ] || fail "the package did not install $f"
done
dpkg --root="$root" --log=/dev/null -r clock-tutorial >/dev/null 2>&1 ||
  dpkg --root="$root" --force-depends --log=/dev/null -r clock-tutorial >/dev/null
left=$(cd "$root" && find . -path ./var -prune -o \( -type f -o -type l \) -print)
[ -z "$left" ] || fail "files left after removal: $left"
echo "package: install, launcher, desktop entry, icons and Debian package checked"
