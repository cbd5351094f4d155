#!/usr/bin/env bash
# Start-up to the first frame, headless: runs the game for one frame ten times and reports the
# median wall time. Usage: tests/benchmarks/startup.sh path/to/quorvel [runs]
set -euo pipefail
game="${1:?usage: startup.sh path/to/quorvel [runs]}"
runs="${2:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
times=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  "$game" --headless --frames 1 --data-dir "$work/data" --server http://127.0.0.1:0/ --set ipCountryUrl=http://127.0.0.1:0/ipcountry >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( runs / 2 ))]}
echo "startup_to_first_frame_headless: median ${median} us over ${runs} runs (min ${sorted[0]} us, max ${sorted[$(( runs - 1 ))]} us)"
