#!/usr/bin/env bash
# Builds the game's sound effects and music into assets/Sound and assets/Music: composes them as
# MIDI, renders them with FluidSynth and the General MIDI sound font, mixes and normalises them
# with SoX and encodes them with oggenc (scripts/make_sounds.py does the work). Running it again
# gives the same files.
#   scripts/make-sounds.sh [OUT_DIR]      (default: assets/ next to this script)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec python3 "$here/make_sounds.py" "${1:-$here/../assets}"
