// Decoding WAV and Ogg Vorbis to samples, and the peak, RMS, stereo and loop-seam measurements.
#include "engine/audio/AudioLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/DecodedAudio.h"
#include "engine/storage/AssetFiles.h"
#include "tests/support/AudioTestFiles.h"

namespace qv {
namespace {

std::optional<DecodedAudio> DecodeBytes(const test::Bytes& bytes, std::string& error) {
    return DecodedAudio::Decode(std::span(bytes.data(), bytes.size()), error);
}

// A mono sine of `cycles` full periods plus `extraPhase` of a period, at 44.1 kHz.
DecodedAudio Sine(double hz, double cycles, double extraPhase, double amplitude) {
    DecodedAudio audio{44100, 1, {}};
    const auto frames = static_cast<size_t>(std::lround((cycles + extraPhase) / hz * 44100));
    for (size_t i = 0; i < frames; ++i)
        audio.samples.push_back(static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / 44100)));
    return audio;
}

TEST(AudioLevelsTest, WavIsDecodedAndMeasured) {
    std::string error;
    auto audio = DecodeBytes(test::MakeWav(0.5, {1, 2, 44100, 16}), error);
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->channels, 2);
    EXPECT_EQ(audio->frames(), 22050u);
    const AudioLevels levels = AudioLevels::Measure(*audio);
    EXPECT_NEAR(levels.seconds, 0.5, 1e-9);
    EXPECT_NEAR(levels.peakDb, -6.02, 0.05);  // a sine at half level
    EXPECT_NEAR(levels.rmsDb, -9.03, 0.05);   // 3 dB under its peak
    EXPECT_LT(levels.sideDb, -100);           // both channels are the same
}

TEST(AudioLevelsTest, OggVorbisIsDecodedWithItsRateAndChannels) {
    // Two different sines, one a channel, of whole periods over 60 s.
    const auto bytes = AssetFiles::ReadFile(std::filesystem::path(QUORVEL_SOURCE_DIR) /
                                            "tests/game/fixtures/content-check/Music/calm.ogg");
    ASSERT_TRUE(bytes);
    std::string error;
    auto audio = DecodedAudio::Decode(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                                      error);
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->sampleRate, 11025);
    EXPECT_EQ(audio->channels, 2);
    const AudioLevels levels = AudioLevels::Measure(*audio);
    EXPECT_NEAR(levels.seconds, 60, 0.01);
    EXPECT_NEAR(levels.rmsDb, -23, 0.5);
    EXPECT_GT(levels.sideDb, -3);
    EXPECT_LT(levels.seamStep, 3);
    EXPECT_NEAR(levels.startDb, levels.endDb, 1);
}

TEST(AudioLevelsTest, LoopSeamIsSmallForWholePeriodsAndLargeForACut) {
    EXPECT_LT(AudioLevels::Measure(Sine(100, 100, 0, 0.5)).seamStep, 1.5);
    // Cut a quarter period late: the loop jumps from the crest back to zero.
    EXPECT_GT(AudioLevels::Measure(Sine(100, 100, 0.25, 0.5)).seamStep, 50);
}

TEST(AudioLevelsTest, EdgesMeasureTheFirstAndLastSecond) {
    DecodedAudio audio = Sine(100, 400, 0, 0.5);
    // Fade the last two seconds out to silence: the last second is about 11 dB down.
    const size_t fade = 88200;
    for (size_t i = 0; i < fade; ++i) audio.samples[audio.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    const AudioLevels levels = AudioLevels::Measure(audio);
    EXPECT_NEAR(levels.startDb, -9.03, 0.1);
    EXPECT_LT(levels.endDb, levels.startDb - 10);
}

TEST(AudioLevelsTest, DamagedOrUnknownBytesGiveAnError) {
    std::string error;
    test::Bytes ogg = test::MakeOggVorbis(44100, 1000);  // headers only, no real Vorbis setup
    EXPECT_FALSE(DecodeBytes(ogg, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(DecodeBytes(test::Bytes(64, 0x42), error));
    EXPECT_EQ(error, "neither Ogg Vorbis nor WAV");
    test::Bytes floatWav = test::MakeWav(0.1, {3, 1, 44100, 32});
    EXPECT_FALSE(DecodeBytes(floatWav, error));
}

}  // namespace
}  // namespace qv
