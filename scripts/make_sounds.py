#!/usr/bin/env python3
# Composes the game's sound effects and music as MIDI, renders them with FluidSynth and the General
# MIDI sound font, mixes and normalises them with SoX and encodes them as Ogg Vorbis.
#   scripts/make_sounds.py OUT_DIR [--keep WORK_DIR]
# Every step is deterministic: the composition uses its own seeded generator, FluidSynth renders
# to floating point without chorus or reverb (the reverb is SoX's, which has no randomness), SoX
# runs in repeatable mode and the Ogg serial numbers are fixed. Running it twice gives the same files.
import os
import shutil
import struct
import subprocess
import sys
import tempfile

RATE = 44100
SOUND_FONT_CANDIDATES = ["/usr/share/sounds/sf2/FluidR3_GM.sf2"]
EFFECT_PEAK_DB = -6.0
MUSIC_RMS_DB = -21.0
MUSIC_PEAK_LIMIT_DB = -2.0
TAIL_SECONDS = 8.0
TICKS = 480  # MIDI ticks per quarter note


# ---------------------------------------------------------------- MIDI writing

def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Song:
    """Timed MIDI events on up to 16 channels, written as a single-track (format 0) file."""

    def __init__(self, bpm):
        self.tempo_us = int(round(60_000_000 / bpm))
        self.events = []  # (tick, order, bytes)

    def seconds_to_ticks(self, seconds):
        return int(round(seconds * 1_000_000 / self.tempo_us * TICKS))

    def ticks_to_seconds(self, ticks):
        return ticks * self.tempo_us / 1_000_000 / TICKS

    def setup(self, channel, program, volume=100, pan=64):
        if channel != 9:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))
        for cc, val in ((7, volume), (10, pan), (91, 0), (93, 0)):
            self.events.append((0, 0, bytes([0xB0 | channel, cc, val])))

    def note(self, channel, pitch, start, length, velocity):
        velocity = max(1, min(127, int(velocity)))
        end = start + max(1, length)
        # Note-offs sort before note-ons at the same tick, so a repeated pitch restarts cleanly.
        self.events.append((start, 2, bytes([0x90 | channel, pitch, velocity])))
        self.events.append((end, 1, bytes([0x80 | channel, pitch, 0])))

    def write(self, path, end_tick):
        body = bytearray()
        body += vlq(0) + b"\xFF\x51\x03" + self.tempo_us.to_bytes(3, "big")
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - last) + data
            last = tick
        # A silent controller at the end keeps the player running through the release tail.
        body += vlq(max(0, end_tick - last)) + bytes([0xBF, 110, 0])
        body += vlq(0) + b"\xFF\x2F\x00"
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS))
            f.write(b"MTrk" + struct.pack(">I", len(body)) + body)


