// A whole sound file decoded to floating-point samples, for measuring it rather than playing it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

// Interleaved samples in -1 … 1 at the file's own rate and channel count. Ogg Vorbis goes through
// libvorbisfile; WAV is read for 16-bit PCM, the form the content pipeline writes.
struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }

    // Recognises the format by its leading bytes. On failure returns nothing and sets `error`.
    static std::optional<DecodedAudio> Decode(std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace qv
