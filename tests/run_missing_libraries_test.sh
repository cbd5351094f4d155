#!/usr/bin/env bash
# The game without the libraries it opens at run time (SDL_image, SDL_ttf, SDL_mixer, libcurl and
# libzip): files of their names that are no libraries come first on the search path. --version
# says that each is not available, and a headless run without the mixer plays silently to its end.
# Usage: run_missing_libraries_test.sh path/to/quorvel WORK_DIR
set -euo pipefail
game=${1:?usage: run_missing_libraries_test.sh path/to/quorvel WORK_DIR}
work=${2:?usage: run_missing_libraries_test.sh path/to/quorvel WORK_DIR}
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/none" "$work/no-mixer"
for file in libSDL2_image-2.0.so.0 libSDL2_ttf-2.0.so.0 libSDL2_mixer-2.0.so.0 libcurl.so.4 libzip.so.4; do
  echo "not a library" > "$work/none/$file"
done
cp "$work/none/libSDL2_mixer-2.0.so.0" "$work/no-mixer/"

LD_LIBRARY_PATH="$work/none" "$game" --version > "$work/version.txt" || fail "--version failed without the libraries"
for library in SDL2_image SDL2_ttf SDL2_mixer libzip; do
  grep -qx "$library not available" "$work/version.txt" || fail "--version does not say $library is not available: $(cat "$work/version.txt")"
done
grep -q '^curl not available (cannot open libcurl.so.4: ' "$work/version.txt" ||
  fail "--version does not say why curl is not available: $(cat "$work/version.txt")"
grep -qE '^SDL2 [0-9]+\.[0-9]+\.[0-9]+$' "$work/version.txt" || fail "--version lost SDL2's version"

LD_LIBRARY_PATH="$work/no-mixer" "$game" --headless --frames 300 --data-dir "$work/data" \
  --server http://127.0.0.1:0/ --set ipCountryUrl=http://127.0.0.1:0/ipcountry 2> "$work/run.txt" >/dev/null ||
  fail "a run without SDL_mixer failed: $(tail -5 "$work/run.txt")"
grep -q 'clip durations from file headers (cannot open libSDL2_mixer-2.0.so.0: ' "$work/run.txt" ||
  fail "a run without SDL_mixer does not say why it is silent"
echo "the game runs without the libraries it opens at run time"
