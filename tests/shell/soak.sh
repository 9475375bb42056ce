#!/usr/bin/env bash
# Key storms through the whole tutorial in the replay host (scripts/soak):
# fixed seeds, so that a failure here fails the same way on every machine.
# In the sanitizer build every run is also checked by AddressSanitizer and
# UndefinedBehaviorSanitizer, and the sequencer stops the program when a page
# leaves a clock behind; there it runs more seeds.
set -euo pipefail
bin=${CT_BINARY_DIR:?CT_BINARY_DIR must name the build folder}
src=${CT_SOURCE_DIR:?CT_SOURCE_DIR must name the source folder}

seeds=150
if grep -q '^CT_SANITIZE:BOOL=ON' "$bin/CMakeCache.txt" 2>/dev/null; then seeds=600; fi
"$src/scripts/soak" --build "$bin" --first 1 --seeds "${CT_SOAK_SEEDS:-$seeds}" --presses 2000
# The same storms over lesson texts that no writer would make: none at all,
# and lines far wider than the screen of bytes without glyphs.
"$src/scripts/soak" --build "$bin" --first 1 --seeds $((seeds / 6)) --presses 2000 --text empty
"$src/scripts/soak" --build "$bin" --first 1 --seeds $((seeds / 6)) --presses 2000 --text wild
