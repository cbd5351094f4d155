// Sound files built in memory for the audio tests: sine-wave WAVs and hand-made Ogg Vorbis pages.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv::test {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void PutU32(Bytes& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
inline void PutU64(Bytes& b, uint64_t v) {
    PutU32(b, static_cast<uint32_t>(v));
    PutU32(b, static_cast<uint32_t>(v >> 32));
}
inline void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

struct WavFormat {
    uint16_t encoding = 1;  // PCM
    uint16_t channels = 1;
    uint32_t sampleRate = 44100;
    uint16_t bitsPerSample = 16;
};

// A RIFF/WAVE file of `seconds` of a 440 Hz sine at half level. `extraChunk` puts an odd-sized
// "LIST" chunk between the format and the data, as some editors do.
inline Bytes MakeWav(double seconds, WavFormat f = {}, bool extraChunk = false) {
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * f.sampleRate));
    const uint16_t frameBytes = static_cast<uint16_t>(f.channels * f.bitsPerSample / 8);
    Bytes samples;
    for (uint32_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2 * M_PI * 440.0 * i / f.sampleRate);
        for (int c = 0; c < f.channels; ++c) {
            if (f.encoding == 3) {
                float x = static_cast<float>(v);
                uint32_t bits;
                std::memcpy(&bits, &x, 4);
                PutU32(samples, bits);
            } else if (f.bitsPerSample == 8) {
                samples.push_back(static_cast<uint8_t>(128 + std::lround(v * 127)));
            } else {
                PutU16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
            }
        }
    }
    Bytes b;
    PutTag(b, "RIFF");
    PutU32(b, 0);  // patched below
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutU32(b, 16);
    PutU16(b, f.encoding);
    PutU16(b, f.channels);
    PutU32(b, f.sampleRate);
    PutU32(b, f.sampleRate * frameBytes);
    PutU16(b, frameBytes);
    PutU16(b, f.bitsPerSample);
    if (extraChunk) {
        PutTag(b, "LIST");
        PutU32(b, 5);
        b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 0});  // 5 bytes and the pad byte
    }
    PutTag(b, "data");
    PutU32(b, static_cast<uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    const uint32_t riffSize = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return b;
}

// Ogg pages with their checksums, for the header parser. The audio packets hold no real Vorbis
// data: the parser reads only the identification header and the granule positions.
inline uint32_t OggCrc(const Bytes& page) {
    uint32_t crc = 0;
    for (uint8_t byte : page) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

inline Bytes MakeOggPage(uint8_t headerType, uint64_t granule, uint32_t serial, uint32_t sequence,
                         const Bytes& packet) {
    Bytes p;
    PutTag(p, "OggS");
    p.push_back(0);
    p.push_back(headerType);
    PutU64(p, granule);
    PutU32(p, serial);
    PutU32(p, sequence);
    PutU32(p, 0);  // checksum, filled in below
    size_t left = packet.size();
    Bytes lacing;
    do {
        const size_t n = left < 255 ? left : 255;
        lacing.push_back(static_cast<uint8_t>(n));
        left -= n;
        if (n < 255) break;
    } while (true);
    p.push_back(static_cast<uint8_t>(lacing.size()));
    p.insert(p.end(), lacing.begin(), lacing.end());
    p.insert(p.end(), packet.begin(), packet.end());
    const uint32_t crc = OggCrc(p);
    for (int i = 0; i < 4; ++i) p[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return p;
}

inline Bytes VorbisIdPacket(uint8_t channels, uint32_t sampleRate) {
    Bytes b = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    PutU32(b, 0);  // version
    b.push_back(channels);
    PutU32(b, sampleRate);
    PutU32(b, 0);
    PutU32(b, 128000);
    PutU32(b, 0);
    b.push_back(0xB8);  // block sizes 256 and 2048
    b.push_back(0x01);  // framing
    return b;
}

// A stream whose audio ends at `samples`: the identification page, a header page and two audio pages.
inline Bytes MakeOggVorbis(uint32_t sampleRate, uint64_t samples, uint32_t serial = 0x1234) {
    Bytes out = MakeOggPage(0x02, 0, serial, 0, VorbisIdPacket(2, sampleRate));
    auto append = [&](const Bytes& page) { out.insert(out.end(), page.begin(), page.end()); };
    append(MakeOggPage(0x00, 0, serial, 1, Bytes(40, 0x03)));
    append(MakeOggPage(0x00, samples / 2, serial, 2, Bytes(300, 0x55)));
    append(MakeOggPage(0x04, samples, serial, 3, Bytes(100, 0x66)));
    return out;
}

inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qv::test
