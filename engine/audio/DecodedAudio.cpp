// Decoding Ogg Vorbis with libvorbisfile from memory, and 16-bit PCM WAV by its headers.
#include "engine/audio/DecodedAudio.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "engine/audio/AudioFileInfo.h"

namespace qv {
namespace {

// libvorbisfile reads through these callbacks from a byte span.
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

// Follows fread's contract: only whole items are copied, and a short count, down to 0, marks the
// end of the data. With 10 bytes left, size 4 and count 5, it copies 2 items (8 bytes) and returns
// 2.
size_t ReadFromSpan(void* out, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (reader->bytes.size() - reader->at) / size);
    std::memcpy(out, reader->bytes.data() + reader->at, items * size);
    reader->at += items * size;
    return items;
}

// Seeking exactly to the end is allowed, because libvorbisfile goes there to learn the stream's
// length. A target outside the span returns -1 and leaves the position as it was.
int SeekInSpan(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->at)
                                                  : static_cast<ogg_int64_t>(reader->bytes.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(reader->bytes.size())) return -1;
    reader->at = static_cast<size_t>(to);
    return 0;
}

long TellInSpan(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->at);
}

std::optional<DecodedAudio> DecodeOgg(std::span<const uint8_t> bytes, std::string& error) {
    MemoryReader reader{bytes};
    OggVorbis_File file;
    // No close callback: the bytes belong to the caller, so ov_clear has nothing to release.
    // `reader` must outlive `file`, which keeps a pointer to it.
    const ov_callbacks callbacks{ReadFromSpan, SeekInSpan, nullptr, TellInSpan};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        error = "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    DecodedAudio audio;
    const vorbis_info* info = ov_info(&file, -1);
    audio.sampleRate = static_cast<int>(info->rate);
    audio.channels = info->channels;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total is negative when the library cannot tell it; the reserve only saves reallocations,
    // and the loop below finds the real length.
    if (total > 0) audio.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(audio.channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // 4096 is an upper limit, and a call may return fewer frames. `pcm` points to the
        // library's own buffers, one array per channel, so the samples are copied out before the
        // next read.
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == 0) break;
        if (frames < 0) {
            ov_clear(&file);
            error = "the Vorbis stream is damaged";
            return std::nullopt;
        }
        // An Ogg file may chain several streams with different formats, but the result holds a
        // single rate and channel count.
        const vorbis_info* now = ov_info(&file, section);
        if (now->channels != audio.channels || now->rate != info->rate) {
            ov_clear(&file);
            error = "the channel count or rate changes inside the file";
            return std::nullopt;
        }
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < audio.channels; ++c) audio.samples.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    return audio;
}

std::optional<DecodedAudio> DecodeWav(std::span<const uint8_t> bytes, std::string& error) {
    // The headers are validated by the same reader the silent backend uses; the samples are the
    // last `frames` frames' worth of bytes before the data chunk ends.
    const std::optional<AudioFileInfo> info = AudioFileInfo::ReadWav(bytes, error);
    if (!info) return std::nullopt;
    // Chunks start after the 12 bytes of "RIFF", the file size and "WAVE".
    size_t at = 12, dataAt = 0, dataSize = 0;
    int bits = 0, format = 0;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) |
                              (static_cast<uint32_t>(bytes[at + 7]) << 24);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
            format = bytes[at + 8] | (bytes[at + 9] << 8);
            bits = bytes[at + 22] | (bytes[at + 23] << 8);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            dataAt = at + 8;
            // A declared size that runs past the end of the file is cut to the bytes present.
            dataSize = std::min<size_t>(size, bytes.size() - dataAt);
            break;
        }
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (format != 1 || bits != 16 || dataAt == 0) {
        error = "only 16-bit PCM WAV files are measured";
        return std::nullopt;
    }
    DecodedAudio audio;
    audio.sampleRate = info->sampleRate;
    audio.channels = info->channels;
    // Rounds down to whole frames: 11 bytes of stereo hold 5 samples, of which 4 are kept.
    const size_t count = dataSize / 2 / static_cast<size_t>(audio.channels) * static_cast<size_t>(audio.channels);
    audio.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The cast restores the sign: bytes FF FF make 65535, which becomes -1. Dividing by 32768
        // maps -32768 to exactly -1, while 32767 stays just below 1.
        const auto v = static_cast<int16_t>(bytes[dataAt + 2 * i] | (bytes[dataAt + 2 * i + 1] << 8));
        audio.samples[i] = static_cast<float>(v) / 32768.f;
    }
    return audio;
}

}  // namespace

std::optional<DecodedAudio> DecodedAudio::Decode(std::span<const uint8_t> bytes, std::string& error) {
    if (AudioFileInfo::LooksLikeOgg(bytes)) return DecodeOgg(bytes, error);
    if (AudioFileInfo::LooksLikeWav(bytes)) return DecodeWav(bytes, error);
    error = "neither Ogg Vorbis nor WAV";
    return std::nullopt;
}

}  // namespace qv
