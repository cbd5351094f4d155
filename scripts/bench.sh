#!/usr/bin/env bash
# Builds the release tree and runs the benchmarks: frame cost, and start-up to the first frame headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
./build/release/tests/benchmarks/quorvel_benchmarks "$@"
./tests/benchmarks/startup.sh ./build/release/main/quorvel
./tests/benchmarks/server.sh ./build/release
