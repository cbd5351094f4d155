// The silent backend: clips loaded by resource path, sources on the simulated clock, the pool.
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/storage/AssetFiles.h"
#include "tests/support/AudioTestFiles.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Context switches so far of each thread of this process (Linux), by thread id: a thread that
// sleeps a buffer at a time switches hundreds of times a second.
std::map<std::string, long> ThreadSwitches() {
    std::map<std::string, long> switches;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream status(task.path() / "status");
        long total = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("voluntary_ctxt_switches:") ||
                line.starts_with("nonvoluntary_ctxt_switches:"))
                total += std::stol(line.substr(line.find(':') + 1));
        }
        switches[task.path().filename().string()] = total;
    }
    return switches;
}

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = AssetFiles::Root();
        AssetFiles::SetRoot(dir_.path());
        test::WriteBytes(dir_ / "Sound/beep.wav", test::MakeWav(0.25));
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Error) errors_.emplace_back(message);
        });
        EXPECT_FALSE(AudioSystem::Init(true));
        ASSERT_EQ(AudioSystem::backend(), AudioSystem::Backend::Silent);
    }
    void TearDown() override {
        AudioSystem::Shutdown();
        Log::SetSink(std::move(previousSink_));
        AssetFiles::SetRoot(previousRoot_);
    }
    std::shared_ptr<AudioClip> Beep(bool streamed = false) {
        auto clip = AudioSystem::LoadClip("Sound/beep", streamed);
        EXPECT_TRUE(clip);
        return clip;
    }
    // Advances the clock by `seconds` in 1/60 s frames, as the headless loop does.
    static void Run(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds * 60)); frames > 0; --frames)
            AudioSystem::Update(1.f / 60);
    }
    bool LoggedErrorContaining(const std::string& text) const {
        for (const auto& e : errors_)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    test::TempDir dir_;
    std::filesystem::path previousRoot_;
    Log::Sink previousSink_;
    std::vector<std::string> errors_;
};

TEST_F(AudioSystemTest, ClipLoadsByResourcePathWithItsDuration) {
    for (bool streamed : {false, true}) {
        auto clip = Beep(streamed);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), "beep");
        EXPECT_EQ(clip->streamed(), streamed);
        EXPECT_FALSE(clip->audible());
        EXPECT_NEAR(clip->duration(), 0.25f, 1e-3f);
    }
    const test::Bytes bytes = test::MakeWav(0.5, {1, 2, 22050, 16});
    auto fromBytes = AudioClip::FromBytes("tone", bytes, false);
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->name(), "tone");
    EXPECT_NEAR(fromBytes->duration(), 0.5f, 1e-3f);
}

TEST_F(AudioSystemTest, MissingAndCorruptFilesGiveNullAndAnErrorNamingThem) {
    EXPECT_EQ(AudioSystem::LoadClip("Sound/nothing", false), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("Sound/nothing"));

    test::Bytes truncated = test::MakeWav(0.25);
    truncated.resize(30);
    test::WriteBytes(dir_ / "Sound/cut.wav", truncated);
    test::WriteBytes(dir_ / "Sound/noise.ogg", test::Bytes(200, 0x5A));
    test::WriteBytes(dir_ / "Sound/empty.wav", {});
    for (const char* name : {"cut.wav", "noise.ogg", "empty.wav"}) {
        SCOPED_TRACE(name);
        errors_.clear();
        const std::string stem = std::filesystem::path(name).stem().string();
        EXPECT_EQ(AudioSystem::LoadClip("Sound/" + stem, false), nullptr);
        EXPECT_TRUE(LoggedErrorContaining((dir_ / "Sound" / name).string()));
    }
    EXPECT_EQ(AudioSystem::LoadClip("../outside", false), nullptr);
}

TEST_F(AudioSystemTest, OggIsPreferredOverWav) {
    // A broken .ogg is not silently replaced by the .wav next to it: the fault shows.
    test::WriteBytes(dir_ / "Sound/beep.ogg", test::Bytes(64, 0));
    EXPECT_EQ(AudioSystem::LoadClip("Sound/beep", false), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("beep.ogg"));
}

