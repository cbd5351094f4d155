// AudioFileInfo: durations from WAV and Ogg Vorbis headers, and refusal of damaged files.
#include "engine/audio/AudioFileInfo.h"

#include <gtest/gtest.h>

#include "tests/support/AudioTestFiles.h"

namespace qv {
namespace {

using test::Bytes;

// The tests build small WAV and Ogg files in memory, change chosen header bytes, and pass the
// result through this helper, which hands the buffer to the reader as a span. A good file must
// give its format, rate, channels and duration, while a refused one must give an empty optional
// and put the reason in `error`. The patches use fixed offsets, so they hold only while the
// builders keep the plain layout: a 12-byte RIFF header, a format chunk with its body at byte 20,
// and the data chunk at 36.
std::optional<AudioFileInfo> Read(const Bytes& bytes, std::string& error) {
    return AudioFileInfo::Read(std::span(bytes.data(), bytes.size()), error);
}

TEST(AudioFileInfoTest, WavDurationFromDataOverFrameRate) {
    struct Case {
        const char* what;
        double seconds;
        test::WavFormat format;
        bool extraChunk;
    };
    // RIFF pads an odd-sized chunk to an even length, so the last case fails if the reader steps
    // by the bare chunk size: it would then look for the data chunk one byte early.
    const Case cases[] = {
        {"mono 16-bit", 0.25, {1, 1, 44100, 16}, false},
        {"stereo 8-bit at 22 kHz", 0.5, {1, 2, 22050, 8}, false},
        {"stereo float", 0.1, {3, 2, 48000, 32}, false},
        {"odd-sized chunk before the data", 0.25, {1, 1, 44100, 16}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto info = Read(test::MakeWav(c.seconds, c.format, c.extraChunk), error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->format, AudioFileInfo::Format::Wav);
        EXPECT_EQ(info->sampleRate, static_cast<int>(c.format.sampleRate));
        EXPECT_EQ(info->channels, c.format.channels);
        EXPECT_NEAR(info->duration, c.seconds, 1e-4);
    }
}

TEST(AudioFileInfoTest, WavWithWrongByteRateUsesTheBlockSize) {
    Bytes wav = test::MakeWav(0.25);
    test::Bytes bogus;
    test::PutU32(bogus, 12345);
    // The copy overwrites four bytes in place, so the file keeps its length. The duration must
    // come from data bytes over block size and sample rate: 22050 / 2 / 44100 = 0.25 s. Dividing
    // by the patched byte rate would give about 1.79 s.
    std::copy(bogus.begin(), bogus.end(), wav.begin() + 28);  // byte rate field
    std::string error;
    const auto info = Read(wav, error);
    ASSERT_TRUE(info) << error;
    EXPECT_NEAR(info->duration, 0.25, 1e-4);
}

TEST(AudioFileInfoTest, TruncatedWavDataCountsOnlyTheBytesPresent) {
    Bytes wav = test::MakeWav(0.5);
    wav.resize(wav.size() - 44100);  // half the samples of 16-bit mono at 44.1 kHz: 0.5 s
    std::string error;
    const auto info = Read(wav, error);
    ASSERT_TRUE(info) << error;
    // Half a second is 22050 frames of 2 bytes, so the 44100 bytes cut off are the whole data
    // body. The chunk header still claims them, and a reader that believed it would report 0.5 s.
    EXPECT_NEAR(info->duration, 0.0, 1e-3);
}

TEST(AudioFileInfoTest, DamagedWavsAreRefusedWithAReason) {
    const Bytes good = test::MakeWav(0.1);
    // Works on a copy, so the cases stay independent of each other. It overwrites without
    // inserting, so `at` plus the number of bytes must stay within the good file.
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + at);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // Offsets into the good file: encoding at 20, channels at 22, sample rate at 24, block size at
    // 32, bits per sample at 34. Cutting at 30 leaves 10 of the 16 format bytes. The huge chunk
    // size is 0xFFFFFFF0, which wraps in 32 bits: 20 + 0xFFFFFFF0 gives 4, so an end computed that
    // way would look as if it were inside the file.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV"},
        {"header only", Bytes(good.begin(), good.begin() + 12), "no format chunk"},
        {"no data chunk", Bytes(good.begin(), good.begin() + 36), "no data chunk"},
        {"format chunk cut short", Bytes(good.begin(), good.begin() + 30), "cut short"},
        {"format chunk claims 4 GiB", patched(16, {0xF0, 0xFF, 0xFF, 0xFF}), "cut short"},
        {"zero channels", patched(22, {0, 0}), "0 channels"},
        {"zero sample rate", patched(24, {0, 0, 0, 0}), "0 Hz"},
        {"unknown encoding", patched(20, {0x50, 0}), "unsupported WAV encoding 0x0050"},
        {"12-bit samples", patched(34, {12, 0}), "12 bits"},
        {"block size mismatch", patched(32, {3, 0}), "block size"},
        {"data before format",
         [&] {
             // Joins the RIFF header straight to the data chunk at 36, leaving out the format
             // chunk, so the reader meets samples before it knows their layout.
             Bytes b(good.begin(), good.begin() + 12);
             b.insert(b.end(), good.begin() + 36, good.end());
             return b;
         }(),
         "no format chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Read(c.bytes, error));
        // Only a fragment of the message is matched, so its wording can change around the
        // fragment.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioFileInfoTest, OggVorbisDurationFromTheLastGranule) {
    std::string error;
    const auto info = Read(test::MakeOggVorbis(48000, 48000 * 3 / 2), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->format, AudioFileInfo::Format::OggVorbis);
    EXPECT_EQ(info->sampleRate, 48000);
    EXPECT_EQ(info->channels, 2);
    // The granule counts samples per channel: 72000 / 48000 is exactly 1.5, so no tolerance is
    // needed.
    EXPECT_DOUBLE_EQ(info->duration, 1.5);
}

TEST(AudioFileInfoTest, OggTailThatCannotBeTrustedIsSkipped) {
    const Bytes ogg = test::MakeOggVorbis(44100, 88200);  // last page says 2 s, the one before 1 s
    auto append = [](Bytes b, const Bytes& tail) {
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        double seconds;
    };
    Bytes badCrc = ogg;
    // Changing a body byte without renewing the page checksum makes the page invalid, so the
    // reader must fall back to the page before it, at 1 s.
    badCrc.back() ^= 0xFF;  // last page's body
    // A granule of all ones is Ogg's mark for a page on which no packet ends, so it is no
    // position. The foreign page has another serial number; counting its granule would give 999999
    // / 44100, about 22.7 s.
    const Case cases[] = {
        {"trailing garbage", append(ogg, Bytes(50, 'x')), 2.0},
        {"garbage that looks like a page start", append(ogg, Bytes{'O', 'g', 'g', 'S', 0, 0, 1, 2}), 2.0},
        {"last page damaged", badCrc, 1.0},
        {"last page cut short", Bytes(ogg.begin(), ogg.end() - 10), 1.0},
        {"last page completes no packet",
         append(ogg, test::MakeOggPage(0, ~uint64_t{0}, 0x1234, 4, Bytes(9, 1))), 2.0},
        {"another stream's page at the end",
         append(ogg, test::MakeOggPage(0x02, 999999, 0x9999, 0, Bytes(9, 1))), 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto info = Read(c.bytes, error);
        ASSERT_TRUE(info) << error;
        EXPECT_DOUBLE_EQ(info->duration, c.seconds);
    }
}

TEST(AudioFileInfoTest, DamagedOggStreamsAreRefusedWithAReason) {
    const Bytes idPage = test::MakeOggPage(0x02, 0, 7, 0, test::VorbisIdPacket(2, 44100));
    const Bytes audioPage = test::MakeOggPage(0, 44100, 7, 1, Bytes(20, 1));
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The packet is changed before it is wrapped in a page, so the page checksum covers the
    // change. The reader therefore gets past the page check and must refuse the packet for its own
    // fault.
    auto withId = [&](auto change, bool bos = true) {
        Bytes packet = test::VorbisIdPacket(2, 44100);
        change(packet);
        return join(test::MakeOggPage(bos ? 0x02 : 0x00, 0, 7, 0, packet), audioPage);
    };
    Bytes badFirstCrc = join(idPage, audioPage);
    // The page header takes 28 bytes with its single segment entry, so byte 30 lies inside the
    // packet's "vorbis" signature. The expected reason is still the damaged page, which shows that
    // the checksum is tested before the content.
    badFirstCrc[30] ^= 1;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // In the identification packet the channel count is byte 11, the sample rate bytes 12 to 15
    // and the framing bit is in byte 29, the last one.
    const Case cases[] = {
        {"capture pattern only", Bytes{'O', 'g', 'g', 'S'}, "first Ogg page"},
        {"first page damaged", badFirstCrc, "first Ogg page"},
        {"first page not a stream start", withId([](Bytes&) {}, false), "does not begin"},
        {"Opus, not Vorbis",
         join(test::MakeOggPage(0x02, 0, 7, 0, Bytes{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2}),
              audioPage),
         "not Vorbis"},
        {"identification cut short", withId([](Bytes& p) { p.resize(20); }), "cut short"},
        {"zero channels", withId([](Bytes& p) { p[11] = 0; }), "invalid Vorbis"},
        {"zero sample rate", withId([](Bytes& p) { std::fill(p.begin() + 12, p.begin() + 16, 0); }),
         "invalid Vorbis"},
        {"framing bit clear", withId([](Bytes& p) { p[29] = 0; }), "invalid Vorbis"},
        {"headers but no audio", idPage, "no intact audio page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Read(c.bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Every prefix of a valid file is either refused or read with at most the full duration; run
// under the sanitizers this also shows that no read goes past the end.
TEST(AudioFileInfoTest, EveryTruncationIsHandled) {
    for (const Bytes& file : {test::MakeWav(0.01, {1, 2, 8000, 16}, true), test::MakeOggVorbis(8000, 80)}) {
        std::string error;
        const auto full = Read(file, error);
        ASSERT_TRUE(full) << error;
        // Starts with the empty file and stops one byte short of the whole one. The files are kept
        // tiny, 80 frames each, because every length is tried.
        for (size_t n = 0; n < file.size(); ++n) {
            // Each prefix gets a buffer of its own size. A span over the longer `file` would hide
            // a read past the end from the sanitizers.
            const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
            // Without this, a message left by a shorter prefix would satisfy the check for a
            // reason below.
            error.clear();
            const auto info = Read(prefix, error);
            if (info) {
                EXPECT_LE(info->duration, full->duration) << n;
            } else {
                EXPECT_FALSE(error.empty()) << n;
            }
        }
    }
}

}  // namespace
}  // namespace qv
