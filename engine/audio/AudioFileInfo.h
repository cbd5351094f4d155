// Reading the length of a WAV or Ogg Vorbis file from its headers, without decoding any audio.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qv {

// What the headers of a sound file say. The silent backend uses it to know how long a clip lasts
// when no decoder is available; every field is checked against the bytes actually present, so a
// truncated or hostile file gives an error text rather than a read past the end.
struct AudioFileInfo {
    enum class Format { Wav, OggVorbis };

    Format format = Format::Wav;
    int sampleRate = 0;
    int channels = 0;
    double duration = 0;  // seconds

    // Recognises the format by its leading bytes. On failure returns nothing and sets `error`.
    static std::optional<AudioFileInfo> Read(std::span<const uint8_t> bytes, std::string& error);

    // RIFF/WAVE: the length of the data chunk over the byte rate. A data chunk that claims more
    // bytes than the file holds is cut to what is there, as the mixer's loader does.
    static std::optional<AudioFileInfo> ReadWav(std::span<const uint8_t> bytes, std::string& error);

    // Ogg Vorbis: the identification header on the first page gives the sample rate, and the
    // granule position of the last intact page of that stream gives the number of samples.
    static std::optional<AudioFileInfo> ReadOggVorbis(std::span<const uint8_t> bytes, std::string& error);

    static bool LooksLikeWav(std::span<const uint8_t> bytes);
    static bool LooksLikeOgg(std::span<const uint8_t> bytes);
};

}  // namespace qv