TEST_F(AudioSystemTest, SourcePlaysForTheClipDurationOfUpdatedTime) {
    AudioSource source(Beep());
    EXPECT_EQ(source.clipName(), "beep");
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GE(source.channel(), 0);
    Run(0.2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 1e-3f);
    Run(0.05);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.f);
    EXPECT_EQ(source.channel(), -1);

    // Playing again starts over; Stop ends at once and rewinds.
    source.Play();
    Run(0.1);
    source.Play();
    EXPECT_NEAR(source.time(), 0.f, 1e-6f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    Run(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSystemTest, LoopKeepsPlayingAndWrapsTime) {
    AudioSource source(Beep());
    source.SetLoop(true);
    source.Play();
    Run(1.1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 1e-3f);
    // Loop is latched by Play: turning it off lets the current pass finish the old way.
    source.SetLoop(false);
    Run(1);
    EXPECT_TRUE(source.isPlaying());
    source.Play();
    Run(0.3);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSystemTest, PauseKeepsThePositionUntilResumed) {
    AudioSource source(Beep());
    source.UnPause();  // not paused: nothing happens
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    Run(0.1);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    Run(2);
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.time(), 0.1f, 1e-3f);
    source.Resume();
    EXPECT_TRUE(source.isPlaying());
    Run(0.1);
    EXPECT_NEAR(source.time(), 0.2f, 1e-3f);
    Run(0.05);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioSystemTest, PoolGrowsPastItsInitialSizeAndReusesFinishedChannels) {
    auto clip = Beep();
    const int initial = AudioSystem::channelCount();
    EXPECT_EQ(initial, AudioSystem::kInitialChannels);
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < initial + 5; ++i) {
        sources.push_back(std::make_unique<AudioSource>(clip));
        sources.back()->Play();
    }
    EXPECT_GT(AudioSystem::channelCount(), initial);
    std::vector<int> channels;
    for (const auto& s : sources) {
        EXPECT_TRUE(s->isPlaying());
        channels.push_back(s->channel());
    }
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end()) << "a channel is shared";

    // Once they have finished, new sounds take the freed channels instead of growing the pool.
    Run(0.3);
    const int grown = AudioSystem::channelCount();
    for (int i = 0; i < initial; ++i) sources[i]->Play();
    EXPECT_EQ(AudioSystem::channelCount(), grown);
    // A destroyed source gives its channel back.
    const int freed = sources[0]->channel();
    sources[0].reset();
    AudioSource next(clip);
    next.Play();
    EXPECT_EQ(next.channel(), freed);
}

TEST_F(AudioSystemTest, OneMusicSourceStreamsAtATime) {
    auto track = Beep(true);
    AudioSource first(track), second(track);
    first.SetLoop(true);
    first.Play();
    EXPECT_EQ(first.channel(), -1);  // music does not use the effect pool
    Run(0.5);
    EXPECT_TRUE(first.isPlaying());
    second.Play();
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
    // A playlist sees the track end and moves on.
    Run(0.25);
    EXPECT_FALSE(second.isPlaying());
}

TEST_F(AudioSystemTest, ChangingTheClipStopsAndNoClipIsHarmless) {
    AudioSource source;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.clipName(), "");
    source.SetClip(Beep());
    source.Play();
    source.SetClip(Beep());
    EXPECT_FALSE(source.isPlaying());
    source.SetVolume(2);
    EXPECT_EQ(source.volume(), 1.f);
    source.SetVolume(-1);
    EXPECT_EQ(source.volume(), 0.f);
}

// As the application starts it: nothing opens until the first clip loads, which opens the backend
// chosen and its mixer; one chosen and never opened leaves nothing to close.
TEST_F(AudioSystemTest, AnOnDemandBackendOpensWithTheFirstClip) {
    AudioSystem::Shutdown();
    const Uint32 audioBefore = SDL_WasInit(SDL_INIT_AUDIO);
    AudioSystem::InitOnDemand(true);
    AudioSource source;  // sources may be made before
    AudioSystem::PreloadMixer();
    EXPECT_EQ(AudioSystem::backend(), AudioSystem::Backend::None);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), audioBefore);
    auto clip = Beep();
    EXPECT_EQ(AudioSystem::backend(), AudioSystem::Backend::Silent);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the silent backend decodes on the dummy driver";
    EXPECT_NEAR(clip->duration(), 0.25f, 1e-3f);
    source.SetClip(clip);
    source.Play();
    Run(0.2);
    EXPECT_TRUE(source.isPlaying());
    Run(0.1);
    EXPECT_FALSE(source.isPlaying());

    AudioSystem::Shutdown();
    AudioSystem::InitOnDemand(true);
    AudioSystem::Shutdown();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), audioBefore);
    Beep();  // after the shutdown: loaded without a backend, as before any Init
    EXPECT_EQ(AudioSystem::backend(), AudioSystem::Backend::None);
}

