#!/usr/bin/env bash
# Installs what the build needs, builds the game and its tests, and runs the whole suite.
# Usage: scripts/test.sh [debug|release|asan]   (default: debug)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
./scripts/install-deps.sh
# The content pipeline's own tests need the pinned icon sets.
if [ ! -d content/node_modules ]; then
  (cd content && npm ci --no-audit --no-fund --loglevel=error)
fi
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
