#!/usr/bin/env bash
# Installs what the build needs, builds the game and starts it in a window.
# Extra arguments go to the game (see README: Command line).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target quorvel
exec ./build/release/main/quorvel "$@"
