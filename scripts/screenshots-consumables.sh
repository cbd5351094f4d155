#!/bin/sh
# Regenerates the README screenshots of the hint, skip, time, store and consent windows with the
# headless game. Each shot starts a fresh player in the first level, whose skin the seed picks
# (seed 1 and seed 2 give two different skins), in the language stored under "Language"
# (written with the sqlite3 command-line tool before the game starts), and opens the window with
# the script command "open-window".
#   docs/screenshots/consumables-hint.png      hint window, English, 9:16
#   docs/screenshots/consumables-skip-ru.png   skip window, Russian, second skin, 9:16
#   docs/screenshots/consumables-time-ru.png   time window, Russian, 9:16
#   docs/screenshots/consumables-store.png     store window, English, 9:16
#   docs/screenshots/consumables-store-ru.png  store window, Russian, second skin, 3:4
#   docs/screenshots/consumables-gdpr-ru.png   consent window, Russian, second skin, 3:4
# Usage: scripts/screenshots-consumables.sh [path/to/quorvel]   (default: build/main/quorvel)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-"$root/build/main/quorvel"}
out="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed to store the language (apt-get install sqlite3)" >&2; exit 1; }

shot() {  # name language seed size window
    name=$1 language=$2 seed=$3 size=$4 window=$5
    data="$work/data-$name"
    mkdir -p "$data"
    sqlite3 "$data/prefs.sqlite" \
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('Language', '$language');"
    printf '%s\n' "frames 150" "open-window $window" "frames 60" "screenshot $out/$name.png" > "$work/$name.qs"
    "$game" --headless --size "$size" --data-dir "$data" --seed "$seed" --server http://127.0.0.1:0/ --set ipCountryUrl=http://127.0.0.1:0/ipcountry --script "$work/$name.qs" 2>/dev/null
}

shot consumables-hint en 1 540x960 HintWindow
shot consumables-skip-ru ru 2 540x960 SkipWindow
shot consumables-time-ru ru 1 540x960 TimeWindow
shot consumables-store en 1 540x960 StoreWindow
shot consumables-store-ru ru 2 768x1024 StoreWindow
shot consumables-gdpr-ru ru 2 768x1024 GDPRWindow
echo "screenshots written to $out"
