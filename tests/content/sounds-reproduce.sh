#!/usr/bin/env bash
# Rebuilds every sound effect and music track from its composition into a fresh folder and
# compares each file byte for byte with the committed one, so the committed sounds are always
# what the script makes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fresh="$(mktemp -d)"
trap 'rm -rf "$fresh"' EXIT
"$root/scripts/make-sounds.sh" "$fresh" >/dev/null
status=0
for dir in Sound Music; do
  for file in "$root/assets/$dir"/*.ogg "$fresh/$dir"/*.ogg; do
    name="$dir/$(basename "$file")"
    if [ ! -f "$root/assets/$name" ]; then echo "$name: built but not committed"; status=1
    elif [ ! -f "$fresh/$name" ]; then echo "$name: committed but no longer built"; status=1
    elif ! cmp -s "$root/assets/$name" "$fresh/$name"; then echo "$name: differs from a fresh build"; status=1
    fi
  done
done
[ "$status" = 0 ] && echo "sounds: every file equals a fresh build"
exit "$status"
