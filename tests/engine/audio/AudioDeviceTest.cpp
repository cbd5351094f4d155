// The mixer path, run on SDL's dummy driver: decoded clips, channels, volumes and the music stream.
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/AudioTestFiles.h"

namespace qv {
namespace {

// Opens the device anew for each test and closes it afterwards, with a quarter-second WAV as the
// sound for every clip.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AudioSystem::InitWithDriver("dummy"))
            GTEST_SKIP() << "the mixer cannot open on the dummy driver";
        ASSERT_EQ(AudioSystem::backend(), AudioSystem::Backend::Device);
        wav_ = test::MakeWav(0.25);
    }
    // Also runs when SetUp skipped the test. The volumes are static, so a level left behind would
    // change the numbers the next test expects.
    void TearDown() override {
        AudioSystem::SetEffectsVolume(AudioSystem::kDefaultEffectsVolume);
        AudioSystem::SetMusicVolume(1);
        AudioSystem::Shutdown();
    }
    // A streamed clip goes through the mixer's music, the other through a decoded chunk. A failed
    // load is recorded but still returned as null, because a fatal assertion cannot be used in a
    // function that returns a value.
    std::shared_ptr<AudioClip> Clip(bool streamed) {
        auto clip = AudioClip::FromBytes("beep", wav_, streamed);
        EXPECT_TRUE(clip);
        return clip;
    }
    test::Bytes wav_;
};

TEST_F(AudioDeviceTest, ClipsAreDecodedWithTheirDuration) {
    for (bool streamed : {false, true}) {
        auto clip = Clip(streamed);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->audible());
        EXPECT_EQ(clip->chunk() != nullptr, !streamed);
        EXPECT_EQ(clip->music() != nullptr, streamed);
        EXPECT_NEAR(clip->duration(), 0.25f, 2e-3f);
    }
    // A hundred zero bytes are no sound format, so the clip is null instead of a silent one.
    EXPECT_EQ(AudioClip::FromBytes("noise", test::Bytes(100, 0), false), nullptr);
}

TEST_F(AudioDeviceTest, EffectPlaysOnItsChannelAtTheMasterLevel) {
    AudioSource source(Clip(false));
    source.SetLoop(true);  // keeps the channel busy however slow the machine
    source.SetVolume(0.5f);
    source.Play();
    const int channel = source.channel();
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);  // 0.5 of the default 0.5 of 128

    AudioSystem::SetEffectsVolume(1);
    // Passing -1 only asks for the volume. The new master level reaches a channel already playing:
    // 0.5 * 1 * 128 = 64.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    source.SetVolume(1);
    EXPECT_EQ(Mix_Volume(channel, -1), 128);

    source.Pause();
    // The mixer still counts a paused channel as playing, so the pause is asked for separately,
    // while the source itself reports paused and not playing.
    EXPECT_EQ(Mix_Paused(channel), 1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    source.UnPause();
    EXPECT_EQ(Mix_Paused(channel), 0);
    EXPECT_TRUE(source.isPlaying());

    source.Stop();
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioDeviceTest, MixerChannelsGrowWithThePool) {
    auto clip = Clip(false);
    std::vector<std::unique_ptr<AudioSource>> sources;
    // Starts one source more than there are channels at first. Looping keeps every channel busy,
    // so the last source cannot reuse one and the pool has to grow.
    for (int i = 0; i <= AudioSystem::kInitialChannels; ++i) {
        sources.push_back(std::make_unique<AudioSource>(clip));
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    EXPECT_GT(AudioSystem::channelCount(), AudioSystem::kInitialChannels);
    // An argument of -1 asks for the count without changing it.
    EXPECT_EQ(Mix_AllocateChannels(-1), AudioSystem::channelCount());
    for (const auto& s : sources) EXPECT_EQ(Mix_Playing(s->channel()), 1);
}

// The mixer has a single music stream, whose level is the source's volume times the music volume
// times 128.
TEST_F(AudioDeviceTest, MusicVolumeAppliesToThePlayingStream) {
    auto track = Clip(true);
    AudioSource music(track);
    music.SetLoop(true);
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    // A fade sets the volume every frame; each step must reach the stream.
    for (float v : {0.75f, 0.5f, 0.25f}) {
        music.SetVolume(v);
        EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(v * 128));
    }
    AudioSystem::SetMusicVolume(0.5f);
    // The source is still at 0.25 from the last fade step: 0.25 * 0.5 * 128 = 16.
    EXPECT_EQ(Mix_VolumeMusic(-1), 16);

    music.Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    // An update during the pause must not take the silent stream for a finished one and drop the
    // source.
    AudioSystem::Update(1.f / 60);
    EXPECT_TRUE(music.isPaused());
    EXPECT_FALSE(music.isPlaying());
    music.UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(music.isPlaying());

    // Another music source takes the stream over.
    AudioSource next(track);
    next.SetVolume(1);
    next.Play();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(next.isPlaying());
    // The new source starts at its own volume under the music volume still in force: 1 * 0.5 * 128
    // = 64, not the 16 of the old source.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    next.Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// The dummy driver mixes in real time, so the sound ends about a quarter second after it starts.
TEST_F(AudioDeviceTest, SourceStopsPlayingWhenTheMixerFinishes) {
    AudioSource source(Clip(false));
    source.Play();
    // Kept now, because the source gives up its channel number when the sound ends.
    const int channel = source.channel();
    // Bounds the wait, so a sound that never ends fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (source.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        AudioSystem::Update(0.01f);
    }
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.channel(), -1);
    EXPECT_EQ(Mix_Playing(channel), 0);
}

// Shutdown ends playback and releases the decoded sound, yet the clip keeps its duration, which is
// what later lets it play on simulated time.
TEST_F(AudioDeviceTest, ShutdownFreesTheMixerDataButKeepsTheClip) {
    auto clip = Clip(false);
    AudioSource source(clip);
    source.SetLoop(true);
    source.Play();
    AudioSystem::Shutdown();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(clip->audible());
    EXPECT_NEAR(clip->duration(), 0.25f, 2e-3f);
    // With the device back, the old clip plays silently on the simulated clock.
    ASSERT_TRUE(AudioSystem::InitWithDriver("dummy"));
    // Looping has to be off here, or the simulated sound would not come to an end.
    source.SetLoop(false);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // A step of 0.3 seconds passes the clip's 0.25, so one update ends it without waiting in real
    // time.
    AudioSystem::Update(0.3f);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace qv
