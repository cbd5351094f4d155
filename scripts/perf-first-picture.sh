#!/usr/bin/env bash
# First picture in a window, against a peer game when one is installed: starts each program under
# Xvfb a few times and reports the median time to its first mapped window, to the first frame in
# it that is not one flat colour, and from a close request to the exit
# (scripts/perf/first-picture.c, built here with the C compiler). The game is measured on a first
# start (no data folder), on later starts (the data folder, with its caches, kept) and as a
# returning player (the first level solved, so it opens on the lobby).
# Usage: scripts/perf-first-picture.sh [path/to/quorvel] [runs]
# Needs Xvfb and libx11-dev (skips, exit 0, without them); the peer is sgt-puzzles' mines
# (/usr/games/sgt-mines), measured only when installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-"$root/build/release/main/quorvel"}
runs=${2:-5}
if ! command -v Xvfb >/dev/null 2>&1 || [ ! -f /usr/include/X11/Xlib.h ]; then
  echo "perf-first-picture: Xvfb or the X11 headers are missing (scripts/install-deps.sh --measure installs them); skipping"; exit 0
fi
. "$root/scripts/perf/xvfb.sh"
cc -O2 -o "$work/first-picture" "$root/scripts/perf/first-picture.c" -lX11
sleep 1
"$work/first-picture" /bin/true >/dev/null 2>&1 || true  # warm-up of the display

# median NAME COMMAND...: runs the command `runs` times and prints the medians; each run starts
# with no data folder, as a first start after installing does, unless KEEP_DATA is set (a start
# after the first, with the caches the first one left) or START_DATA names a folder that each run
# starts from a copy of.
median() {
  local name=$1
  shift
  : > "$work/times"
  rm -rf "$work/data"
  [ -z "${KEEP_DATA:-}" ] || "$work/first-picture" "$@" >/dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    [ -n "${KEEP_DATA:-}" ] || rm -rf "$work/data"
    [ -z "${START_DATA:-}" ] || cp -r "$START_DATA" "$work/data"
    "$work/first-picture" "$@" 2>/dev/null | awk '/^mapped/ {print $2, $4, $6}' >> "$work/times" || true
  done
  sort -n -k2 "$work/times" | awk -v n="$name" '{ m[NR] = $1; p[NR] = $2 } END {
    if (NR == 0) { printf "%-18s no picture\n", n; exit }
    i = int((NR + 1) / 2); printf "%-18s window mapped %6.1f ms, first picture %6.1f ms", n, m[i], p[i] }'
  sort -n -k3 "$work/times" | awk '{ q[NR] = $3 } END { if (NR) printf ", exit %6.1f ms after the close request (medians of %d)\n", q[int((NR + 1) / 2)], NR }'
}

median quorvel "$game" --size 1080x1920 --silent --data-dir "$work/data"
KEEP_DATA=1 median "quorvel, again" "$game" --size 1080x1920 --silent --data-dir "$work/data"
# A returning player: the lobby is still when the close request comes, where a new player's first
# level is still opening.
printf 'frames 150\nsolve\nwait 3\n' > "$work/solve.qs"
"$game" --headless --size 1080x1920 --seed 1 --data-dir "$work/returning" --script "$work/solve.qs" >/dev/null 2>&1
START_DATA="$work/returning" median "quorvel, returning" "$game" --size 1080x1920 --silent --data-dir "$work/data"
if [ -x /usr/games/sgt-mines ]; then
  median sgt-mines /usr/games/sgt-mines
else
  echo "sgt-mines is not installed (scripts/install-deps.sh --measure installs it, to compare)"
fi
