#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset: clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60) on its committed seed corpus
# in tests/fuzz/corpus/<name>. New inputs go to a scratch folder, so the committed corpora only
# change by hand. Prints the executions of each target and the total; exits non-zero on a crash,
# leaving the crashing input in build/fuzz/crashes/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
./scripts/install-deps.sh >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${FUZZ_JOBS:-8}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(json remote_config daily_index bundle svg stored_texts settings strings script crosspromo)
fi
bin=build/fuzz/tests/fuzz
crashes=build/fuzz/crashes
mkdir -p "$crashes"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

total=0
failed=0
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  status=0
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=tests/lsan.supp UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=tests/fuzz/ubsan.supp \
    "$bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -max_len=65536 -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$crashes/$target-" \
    "$scratch/$target" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  runs=${runs:-0}
  total=$((total + runs))
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz_$target: FAILED after $runs executions (exit $status)"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5
  else
    echo "fuzz_$target: $runs executions, no crash"
  fi
done
echo "fuzzing: $total executions in all"
exit "$failed"