class Random:
    """A small linear congruential generator, so the composition never depends on Python's."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state >> 8

    def below(self, n):
        return self.next() % n

    def chance(self, percent):
        return self.below(100) < percent

    def pick(self, items):
        return items[self.below(len(items))]


# ---------------------------------------------------------------- effects

# name -> (notes as (channel, program, pitch, start s, length s, velocity), length s, reverb %)
def effects():
    pent = [72, 74, 76, 79, 81, 84]  # C5 D5 E5 G5 A5 C6: any run of them sounds pleasant
    fx = {
        # A soft tap: a low wood block, barely struck.
        "tap": ([(9, 0, 77, 0.0, 0.05, 60)], 0.18, 0),
        # The countdown: claves, short and dry, so that one a second stays unobtrusive.
        "timer": ([(9, 0, 75, 0.0, 0.05, 64)], 0.16, 0),
        # Time is up: a tubular bell with its fifth, ringing out.
        "timer_finish": ([(0, 14, 55, 0.0, 1.6, 96), (0, 14, 62, 0.0, 1.6, 70)], 2.4, 20),
        # Points counted: two quick glockenspiel chimes.
        "score": ([(0, 9, 88, 0.0, 0.3, 90), (0, 9, 93, 0.11, 0.6, 96)], 1.0, 15),
        # A wrong chain: a clarinet falls a tritone, softly.
        "wrong": ([(0, 71, 64, 0.0, 0.16, 80), (0, 71, 58, 0.18, 0.34, 76)], 0.75, 10),
        # The solved chain: a warm vibraphone arpeggio over a quiet string chord.
        "correct": ([(0, 11, 72, 0.0, 0.9, 92), (0, 11, 76, 0.08, 0.9, 88), (0, 11, 79, 0.16, 0.9, 88),
                     (0, 11, 84, 0.24, 1.0, 96),
                     (1, 48, 60, 0.0, 0.9, 44), (1, 48, 64, 0.0, 0.9, 40), (1, 48, 67, 0.0, 0.9, 40)],
                    1.6, 25),
    }
    # One marimba step higher for each picture added to the chain.
    for i, pitch in enumerate(pent):
        fx[f"select_{i + 2}"] = ([(0, 12, pitch, 0.0, 0.3, 96)], 0.55, 8)
    return fx


def effect_song(notes):
    song = Song(120)
    programs = {}
    for ch, prog, *_ in notes:
        programs[ch] = prog
    for ch, prog in programs.items():
        song.setup(ch, prog, 110, 64)
    for ch, _, pitch, start, length, vel in notes:
        song.note(ch, pitch, song.seconds_to_ticks(start), song.seconds_to_ticks(length), vel)
    return song


# ---------------------------------------------------------------- music

MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
}

# Arpeggio patterns: (beat offset, chord-tone index) within one 4-beat bar.
ARPEGGIOS = {
    "rolling": [(i * 0.5, [0, 1, 2, 3, 2, 1, 2, 1][i]) for i in range(8)],
    "waltz-like": [(0, 0), (1, 1), (1.5, 2), (2, 3), (3, 2), (3.5, 1)],
    "sparse": [(0, 0), (1.5, 2), (2.5, 3), (3, 1)],
    "picked": [(0, 0), (0.5, 2), (1, 1), (1.5, 3), (2, 0), (2.5, 2), (3, 1), (3.5, 2)],
    "pulse": [(0, 0), (1, 1), (2, 2), (3, 1)],
}

# Melody rhythms: note lengths in beats that fill one bar; 0 marks a rest of the following length.
RHYTHMS = [
    [2, 1, 1], [1, 1, 2], [1.5, 0.5, 2], [3, 1], [1, 0.5, 0.5, 2], [2, 2], [0, 1, 1, 1, 1], [1, 1, 1, 1],
]


class Track:
    def __init__(self, name, seed, bpm, root, mode, progression, bars_per_chord, parts, sections):
        self.name, self.seed, self.bpm, self.root = name, seed, bpm, root
        self.scale = MODES[mode]
        self.progression = progression  # scale degrees (0-based), one per chord
        self.bars_per_chord = bars_per_chord
        self.parts = parts  # dict part -> (program, volume, pan)
        self.sections = sections  # list of sets of parts playing, one per pass of the progression

    def pitch(self, degree, octave):
        """The MIDI pitch of a scale degree (any integer) in the octave above C of `octave`."""
        steps = len(self.scale)
        return 12 * (octave + 1) + self.root + 12 * (degree // steps) + self.scale[degree % steps]

    def chord(self, degree, octave, count=4):
        return [self.pitch(degree + 2 * i, octave) for i in range(count)]

    def compose(self):
        song = Song(self.bpm)
        channels = {}
        instruments = [(k, v) for k, v in self.parts.items() if not k.endswith("_style")]
        for i, (part, (program, volume, pan)) in enumerate(instruments):
            ch = i if i < 9 else i + 1
            channels[part] = ch
            song.setup(ch, program, volume, pan)
        rnd = Random(self.seed)
        beat = TICKS
        bar = 4 * beat
        t = 0
        melody_pitch = self.pitch(7 + 4, 4)
        for section in self.sections:
            for ci, degree in enumerate(self.progression):
                span = self.bars_per_chord * bar
                phrase_end = ci == len(self.progression) - 1
                if "pad" in section:
                    for p in self.chord(degree, 3, 3):
                        song.note(channels["pad"], p, t, span - beat // 8, 46 + rnd.below(8))
                if "bass" in section:
                    root = self.pitch(degree, 2)
                    for b in range(self.bars_per_chord):
                        song.note(channels["bass"], root, t + b * bar, 2 * beat, 70 + rnd.below(10))
                        song.note(channels["bass"], self.pitch(degree + 4, 2), t + b * bar + 2 * beat,
                                  int(1.8 * beat), 58 + rnd.below(10))
                for part in ("arp", "arp2"):
                    if part not in section:
                        continue
                    style = self.parts[part + "_style"] if part + "_style" in self.parts else "rolling"
                    tones = self.chord(degree, 4 if part == "arp" else 3, 4)
                    for b in range(self.bars_per_chord):
                        for offset, idx in ARPEGGIOS[style]:
                            start = t + b * bar + int(offset * beat)
                            song.note(channels[part], tones[idx], start, int(0.9 * beat), 52 + rnd.below(14))
                if "melody" in section or "melody2" in section:
                    part = "melody" if "melody" in section else "melody2"
                    chord_tones = [self.pitch(degree + 2 * i, 4) for i in range(-3, 6)]
                    for b in range(self.bars_per_chord):
                        last_bar = phrase_end and b == self.bars_per_chord - 1
                        rhythm = [4] if last_bar else rnd.pick(RHYTHMS)
                        pos = 0.0
                        for k, length in enumerate(rhythm):
                            if length == 0:
                                continue
                            rest_before = k > 0 and rhythm[k - 1] == 0
                            if k == 0 or rest_before:
                                # Strong positions land on the chord tone nearest the line.
                                melody_pitch = min(chord_tones, key=lambda p: (abs(p - melody_pitch), p))
                            else:
                                melody_pitch = self.step(melody_pitch, rnd.pick([-2, -1, -1, 1, 1, 2]))
                            melody_pitch = max(self.pitch(2, 4), min(self.pitch(6, 5), melody_pitch))
                            if rest_before:
                                pos += 1
                            start = t + b * bar + int(pos * beat)
                            dur = int(length * beat * (0.95 if length >= 1 else 0.8))
                            song.note(channels[part], melody_pitch, start, dur, 64 + rnd.below(16))
                            pos += length
                t += span
        return song, t

    def step(self, pitch, steps):
        """Moves a pitch by scale steps, staying in the scale."""
        candidates = [self.pitch(d, 0) for d in range(-14, 60)]
        nearest = min(range(len(candidates)), key=lambda i: abs(candidates[i] - pitch))
        return candidates[max(0, min(len(candidates) - 1, nearest + steps))]


def tracks():
    P, B, A, A2, M, M2 = "pad", "bass", "arp", "arp2", "melody", "melody2"
    return [
        # C major, unhurried: piano over strings, a flute for the tune.
        Track("morning_garden", 7, 84, 0, "major", [0, 5, 3, 4, 0, 2, 3, 4], 1,
              {P: (48, 78, 40), B: (32, 80, 64), A: (0, 88, 84), M: (73, 92, 60), "arp_style": "rolling"},
              [{P, A}, {P, A, B, M}, {P, A, B, M}, {P, A, B}, {P, A, B, M}, {P, A}]),
        # D dorian, slow: harp arpeggios under a warm pad and an oboe.
        Track("quiet_tide", 11, 66, 2, "dorian", [0, 3, 0, 6, 2, 3, 4, 0], 1,
              {P: (89, 80, 36), A: (46, 92, 90), M: (68, 82, 64), B: (42, 70, 56), "arp_style": "picked"},
              [{P, A}, {P, A, M}, {P, A, B, M}, {P, A, B}, {P, A}]),
        # E minor, very slow: celesta and a choir, with a vibraphone line.
        Track("slow_stars", 23, 58, 4, "minor", [0, 5, 2, 6, 0, 3, 5, 4], 1,
              {P: (52, 72, 44), A: (8, 86, 88), M: (11, 86, 56), "arp_style": "sparse"},
              [{P, A}, {P, A, M}, {P, A, M}, {P, A}]),
        # F major, walking pace: nylon guitar picking, a cello bass and a clarinet.
        Track("autumn_path", 31, 92, 5, "major", [0, 3, 4, 0, 5, 1, 4, 4], 1,
              {A: (24, 96, 76), B: (42, 76, 50), P: (49, 62, 40), M: (71, 88, 64), "arp_style": "picked"},
              [{A, B}, {A, B, M}, {A, B, P, M}, {A, B, P}, {A, B, M}, {A, B, P, M}, {A, B}]),
        # A minor: electric piano and vibraphone over a fretless bass, late at night.
        Track("lantern_walk", 43, 74, 9, "minor", [0, 3, 6, 2, 5, 3, 4, 4], 1,
              {A: (4, 88, 44), A2: (11, 74, 88), B: (35, 84, 64), P: (91, 58, 64),
               "arp_style": "pulse", "arp2_style": "sparse"},
              [{A, P}, {A, A2, B}, {A, A2, B, P}, {A, B, P}, {A, A2, B}]),
        # G mixolydian, light: marimba and pizzicato strings with a recorder tune.
        Track("meadow_breeze", 59, 100, 7, "mixolydian", [0, 6, 3, 0, 4, 6, 3, 0], 1,
              {A: (12, 92, 80), A2: (45, 80, 40), B: (32, 70, 64), M: (74, 86, 60),
               "arp_style": "picked", "arp2_style": "pulse"},
              [{A, A2}, {A, A2, B, M}, {A, A2, B, M}, {A, B}, {A, A2, B, M}, {A, A2, B, M}, {A, A2, B},
               {A, A2, B, M}, {A, A2}]),
    ]


# ---------------------------------------------------------------- rendering

def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def stats(path):
    """Overall peak and RMS level in dBFS of a sound file, as SoX measures them."""
    out = subprocess.run(["sox", path, "-n", "stats"], check=True, capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 4 and line.startswith("Pk lev dB"):
            values["peak"] = float(parts[3])
        if len(parts) >= 4 and line.startswith("RMS lev dB"):
            values["rms"] = float(parts[3])
    return values


def render(sound_font, midi, wav):
    run("fluidsynth", "-n", "-i", "-q", "-R", "0", "-C", "0", "-g", "0.6", "-r", str(RATE),
        "-O", "float", "-T", "wav", "-F", wav, sound_font, midi)


SOX = ["sox", "-R", "-q", "-V1"]


def encode(wav, ogg, serial):
    run("oggenc", "-Q", "-q", "4", "--serial", str(serial), "-o", ogg, wav)


def encode_effect(work, name, processed, ogg, serial):
    """Encodes at a gain that puts the decoded peak at the target: Vorbis moves peaks a little,
    more for short bright clicks, so the gain is corrected from the decoded result."""
    gain = EFFECT_PEAK_DB - stats(processed)["peak"]
    for _ in range(10):
        pcm = os.path.join(work, f"{name}.16.wav")
        run(*SOX, processed, "-b", "16", pcm, "gain", f"{gain:.3f}")
        encode(pcm, ogg, serial)
        decoded = os.path.join(work, f"{name}.dec.wav")
        run("oggdec", "-Q", "-o", decoded, ogg)
        error = EFFECT_PEAK_DB - stats(decoded)["peak"]
        if abs(error) <= 0.2:
            return
        gain += 0.6 * error
    raise SystemExit(f"make-sounds: {name}: the decoded peak does not settle at {EFFECT_PEAK_DB} dB")


def make_effects(sound_font, work, out, serial):
    for name, (notes, length, reverb) in sorted(effects().items()):
        midi = os.path.join(work, f"{name}.mid")
        song = effect_song(notes)
        song.write(midi, song.seconds_to_ticks(length + 0.5))
        raw = os.path.join(work, f"{name}.raw.wav")
        render(sound_font, midi, raw)
        processed = os.path.join(work, f"{name}.fx.wav")
        chain = ["remix", "-", "lowpass", "7000", "trim", "0", f"{int(length * RATE)}s", "fade", "t", "0.002", "-0", f"{min(0.08, length / 3):.3f}"]
        if reverb:
            chain = ["remix", "-", "reverb", str(reverb), "50", "40", "100", "0", "-6", "trim", "0",
                     f"{int(length * RATE)}s", "fade", "t", "0.002", "-0", f"{min(0.25, length / 3):.3f}"]
        run(*SOX, raw, "-e", "floating-point", "-b", "32", processed, *chain)
        serial += 1
        encode_effect(work, name, processed, os.path.join(out, "Sound", f"{name}.ogg"), serial)
    return serial


def make_music(sound_font, work, out, serial):
    for track in tracks():
        song, loop_ticks = track.compose()
        midi = os.path.join(work, f"{track.name}.mid")
        song.write(midi, loop_ticks + song.seconds_to_ticks(TAIL_SECONDS))
        raw = os.path.join(work, f"{track.name}.raw.wav")
        render(sound_font, midi, raw)
        loop = int(round(song.ticks_to_seconds(loop_ticks) * RATE))
        wet = os.path.join(work, f"{track.name}.wet.wav")
        run(*SOX, raw, "-e", "floating-point", "-b", "32", wet, "reverb", "45", "50", "90", "80", "12", "-3",
            "pad", "0", f"{TAIL_SECONDS}")
        # The part past the loop point (releases and reverb) is mixed back into the start, so the
        # end flows into the beginning as if the piece had been playing all along.
        head = os.path.join(work, f"{track.name}.head.wav")
        tail = os.path.join(work, f"{track.name}.tail.wav")
        run(*SOX, wet, head, "trim", "0", f"{loop}s")
        run(*SOX, wet, tail, "trim", f"{loop}s")
        folded = os.path.join(work, f"{track.name}.loop.wav")
        run(*SOX, "-m", "-v", "1", head, "-v", "1", tail, "-e", "floating-point", "-b", "32", folded,
            "trim", "0", f"{loop}s")
        level = stats(folded)
        gain = min(MUSIC_RMS_DB - level["rms"], MUSIC_PEAK_LIMIT_DB - level["peak"])
        pcm = os.path.join(work, f"{track.name}.16.wav")
        run(*SOX, folded, "-b", "16", pcm, "gain", f"{gain:.3f}")
        serial += 1
        encode(pcm, os.path.join(out, "Music", f"{track.name}.ogg"), serial)
    return serial


def main(argv):
    if len(argv) < 2:
        raise SystemExit("usage: make_sounds.py OUT_DIR")
    out = argv[1]
    for tool in ("fluidsynth", "sox", "oggenc", "oggdec"):
        if not shutil.which(tool):
            raise SystemExit(f"make-sounds: {tool} is not installed (scripts/install-deps.sh)")
    sound_font = next((p for p in SOUND_FONT_CANDIDATES if os.path.exists(p)), None)
    if not sound_font:
        raise SystemExit("make-sounds: the General MIDI sound font fluid-soundfont-gm is not installed")
    os.makedirs(os.path.join(out, "Sound"), exist_ok=True)
    os.makedirs(os.path.join(out, "Music"), exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        serial = make_effects(sound_font, work, out, 1000)
        make_music(sound_font, work, out, serial)
    print(f"make-sounds: wrote {len(effects())} effects and {len(tracks())} tracks")


if __name__ == "__main__":
    main(sys.argv)
