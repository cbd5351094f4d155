#!/bin/sh
# Regenerates the README screenshots of the level scene with the headless game:
#   docs/screenshots/level-tutorial.png  the first level with its tutorial (1080x1920)
#   docs/screenshots/level-chain.png     a chain in progress on a 9:21 phone (1080x2520)
#   docs/screenshots/level-solved.png    the solved level on a 3:4 tablet (1536x2048)
#   docs/screenshots/level-wrong.png     the moment of a wrong pick (1080x1920)
#   docs/screenshots/level-landscape.png the first level in a landscape window, pillarboxed (1920x1080)
#   docs/screenshots/window-pause.png    the pause window over the first level
#   docs/screenshots/window-pause-level2.png  the pause window over level 2, in its skin
#   docs/screenshots/lobby.png           the lobby after the first level
#   docs/screenshots/levels-easy.png, levels-hard.png  both lists after the first five easy levels
# Usage: scripts/screenshots.sh [path/to/quorvel]   (default: build/main/quorvel)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-"$root/build/main/quorvel"}
out="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

shot() {  # name size script-lines
    name=$1 size=$2
    shift 2
    printf '%s\n' "$@" "screenshot $out/$name.png" > "$work/$name.qs"
    "$game" --headless --size "$size" --data-dir "$work/data-$name" --seed 1 --server http://127.0.0.1:0/ --set ipCountryUrl=http://127.0.0.1:0/ipcountry --script "$work/$name.qs"
}

shot level-tutorial 1080x1920 "frames 150"
shot level-chain 1080x2520 "frames 150" "pick 0" "pick 1" "pick 2" "frames 40"
shot level-solved 1536x2048 "frames 150" "pick 4" "pick 3" "pick 2" "pick 1" "pick 0" "frames 60"
shot level-wrong 1080x1920 "frames 150" "pick 0" "pick 1" "pick 3" "frames 8"
shot level-landscape 1920x1080 "frames 150" "pick 0" "frames 30"
shot window-pause 1080x1920 "frames 150" "key escape" "wait 1"
shot window-pause-level2 1080x1920 "frames 150" "solve" "wait 2" "tap **/TouchMask" "wait 1" "key escape" "wait 1"
# The lobby after the first level; both lists after the first five easy levels, which open the hard one.
next_level='solve
wait 2
tap **/TouchMask
wait 2'
to_list='key escape
wait 1
tap **/PauseWindow/**/ExitButton
wait 2'
five_levels="$next_level
$next_level
$next_level
$next_level
$next_level"
shot lobby 1080x1920 "frames 150" "$next_level" "$to_list" "key escape" "wait 2"
shot levels-easy 1080x1920 "frames 150" "$five_levels" "$to_list"
shot levels-hard 1080x1920 "frames 150" "$five_levels" "$to_list" "key escape" "wait 2" "tap **/Modes/HardButton" "wait 2"
echo "screenshots written to $out"
