#!/usr/bin/env bash
# Synthesises the game's sound effects and music with SoX and encodes them as Ogg Vorbis into
# assets/Sound and assets/Music. Everything is computed (no samples), with SoX's repeatable mode
# and fixed Ogg serial numbers, so running it again gives the same files.
#   scripts/make-sounds.sh [OUT_DIR]      (default: assets/ next to this script)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../assets}"
for tool in sox oggenc; do
  command -v "$tool" >/dev/null || { echo "make-sounds: $tool is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/Sound" "$out/Music"
RATE=44100
SOX=(sox -R -q)
serial=1000

# encode WAV OGG: mono Vorbis at a fixed serial number.
encode() {
  serial=$((serial + 1))
  oggenc -Q -q 4 --serial "$serial" -o "$2" "$1"
}

# note NAME -> frequency in Hz (equal temperament, A4 = 440).
freq() {
  local n=$1 names="C C# D D# E F F# G G# A A# B" name=${1%[0-9]} oct=${1: -1} i=0
  for x in $names; do [ "$x" = "$name" ] && break; i=$((i + 1)); done
  awk -v s=$(( (oct + 1) * 12 + i - 69 )) 'BEGIN { printf "%.3f", 440 * 2 ^ (s / 12) }'
}

# ---- Effects: short, soft, each normalised to a -6 dB peak so that overlaps do not clip. ----
fx() { # NAME then SoX effect chain producing the sound from silence
  local name=$1; shift
  "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$work/$name.wav" "$@" gain -n -6
  encode "$work/$name.wav" "$out/Sound/$name.ogg"
}
bell() { # FILE FREQ LENGTH: a sine with a quieter octave, struck and decaying
  local f=$2 len=$3
  "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$work/b1.wav" synth "$len" sine "$f" fade l 0.005 "$len" "$len"
  "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$work/b2.wav" synth "$len" sine "$(awk -v f="$f" 'BEGIN{print f*2}')" fade l 0.005 "$len" "$(awk -v l="$len" 'BEGIN{print l*0.9}')" vol 0.3
  "${SOX[@]}" -m "$work/b1.wav" "$work/b2.wav" "$1"
}

fx tap synth 0.06 sine 1100 fade l 0 0.06 0.05 highpass 300
# A rising step for every picture added to the chain (pentatonic, so any run sounds pleasant).
n=2
for note in C5 D5 E5 G5 A5 C6; do
  bell "$work/sel.wav" "$(freq $note)" 0.35
  "${SOX[@]}" "$work/sel.wav" "$work/select_$n.wav" gain -n -6
  encode "$work/select_$n.wav" "$out/Sound/select_$n.ogg"
  n=$((n + 1))
done
# The solved chain: a bright arpeggio that rings out.
parts=()
i=0
for note in C5 E5 G5 C6; do
  bell "$work/c$i.wav" "$(freq $note)" 0.9
  "${SOX[@]}" "$work/c$i.wav" "$work/cp$i.wav" pad "$(awk -v i=$i 'BEGIN{print i*0.09}')"
  parts+=("$work/cp$i.wav"); i=$((i + 1))
done
"${SOX[@]}" -m "${parts[@]}" "$work/correct.wav" reverb 30 gain -n -6
encode "$work/correct.wav" "$out/Sound/correct.ogg"
# A wrong chain: two soft falling tones.
"${SOX[@]}" -n -r $RATE -c 1 -b 16 "$work/w1.wav" synth 0.16 triangle "$(freq E4)" fade l 0.005 0.16 0.1
"${SOX[@]}" -n -r $RATE -c 1 -b 16 "$work/w2.wav" synth 0.26 triangle "$(freq C4)" fade l 0.005 0.26 0.2
"${SOX[@]}" "$work/w1.wav" "$work/w2.wav" "$work/wrong.wav" lowpass 1800 gain -n -6
encode "$work/wrong.wav" "$out/Sound/wrong.ogg"
fx timer synth 0.07 sine 880 fade l 0.002 0.07 0.06 : synth 0.03 sine 1760 fade l 0 0.03 0.03
# The countdown ends: a low, long chime.
bell "$work/tf.wav" "$(freq G3)" 1.2
"${SOX[@]}" "$work/tf.wav" "$work/timer_finish.wav" reverb 40 gain -n -6
encode "$work/timer_finish.wav" "$out/Sound/timer_finish.ogg"
# Points counted up: two quick high chimes.
bell "$work/s1.wav" "$(freq E6)" 0.25
bell "$work/s2.wav" "$(freq A6)" 0.45
"${SOX[@]}" "$work/s1.wav" "$work/s2.wav" "$work/score.wav" gain -n -6
encode "$work/score.wav" "$out/Sound/score.ogg"

# ---- Music: slow pads and a sparse plucked melody over a chord cycle. Each track is built a
# little longer than its loop and its tail (overlap and reverb) is mixed back into its start, so
# the end flows into the beginning without a seam. ----
track() { # NAME SEED CHORD_SECONDS then chords as "N1,N2,N3" groups
  local name=$1 seed=$2 len=$3; shift 3
  local chords=("$@") count=${#chords[@]}
  local loop; loop=$(awk -v n="$count" -v l="$len" 'BEGIN{print n*l}')
  local tail=6 parts=() i=0 rnd=$seed
  for chord in "${chords[@]}"; do
    local tones=()
    for note in ${chord//,/ }; do
      tones+=(sine "$(freq "$note")")
    done
    # The pad of one chord, fading in and out over its slot plus the overlap.
    "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$work/pad$i.wav" synth "$(awk -v l="$len" 'BEGIN{print l+2}')" "${tones[@]}" \
      tremolo 0.2 20 fade h 2 "$(awk -v l="$len" 'BEGIN{print l+2}')" 2 vol 0.5
    "${SOX[@]}" "$work/pad$i.wav" "$work/padp$i.wav" pad "$(awk -v i=$i -v l="$len" 'BEGIN{print i*l}')"
    parts+=("$work/padp$i.wav")
    # Two or three plucked notes from the chord, an octave up, on a steady beat.
    local beats; beats=$(awk -v l="$len" 'BEGIN{print int(l/1.5)}')
    local b
    for ((b = 0; b < beats; b++)); do
      rnd=$(( (rnd * 1103515245 + 12345) % 2147483648 ))
      [ $(( rnd % 3 )) -eq 0 ] && continue
      local picks=(${chord//,/ })
      local pn=${picks[$(( (rnd / 7) % ${#picks[@]} ))]}
      local up="${pn%[0-9]}$(( ${pn: -1} + 1 ))"
      "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$work/m.wav" synth 1.4 pluck "$(freq "$up")" fade l 0.01 1.4 1.2 vol 0.35
      "${SOX[@]}" "$work/m.wav" "$work/mp${i}_$b.wav" pad "$(awk -v i=$i -v l="$len" -v b=$b 'BEGIN{print i*l+b*1.5}')"
      parts+=("$work/mp${i}_$b.wav")
    done
    i=$((i + 1))
  done
  "${SOX[@]}" -m -v 1 "${parts[@]}" "$work/full.wav" pad 0 "$tail" reverb 60 50 80 lowpass 5000 gain -n -8
  "${SOX[@]}" "$work/full.wav" "$work/head.wav" trim 0 "$loop"
  "${SOX[@]}" "$work/full.wav" "$work/tail.wav" trim "$loop"
  "${SOX[@]}" -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "$work/$name.wav" trim 0 "$loop"
  encode "$work/$name.wav" "$out/Music/$name.ogg"
}

track morning_garden 7 6 \
  C3,G3,E4 A2,E3,C4 F2,C3,A3 G2,D3,B3 C3,G3,E4 E2,B2,G3 F2,C3,A3 G2,D3,G3 \
  A2,E3,C4 F2,C3,A3 D3,A3,F4 G2,D3,B3
track quiet_tide 11 8 \
  D3,A3,F4 A2,E3,C4 A#2,F3,D4 F2,C3,A3 G2,D3,A#3 D3,A3,F4 C3,G3,E4 A2,E3,C#4
track slow_stars 23 7 \
  E3,B3,G4 C3,G3,E4 G2,D3,B3 D3,A3,F#4 E3,B3,G4 A2,E3,C4 C3,G3,E4 D3,A3,F#4 B2,F#3,D4 E3,B3,G4
echo "make-sounds: wrote $(ls "$out/Sound" | wc -l) effects and $(ls "$out/Music" | wc -l) tracks"
