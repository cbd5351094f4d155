#!/usr/bin/env bash
# Measures the game in a real window under Xvfb: idle CPU (percent of one core over a few seconds,
# from the scheduler's nanosecond counts: the whole process, its main thread and the main thread's
# wake-ups a second, and each other thread that ran), peak memory and how much the resident memory
# grew while measuring, on the static lobby, pause window and solved level, and on the settings and
# store windows, the levels list, the games list and the about screen opened from the lobby, at
# 1080x1920.
# Usage: scripts/perf-window.sh [path/to/quorvel] [seconds]   (default: build/release/main/quorvel, 10)
# Needs Xvfb and xdotool (skips, exit 0, when they are missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-"$root/build/release/main/quorvel"}
seconds=${2:-10}
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then echo "perf-window: $tool is not installed (scripts/install-deps.sh --measure installs it); skipping"; exit 0; fi
done
. "$root/scripts/perf/xvfb.sh"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
size=1080x1920

# Headless preparation of a data folder: the first level solved (the game then opens on the lobby).
prepare_solved() {
  printf 'frames 150\nsolve\nwait 3\n' > "$work/solve.qs"
  "$game" --headless --size "$size" --seed 1 --data-dir "$1" --script "$work/solve.qs" >/dev/null 2>&1
}

# threads PID: a line per thread: id, nanoseconds on a core, nanoseconds waiting to run, times run,
# name (the scheduler's counts, far finer than the clock ticks of /proc/PID/stat).
threads() {
  local task
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(cat "$task/schedstat" 2>/dev/null) $(cat "$task/comm" 2>/dev/null)"
  done
}

# report NAME PID SECONDS BEFORE AFTER PEAK-KB GROWTH-KB: the CPU of the process and of its main
# thread between the two thread lists (a thread that started between them counts from zero; one
# that ended is missed), and each other thread that used a measurable share.
report() {
  awk -v n="$1" -v main="$2" -v s="$3" -v m="$6" -v g="$7" '
    FNR == NR { ran[$1] = $2; runs[$1] = $4; next }
    NF >= 4 {
      d = $2 - ran[$1]; total += d
      if ($1 == main) { mainNs = d; wakes = $4 - runs[$1] }
      else if (d > 0.0001 * s * 1e9) { name = $5; for (i = 6; i <= NF; i++) name = name " " $i; others = others sprintf("  %s %.2f %% (%.0f wake-ups/s)", name, 100 * d / s / 1e9, ($4 - runs[$1]) / s) }
    }
    END {
      printf "%-15s process %5.2f %%  main thread %5.2f %% (%4.0f wake-ups/s)   peak memory %5.1f MB   grew %+d kB%s\n",
        n, 100 * total / s / 1e9, 100 * mainNs / s / 1e9, wakes / s, m / 1024, g, (others == "" ? "" : "\n" sprintf("%15s other threads:", "") others)
    }' "$4" "$5"
}

# measure NAME DATA-DIR SETUP-COMMAND...: starts the game, runs the set-up, then reports.
measure() {
  local name=$1 data=$2
  shift 2
  "$game" --size "$size" --seed 1 --silent --data-dir "$data" >/dev/null 2>&1 &
  local pid=$!
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 3  # the scene loads and its animations settle
  "$@" "$window"
  sleep 3
  local rss0 rss1
  threads "$pid" > "$work/before"
  rss0=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  sleep "$seconds"
  threads "$pid" > "$work/after"
  rss1=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  local peak
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  report "$name" "$pid" "$seconds" "$work/before" "$work/after" "$peak" $((rss1 - rss0))
}

nothing() { :; }
press_escape() { xdotool key --window "$1" Escape; }
solve_level() {
  # The picture centres come from a headless dump of the same level at the same size and seed.
  printf 'frames 150\ndump %s\n' "$work/level.json" > "$work/dump.qs"
  "$game" --headless --size "$size" --seed 1 --data-dir "$work/dump-data" --script "$work/dump.qs" >/dev/null 2>&1
  python3 - "$work/level.json" <<'PY' > "$work/picks"
import json, sys
nodes = {n["path"]: n for n in json.load(open(sys.argv[1]))["nodes"]}
for i in range(7):
    n = nodes.get(f"Level/Images/Image{i}")
    if n and n.get("rect"):
        x, y, w, h = n["rect"]
        print(int(x + w / 2), int(y + h / 2))
PY
  while read -r x y; do
    xdotool mousemove --window "$1" "$x" "$y" click 1
    sleep 0.3
  done < "$work/picks"
}

# tap_in_lobby NAME WINDOW: clicks the lobby node whose path ends in /NAME, found in a headless
# dump of the same lobby (the prepared data folder, copied) at the same size and seed.
tap_in_lobby() {
  local name=$1 window=$2
  rm -rf "$work/dump-lobby" && cp -r "$work/lobby-data" "$work/dump-lobby"
  printf 'frames 150\ndump %s\n' "$work/lobby.json" > "$work/dump-lobby.qs"
  "$game" --headless --size "$size" --seed 1 --data-dir "$work/dump-lobby" --script "$work/dump-lobby.qs" >/dev/null 2>&1
  local at
  at=$(python3 - "$work/lobby.json" "$name" <<'PY'
import json, sys
for n in json.load(open(sys.argv[1]))["nodes"]:
    if n["path"].endswith("/" + sys.argv[2]) and n.get("rect"):
        x, y, w, h = n["rect"]
        print(int(x + w / 2), int(y + h / 2))
        break
PY
)
  [ -n "$at" ] || { echo "perf-window: no $name in the lobby" >&2; return; }
  xdotool mousemove --window "$window" ${at% *} ${at#* } click 1
}

prepare_solved "$work/lobby-data"
measure lobby "$work/lobby-data" nothing
measure pause-window "$work/pause-data" press_escape
measure solved-level "$work/solved-data" solve_level
# The other still screens, each opened from the lobby of a copy of the prepared data.
for screen in SettingsButton:settings-window StoreButton:store-window EasyButton:levels-list \
              OurGamesButton:games-list AboutButton:about; do
  rm -rf "$work/screen-data" && cp -r "$work/lobby-data" "$work/screen-data"
  measure "${screen#*:}" "$work/screen-data" tap_in_lobby "${screen%%:*}"
done