TEST_F(AudioSystemTest, ShutdownStopsSourcesAndKeepsClips) {
    auto clip = Beep();
    AudioSource source(clip);
    source.Play();
    AudioSystem::Shutdown();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioSystem::backend(), AudioSystem::Backend::None);
    EXPECT_NEAR(clip->duration(), 0.25f, 1e-3f);
    // Restarted, the old clip still plays on the simulated clock.
    AudioSystem::Init(true);
    source.Play();
    Run(0.2);
    EXPECT_TRUE(source.isPlaying());
    Run(0.1);
    EXPECT_FALSE(source.isPlaying());
}

// The mixer decodes for the silent backend but never plays: the threads it starts (SDL's device
// thread) must not wake while the game runs, and must still let the device close.
TEST_F(AudioSystemTest, SilentBackendKeepsTheMixersThreadAsleepUntilShutdown) {
    AudioSystem::Shutdown();
    const std::map<std::string, long> others = ThreadSwitches();
    AudioSystem::Init(true);
    std::map<std::string, long> started = ThreadSwitches();
    std::erase_if(started, [&](const auto& entry) { return others.contains(entry.first); });
    if (started.empty())
        GTEST_SKIP() << "the silent backend started no thread to watch (or there is no /proc)";
    auto clip = Beep();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::map<std::string, long> after = ThreadSwitches();
    for (const auto& [thread, switches] : started) {
        ASSERT_TRUE(after.contains(thread));
        // It may still be on its way to the lock when watching starts; one waking a buffer at a
        // time would switch about a hundred times here.
        EXPECT_LE(after.at(thread) - switches, 5) << "thread " << thread << " woke with nothing to play";
    }
    AudioSystem::Shutdown();
    const std::map<std::string, long> left = ThreadSwitches();
    for (const auto& entry : started)
        EXPECT_FALSE(left.contains(entry.first)) << "thread " << entry.first << " outlived the device";
    EXPECT_NEAR(clip->duration(), 0.25f, 1e-3f);
}

TEST_F(AudioSystemTest, EnvironmentDriverSelectsTheSilentBackend) {
    for (const char* driver : {"dummy", "disk"}) {
        SCOPED_TRACE(driver);
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        const std::string saved = previous ? previous : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
        EXPECT_FALSE(AudioSystem::Init(false));
        EXPECT_EQ(AudioSystem::backend(), AudioSystem::Backend::Silent);
        auto clip = Beep();
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->duration(), 0.25f, 1e-3f);
        if (previous)
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
}

// When the audio subsystem already runs on another driver the silent backend cannot borrow the
// mixer's decoders, and Ogg durations come from the stream's headers.
TEST_F(AudioSystemTest, WithoutTheMixerOggDurationComesFromTheHeaders) {
    AudioSystem::Shutdown();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    const bool diskUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!diskUp) GTEST_SKIP() << "SDL's disk audio driver is not available";
    AudioSystem::Init(true);
    test::WriteBytes(dir_ / "Music/theme.ogg", test::MakeOggVorbis(44100, 44100 * 3));
    auto clip = AudioSystem::LoadClip("Music/theme", true);
    test::Bytes broken = test::MakeOggVorbis(44100, 44100);
    broken[40] ^= 0xFF;  // inside the identification page
    test::WriteBytes(dir_ / "Music/broken.ogg", broken);
    auto brokenClip = AudioSystem::LoadClip("Music/broken", true);
    AudioSystem::Shutdown();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "theme");
    EXPECT_FLOAT_EQ(clip->duration(), 3.f);
    EXPECT_EQ(brokenClip, nullptr);
    EXPECT_TRUE(LoggedErrorContaining("broken.ogg"));
}

// Needs an encoder on the machine; the header parser is covered by synthetic streams anyway.
TEST_F(AudioSystemTest, OggVorbisClipDuration) {
    std::string encoder;
    if (std::system("command -v oggenc >/dev/null 2>&1") == 0) {
        encoder = "oggenc -Q -o '" + (dir_ / "Music/tone.ogg").string() + "' '" +
                  (dir_ / "tone.wav").string() + "'";
    } else if (std::system("command -v sox >/dev/null 2>&1") == 0) {
        encoder = "sox '" + (dir_ / "tone.wav").string() + "' '" + (dir_ / "Music/tone.ogg").string() + "'";
    } else {
        GTEST_SKIP() << "no Ogg Vorbis encoder (oggenc or sox) installed";
    }
    test::WriteBytes(dir_ / "tone.wav", test::MakeWav(0.25, {1, 2, 44100, 16}));
    std::filesystem::create_directories(dir_ / "Music");
    ASSERT_EQ(std::system(encoder.c_str()), 0) << encoder;
    for (bool streamed : {false, true}) {
        auto clip = AudioSystem::LoadClip("Music/tone", streamed);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->duration(), 0.25f, 0.01f);
    }
}

}  // namespace
}  // namespace qv
