#!/usr/bin/env bash
# Publishes the daily levels of the content folder and draws them on contact sheets: the game
# exits non-zero when a level of a bundle cannot be read or one of its pictures is missing.
#   run_daily_contact_sheet.sh GAME PUBLISH CONTENT WORK
set -euo pipefail
game=$1 publish=$2 content=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
"$publish" --content "$content" --out "$work/site" >/dev/null
"$game" --headless --contact-sheet "$work/sheets" --daily-site "$work/site" 2>"$work/sheets.err" ||
  { cat "$work/sheets.err" >&2; exit 1; }
bundles=$(find "$work/site/gamesdata/quorvel/levels/android" -type f | wc -l)
sheets=$(find "$work/sheets" -name 'daily-*.png' | wc -l)
expected=$(((bundles + 5) / 6))
if [ "$bundles" -eq 0 ] || [ "$sheets" -ne "$expected" ]; then
  echo "$bundles daily levels gave $sheets daily sheets, expected $expected" >&2
  exit 1
fi
