#!/usr/bin/env bash
# Instructions per drawn frame of a scene benchmark, counted by callgrind over measured frames only.
# Usage: scripts/perf-callgrind.sh [benchmark name, default BM_LevelFrame] [path/to/quorvel_benchmarks]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-BM_LevelFrame}
bench=${2:-"$root/build/release/tests/benchmarks/quorvel_benchmarks"}
if ! command -v valgrind >/dev/null 2>&1; then echo "perf-callgrind: valgrind is not installed (scripts/install-deps.sh --measure installs it); skipping"; exit 0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='*MeasuredFrame*' \
  "$bench" --benchmark_filter="^${name}/" --benchmark_min_time=0.01 --benchmark_format=json > "$work/result.json" 2> "$work/log"
# Every measured frame of the process (the library runs several rounds, each with its own scene).
frames=$(awk -F': ' '/"frames_in_process"/ {gsub(/,/, "", $2); n = $2} END {printf "%d", n}' "$work/result.json")
total=$(awk '/Collected :/ {print $NF}' "$work/log")
echo "$name: $((total / frames)) instructions per frame over $frames frames"
