#!/usr/bin/env bash
# Start-up to the first presented frame, headless: starts the game ten times and reports the
# median time from the start of the process to the moment its first frame is presented (the game
# prints that moment when QUORVEL_REPORT_FIRST_FRAME is set). Usage: startup.sh path/to/quorvel [runs]
set -euo pipefail
game="${1:?usage: startup.sh path/to/quorvel [runs]}"
runs="${2:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
times=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  QUORVEL_REPORT_FIRST_FRAME=1 "$game" --headless --frames 1 --data-dir "$work/data" \
    --server http://127.0.0.1:0/ --set ipCountryUrl=http://127.0.0.1:0/ipcountry 2> "$work/err" >/dev/null
  shown=$(awk '/^first-frame-ns / {print $2}' "$work/err")
  if [ -z "$shown" ]; then echo "startup: the game reported no first frame" >&2; cat "$work/err" >&2; exit 1; fi
  times+=($(( (shown - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( runs / 2 ))]}
echo "startup_to_first_frame_headless: median ${median} us over ${runs} runs (min ${sorted[0]} us, max ${sorted[$(( runs - 1 ))]} us)"
