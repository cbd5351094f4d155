#!/bin/sh
# Regenerates the README screenshots of the maker's games with the headless game, against the
# content site published from content/ and served by quorvel-server on a free loopback port.
#   docs/screenshots/crosspromo-window.png     the cross-promotion window in the lobby, English, 9:16
#   docs/screenshots/crosspromo-window-ru.png  the same, Russian, 9:21
#   docs/screenshots/ourgames.png              the games screen, English, 9:16
#   docs/screenshots/ourgames-hi.png           the games screen, Hindi, 3:4
# Usage: scripts/screenshots-crosspromo.sh [build folder]   (default: build/main)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-"$root/build/main"}
out="$root/docs/screenshots"
work=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed to store the language (apt-get install sqlite3)" >&2; exit 1; }

# A port where nothing listens yet: the site must be published for the address it is served from.
port=
for candidate in $(seq 23000 23100); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "no free port between 23000 and 23100" >&2; exit 1; }
base="http://127.0.0.1:$port/"
"$bin/server/quorvel-publish" --content "$root/content" --out "$work/site" --public-url "$base" >/dev/null
"$bin/server/quorvel-server" --site "$work/site" --port "$port" --access-log '' 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 50); do
    grep -q "on http://" "$work/server.err" 2>/dev/null && break
    sleep 0.1
done

# name language size, then the script: from the first level, through the pause window's exit, to
# the lobby, where the promotion opens once the catalogue has arrived.
shot() {
    name=$1 language=$2 size=$3
    data="$work/data-$name"
    mkdir -p "$data"
    sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);
        INSERT INTO prefs VALUES('Language', '$language');"
    {
        printf '%s\n' "frames 90" "wait-net" "key escape" "wait 1" "tap **/PauseWindow/**/ExitButton" "wait 2" \
            "key escape" "wait 2" "wait-net" "wait 1"
        cat
        echo "screenshot $out/$name.png"
    } > "$work/$name.qs"
    "$bin/main/quorvel" --headless --size "$size" --data-dir "$data" --seed 1 --server "$base" \
        --set "ipCountryUrl=${base}ipcountry" --script "$work/$name.qs" 2>/dev/null
}

shot crosspromo-window en 1080x1920 </dev/null
shot crosspromo-window-ru ru 1080x2520 </dev/null
printf '%s\n' "tap **/CrossPromoWindow/**/CloseButton" "wait 1" "tap **/Bar/OurGamesButton" "wait 2" "wait-net" "wait 1" |
    shot ourgames en 1080x1920
printf '%s\n' "tap **/CrossPromoWindow/**/CloseButton" "wait 1" "tap **/Bar/OurGamesButton" "wait 2" "wait-net" "wait 1" |
    shot ourgames-hi hi 1536x2048
echo "screenshots written to $out"
