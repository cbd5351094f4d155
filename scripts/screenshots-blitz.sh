#!/bin/sh
# Regenerates the README screenshots of Blitz with the headless game. Each shot starts a player
# who has solved the first five easy levels (so Blitz is open), with the records and the language
# stored in the preferences (written with the sqlite3 command-line tool before the game starts),
# and plays from the lobby to the moment shown. The level skins change from level to level; the
# seed picks which ones (seed 1 and seed 2 give different skins).
#   docs/screenshots/blitz-window.png          Blitz window, English, 9:16
#   docs/screenshots/blitz-description-ru.png  its first opening with the description, Russian, 3:4
#   docs/screenshots/blitz-level.png           a run under way, English, 9:16
#   docs/screenshots/blitz-countup-ru.png      the score count-up after a solve, Russian, 9:21
#   docs/screenshots/blitz-reserve.png         the reserve running, English, second skin, 3:4
#   docs/screenshots/blitz-confirm-ru.png      the extra-time question, Russian, 9:16
#   docs/screenshots/blitz-finish.png          the finish window of a hard run, English, 9:21
#   docs/screenshots/blitz-finish-ru.png       the finish window with a new record, Russian, 9:16
#   docs/screenshots/leaderboards-ru.png       the leaderboards screen, Russian, 9:16
#   docs/screenshots/leaderboards-hi.png       the leaderboards screen, Hindi, 9:21
# Usage: scripts/screenshots-blitz.sh [path/to/quorvel]   (default: build/main/quorvel)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-"$root/build/main/quorvel"}
out="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed to store the profile (apt-get install sqlite3)" >&2; exit 1; }

levels='{"lvs":[{"id":"1","s":1},{"id":"2","s":1},{"id":"3","s":1},{"id":"4","s":1},{"id":"5","s":1}]}'

# name language seed size description-shown easy-record hard-record [Easy|Hard], then the script on
# stdin (after the start of a run in that mode, when one is given)
shot() {
    name=$1 language=$2 seed=$3 size=$4 shown=$5 easy=$6 hard=$7 mode=${8:-}
    data="$work/data-$name"
    mkdir -p "$data"
    info="{\"hc\":3,\"sc\":3,\"tc\":3,\"rn\":0,\"rl\":0,\"be\":$easy,\"bh\":$hard,\"bs\":$shown,\"ds\":0,\"ts\":0}"
    sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);
        INSERT INTO prefs VALUES('Language', '$language');
        INSERT INTO prefs VALUES('Profile.Info', '$info');
        INSERT INTO prefs VALUES('LevelsList.Info', '$levels');"
    {
        echo "frames 150"
        if [ -n "$mode" ]; then  # a run of that mode, started from the lobby, its first level slid in
            printf '%s\n' "tap **/Modes/BlitzButton" "wait 1" "tap **/BlitzWindow/**/${mode}Button" "wait 3"
        fi
        cat
        echo "screenshot $out/$name.png"
    } > "$work/$name.qs"
    "$game" --headless --size "$size" --data-dir "$data" --seed "$seed" --script "$work/$name.qs" 2>/dev/null
}

shot blitz-window en 1 540x960 1 68 12 <<'Q'
tap **/Modes/BlitzButton
wait 1
Q
shot blitz-description-ru ru 2 768x1024 0 0 0 <<'Q'
tap **/Modes/BlitzButton
wait 1
Q
shot blitz-level en 1 540x960 1 0 0 Easy <<'Q'
wait 6
pick 0
wait 1
Q
shot blitz-countup-ru ru 2 540x1260 1 0 0 Easy <<'Q'
wait 4
solve
wait 1.1
Q
shot blitz-reserve en 2 768x1024 1 0 0 Easy <<'Q'
wait 70
pick 0
Q
shot blitz-confirm-ru ru 1 540x960 1 0 0 Hard <<'Q'
wait 141
Q
shot blitz-finish en 2 540x1260 1 0 40 Hard <<'Q'
wait 6
solve
wait 5
tap **/TouchMask
wait 3
tap-if **/InterstitialCloseButton
wait 1
key escape
wait 1
tap **/PauseWindow/**/ExitButton
wait 1
Q
shot blitz-finish-ru ru 1 540x960 1 10 0 Easy <<'Q'
wait 3
solve
wait 5
tap **/TouchMask
wait 3
tap-if **/InterstitialCloseButton
wait 1
wait 211
tap **/ConfirmDialog/**/NoButton
wait 1
Q
shot leaderboards-ru ru 1 540x960 1 68 12 <<'Q'
tap **/LeaderboardsButton
wait 1
Q
shot leaderboards-hi hi 2 540x1260 1 68 0 <<'Q'
tap **/LeaderboardsButton
wait 1
Q
echo "screenshots written to $out"
