// Level measurements over interleaved float samples.
#include "engine/audio/AudioLevels.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Measures one decoded sound in several passes over its interleaved samples: peak and overall RMS,
// left against right, the jump from the last frame back to the first, and the level at both ends.
// RmsOf takes frame ranges, so all channels of a frame count together. ToDb turns each amplitude
// into decibels, and its floor of -200, the value at 1e-10, keeps silence finite.
double ToDb(double amplitude) {
    return amplitude > 1e-10 ? 20 * std::log10(amplitude) : -200;
}

// RMS of all channels over frames [from, to).
double RmsOf(const DecodedAudio& audio, size_t from, size_t to) {
    const size_t ch = static_cast<size_t>(audio.channels);
    double sum = 0;
    for (size_t i = from * ch; i < to * ch; ++i) sum += static_cast<double>(audio.samples[i]) * audio.samples[i];
    const size_t count = (to - from) * ch;
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

}  // namespace

AudioLevels AudioLevels::Measure(const DecodedAudio& audio) {
    AudioLevels levels;
    levels.seconds = audio.seconds();
    const size_t frames = audio.frames();
    // Audio without frames keeps the -200 defaults; the divisions below rely on at least one
    // frame.
    if (frames == 0) return levels;
    const size_t ch = static_cast<size_t>(audio.channels);

    double peak = 0;
    for (float s : audio.samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    levels.peakDb = ToDb(peak);
    const double rms = RmsOf(audio, 0, frames);
    levels.rmsDb = ToDb(rms);

    if (ch >= 2) {
        double side = 0;
        for (size_t f = 0; f < frames; ++f) {
            const double d = static_cast<double>(audio.samples[f * ch]) - audio.samples[f * ch + 1];
            side += d * d;
        }
        // Subtracting decibels gives a ratio: a left of 0.5 against a right of -0.5 has a side RMS
        // of 1 (0 dB) over -6 dB, so about +6.
        levels.sideDb = ToDb(std::sqrt(side / static_cast<double>(frames))) - levels.rmsDb;
    }

    // Typical step: RMS of the frame-to-frame difference over the whole file, all channels.
    double stepSum = 0;
    for (size_t f = 1; f < frames; ++f)
        for (size_t c = 0; c < ch; ++c) {
            const double d = static_cast<double>(audio.samples[f * ch + c]) - audio.samples[(f - 1) * ch + c];
            stepSum += d * d;
        }
    const double typicalStep = frames > 1 ? std::sqrt(stepSum / static_cast<double>((frames - 1) * ch)) : 0;
    double seam = 0;
    for (size_t c = 0; c < ch; ++c) {
        const double d = static_cast<double>(audio.samples[c]) - audio.samples[(frames - 1) * ch + c];
        seam += d * d;
    }
    seam = std::sqrt(seam / static_cast<double>(ch));
    // A typical step of 0.01 and a seam of 0.05 give 5, whatever the file's loudness.
    levels.seamStep = typicalStep > 0 ? seam / typicalStep : (seam > 0 ? 1e9 : 0);

    // A file shorter than the window is measured whole for both ends, so its two levels are equal.
    const size_t window =
        std::min(frames, static_cast<size_t>(std::lround(kSeamWindow * std::max(audio.sampleRate, 1))));
    levels.startDb = ToDb(RmsOf(audio, 0, window));
    levels.endDb = ToDb(RmsOf(audio, frames - window, frames));
    return levels;
}

}  // namespace qv
