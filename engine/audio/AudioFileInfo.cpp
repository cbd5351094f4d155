// Header parsing for WAV (RIFF) and Ogg Vorbis files; every read is bounds-checked.
#include "engine/audio/AudioFileInfo.h"

#include <array>
#include <cstring>

#include <fmt/format.h>

namespace qv {
namespace {

uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint64_t ReadU64(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint64_t>(ReadU32(b, at)) | (static_cast<uint64_t>(ReadU32(b, at + 4)) << 32);
}

bool HasTag(std::span<const uint8_t> b, size_t at, const char (&tag)[5]) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// WAVE format codes the mixer's loader understands.
constexpr uint16_t kWavePcm = 0x0001;
constexpr uint16_t kWaveMsAdpcm = 0x0002;
constexpr uint16_t kWaveFloat = 0x0003;
constexpr uint16_t kWaveALaw = 0x0006;
constexpr uint16_t kWaveMuLaw = 0x0007;
constexpr uint16_t kWaveImaAdpcm = 0x0011;
constexpr uint16_t kWaveExtensible = 0xFFFE;

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, initial value 0,
// computed over the page with its checksum field taken as zero.
const std::array<uint32_t, 256>& OggCrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    return table;
}

struct OggPage {
    size_t offset = 0;
    size_t headerSize = 0;
    size_t size = 0;  // header and body
    uint8_t headerType = 0;
    uint64_t granule = 0;
    uint32_t serial = 0;
    std::span<const uint8_t> segments;  // lacing values
};

constexpr size_t kOggHeaderSize = 27;
constexpr uint64_t kNoGranule = ~uint64_t{0};

// Parses and verifies the page starting at `at`; nothing when the bytes there are not a whole,
// intact page (wrong capture pattern or version, cut short, or a checksum mismatch).
std::optional<OggPage> ParseOggPage(std::span<const uint8_t> b, size_t at) {
    if (at > b.size() || b.size() - at < kOggHeaderSize || !HasTag(b, at, "OggS")) return std::nullopt;
    if (b[at + 4] != 0) return std::nullopt;  // stream structure version
    OggPage page;
    page.offset = at;
    page.headerType = b[at + 5];
    page.granule = ReadU64(b, at + 6);
    page.serial = ReadU32(b, at + 14);
    const uint32_t storedCrc = ReadU32(b, at + 22);
    const size_t segmentCount = b[at + 26];
    if (b.size() - at < kOggHeaderSize + segmentCount) return std::nullopt;
    page.segments = b.subspan(at + kOggHeaderSize, segmentCount);
    size_t bodySize = 0;
    for (uint8_t lacing : page.segments) bodySize += lacing;
    page.headerSize = kOggHeaderSize + segmentCount;
    page.size = page.headerSize + bodySize;
    if (b.size() - at < page.size) return std::nullopt;

    const auto& table = OggCrcTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size; ++i) {
        const uint8_t byte = (i >= 22 && i < 26) ? 0 : b[at + i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    if (crc != storedCrc) return std::nullopt;
    return page;
}

}  // namespace

bool AudioFileInfo::LooksLikeWav(std::span<const uint8_t> bytes) {
    return HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE");
}

bool AudioFileInfo::LooksLikeOgg(std::span<const uint8_t> bytes) {
    return HasTag(bytes, 0, "OggS");
}

std::optional<AudioFileInfo> AudioFileInfo::Read(std::span<const uint8_t> bytes, std::string& error) {
    if (LooksLikeWav(bytes)) return ReadWav(bytes, error);
    if (LooksLikeOgg(bytes)) return ReadOggVorbis(bytes, error);
    error = bytes.empty() ? "the file is empty" : "not a WAV or Ogg Vorbis file";
    return std::nullopt;
}

std::optional<AudioFileInfo> AudioFileInfo::ReadWav(std::span<const uint8_t> bytes, std::string& error) {
    if (!LooksLikeWav(bytes)) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    bool haveFormat = false;
    bool haveData = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
    uint32_t sampleRate = 0, byteRate = 0;
    uint64_t dataBytes = 0;

    // Chunks follow the 12-byte RIFF header, each padded to an even length. The RIFF size field
    // is often wrong in the wild, so the walk is bounded by the bytes actually present.
    size_t at = 12;
    while (bytes.size() - at >= 8) {
        const uint64_t chunkSize = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        const uint64_t available = bytes.size() - body;
        if (HasTag(bytes, at, "fmt ")) {
            if (chunkSize < 16 || chunkSize > available) {
                error = "the format chunk is cut short";
                return std::nullopt;
            }
            format = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            sampleRate = ReadU32(bytes, body + 4);
            byteRate = ReadU32(bytes, body + 8);
            blockAlign = ReadU16(bytes, body + 12);
            bitsPerSample = ReadU16(bytes, body + 14);
            if (format == kWaveExtensible) {
                // WAVEFORMATEXTENSIBLE: the real format code opens the sub-format GUID at offset 24.
                if (chunkSize < 40 || ReadU16(bytes, body + 16) < 22) {
                    error = "the extensible format chunk is cut short";
                    return std::nullopt;
                }
                format = ReadU16(bytes, body + 24);
            }
            haveFormat = true;
        } else if (HasTag(bytes, at, "data")) {
            dataBytes = chunkSize < available ? chunkSize : available;
            haveData = true;
            break;  // everything after the samples is metadata we do not need
        }
        const uint64_t next = body + chunkSize + (chunkSize & 1);
        if (next >= bytes.size()) break;
        at = static_cast<size_t>(next);
    }
    if (!haveFormat) {
        error = "no format chunk before the samples";
        return std::nullopt;
    }
    if (!haveData) {
        error = "no data chunk";
        return std::nullopt;
    }
    if (channels == 0 || sampleRate == 0) {
        error = fmt::format("invalid format: {} channels at {} Hz", channels, sampleRate);
        return std::nullopt;
    }

    // For uncompressed data the block size is authoritative; the byte rate field is only a hint
    // and some writers get it wrong. Compressed formats have to trust the byte rate.
    uint64_t bytesPerSecond = 0;
    switch (format) {
        case kWavePcm:
        case kWaveFloat:
        case kWaveALaw:
        case kWaveMuLaw: {
            const bool bitsOk = format == kWaveFloat ? bitsPerSample == 32
                                : format == kWavePcm ? (bitsPerSample == 8 || bitsPerSample == 16 ||
                                                        bitsPerSample == 24 || bitsPerSample == 32)
                                                     : bitsPerSample == 8;
            if (!bitsOk) {
                error = fmt::format("unsupported sample size of {} bits", bitsPerSample);
                return std::nullopt;
            }
            const uint64_t frameBytes = static_cast<uint64_t>(channels) * (bitsPerSample / 8);
            if (blockAlign != 0 && blockAlign != frameBytes) {
                error = fmt::format("block size {} does not match {} channels of {} bits", blockAlign,
                                    channels, bitsPerSample);
                return std::nullopt;
            }
            bytesPerSecond = frameBytes * sampleRate;
            break;
        }
        case kWaveMsAdpcm:
        case kWaveImaAdpcm:
            if (byteRate == 0 || blockAlign == 0) {
                error = "compressed WAV without a byte rate";
                return std::nullopt;
            }
            bytesPerSecond = byteRate;
            break;
        default:
            error = fmt::format("unsupported WAV encoding 0x{:04x}", format);
            return std::nullopt;
    }

    AudioFileInfo info;
    info.format = Format::Wav;
    info.sampleRate = static_cast<int>(sampleRate > 0x7FFFFFFF ? 0x7FFFFFFF : sampleRate);
    info.channels = channels;
    info.duration = static_cast<double>(dataBytes) / static_cast<double>(bytesPerSecond);
    return info;
}

std::optional<AudioFileInfo> AudioFileInfo::ReadOggVorbis(std::span<const uint8_t> bytes,
                                                          std::string& error) {
    if (!LooksLikeOgg(bytes)) {
        error = "not an Ogg file";
        return std::nullopt;
    }
    const std::optional<OggPage> first = ParseOggPage(bytes, 0);
    if (!first) {
        error = "the first Ogg page is damaged or cut short";
        return std::nullopt;
    }
    if (!(first->headerType & 0x02)) {
        error = "the first Ogg page does not begin a stream";
        return std::nullopt;
    }

    // The identification packet is the first packet of the stream: 30 bytes, on a page of its own.
    size_t packetSize = 0;
    bool packetComplete = false;
    for (uint8_t lacing : first->segments) {
        packetSize += lacing;
        if (lacing < 255) {
            packetComplete = true;
            break;
        }
    }
    const std::span<const uint8_t> packet = bytes.subspan(first->offset + first->headerSize, packetSize);
    static constexpr uint8_t kVorbisId[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    if (packet.size() < sizeof(kVorbisId) || std::memcmp(packet.data(), kVorbisId, sizeof(kVorbisId)) != 0) {
        error = "the Ogg stream is not Vorbis";
        return std::nullopt;
    }
    if (!packetComplete || packet.size() < 30) {
        error = "the Vorbis identification header is cut short";
        return std::nullopt;
    }
    const uint32_t version = ReadU32(packet, 7);
    const uint8_t channels = packet[11];
    const uint32_t sampleRate = ReadU32(packet, 12);
    const uint8_t blockSizes = packet[28];
    const uint8_t framing = packet[29];
    const int blockSmall = blockSizes & 0x0F;
    const int blockLarge = blockSizes >> 4;
    if (version != 0 || channels == 0 || sampleRate == 0 || sampleRate > 0x7FFFFFFF || !(framing & 1) ||
        blockSmall < 6 || blockLarge > 13 || blockSmall > blockLarge) {
        error = "invalid Vorbis identification header";
        return std::nullopt;
    }

    // The last page of this stream that completes a packet carries the total sample count. Scan
    // back from the end for an intact page; damaged tails and pages of other streams are skipped.
    std::optional<uint64_t> lastGranule;
    for (size_t at = bytes.size() - kOggHeaderSize + 1; at-- > first->size;) {
        if (bytes[at] != 'O' || !HasTag(bytes, at, "OggS")) continue;
        const std::optional<OggPage> page = ParseOggPage(bytes, at);
        if (!page || page->serial != first->serial || page->granule == kNoGranule) continue;
        lastGranule = page->granule;
        break;
    }
    if (!lastGranule) {
        error = "no intact audio page in the Ogg stream";
        return std::nullopt;
    }
    if (*lastGranule > (uint64_t{1} << 53)) {
        error = "invalid granule position in the Ogg stream";
        return std::nullopt;
    }

    AudioFileInfo info;
    info.format = Format::OggVorbis;
    info.sampleRate = static_cast<int>(sampleRate);
    info.channels = channels;
    info.duration = static_cast<double>(*lastGranule) / sampleRate;
    return info;
}

}  // namespace qv
