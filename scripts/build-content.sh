#!/usr/bin/env bash
# Rebuilds assets/ from content/: installs the pinned icon sets (npm ci), then runs the content
# build, which checks every source and writes the catalogue, level files, pictures, window icons,
# skins, backgrounds, strings, music list and credits. The output depends only on the sources and
# the pinned packages, so running it twice gives the same files. The daily levels' sprites
# (content/daily/images) are extracted the same way; quorvel-publish checks the daily levels.
#   scripts/build-content.sh            data and pictures (keeps the committed sounds)
#   scripts/build-content.sh --sounds   also renders Sound/ and Music/ again (fluidsynth, sox)
#   scripts/build-content.sh --check    only checks the sources; writes nothing
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode=build
for arg in "$@"; do
  case "$arg" in
    --sounds) sounds=1 ;;
    --check) mode=check ;;
    *) echo "usage: $0 [--sounds] [--check]" >&2; exit 2 ;;
  esac
done
cd "$root/content"
npm ci --no-audit --no-fund --loglevel=error
if [ "${sounds:-0}" = 1 ] && [ "$mode" = build ]; then
  "$root/scripts/make-sounds.sh" "$root/assets"
fi
if [ "$mode" = check ]; then
  node tools/build.mjs --check --out "$root/assets"
  node tools/daily-pictures.mjs --check
else
  node tools/build.mjs --out "$root/assets"
  node tools/daily-pictures.mjs
fi
