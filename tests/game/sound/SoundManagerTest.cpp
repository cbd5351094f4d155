// The sound manager on the silent backend: stored switches, the effect cache and source pool, the
// playlist with its fades and automatic advance, and the reading of the playlist resource.
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/AudioTestFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestTempDir.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/ScopedGame.h"
#include "game/core/ResourceError.h"
#include "game/localization/Localizing.h"

namespace qv {
namespace {

// One effect lasts 60 frames and one track 120 at the fixture's 1/60 s step; the waits in the
// tests are chosen around these lengths.
constexpr double kEffectSeconds = 1.0;
constexpr double kTrackSeconds = 2.0;

// Names go into the JSON unescaped, so they must hold no quotes or backslashes. Each name is also
// the file name under Music/ and the tail of the English title.
std::string MusicList(const std::vector<std::string>& names) {
    std::string text = R"({"music":[)";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) text += ",";
        text += R"({"name":")" + names[i] + R"(","title":{"en":"Track )" + names[i] + R"(","ru":"Трек"}})";
    }
    return text + "]}";
}

// Gives every test its own asset directory, preferences and log capture. Nothing advances by
// itself: loads, audio and tweens move only when Frames or Run steps world_, so a test can look at
// the state between a request and its completion.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs_ = &test::FreshPreferences();
        Resources::Clear();
        TweenManager::Instance().Clear();
        for (const char* name : {"tap", "correct"})
            test::WriteBytes(assets_ / (std::string("Sound/") + name + ".wav"),
                             test::MakeWav(kEffectSeconds));
        for (const char* name : {"one", "two", "three"})
            test::WriteBytes(assets_ / (std::string("Music/") + name + ".wav"), test::MakeWav(kTrackSeconds));
        WriteMusicList(MusicList({"one", "two", "three"}));
        // The sink captures this and fills errors_, so TearDown has to put the previous sink back
        // before the fixture dies. Lower levels are dropped.
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Error) errors_.emplace_back(message);
        });
        AudioSystem::Init(true);
        // Loads are polled before the audio moves on, within one frame. The audio gets unscaled
        // time, so a track plays on and ends even at time scale 0, which the tests with stopped
        // time depend on.
        world_.AddHook(FrameHook::Early, [] {
            Resources::Poll();
            AudioSystem::Update(Time::unscaledDeltaTime());
        });
        TweenManager::InstallHook(world_);
    }
    // The world goes first, while the resources and the audio system are still up. The log sink
    // and the time scale are global, so both are put back for the tests that follow.
    void TearDown() override {
        world_.Clear();
        TweenManager::Instance().Clear();
        Resources::Clear();
        AudioSystem::Shutdown();
        Log::SetSink(std::move(previousSink_));
        Time::SetTimeScale(1);
    }

    void WriteMusicList(const std::string& text) {
        std::ofstream(assets_ / "music.json", std::ios::trunc) << text;
    }
    // manager_ is a borrowed pointer. After world_.Clear() a test has to call Create again before
    // it uses manager_ or the helpers that read it.
    SoundManager& Create() {
        manager_ = SoundManager::Create();
        return *manager_;
    }
    // With music on and the first file present, the track is already playing on return: Init asks
    // for the load and the single frame completes it.
    SoundManager& CreateAndInit() {
        Create();
        SoundManager::Init();
        Frames(1);  // the first track loads
        return *manager_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Frame(1.0f / 60);
    }
    // Rounds to the nearest whole frame, so a product just under an integer does not lose a frame:
    // 0.15 s gives 9 frames and kEffectSeconds + 0.1 gives 66.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    const AudioSource& Music() const { return manager_->musicAudioSource(); }
    // Names of the effects the pool is playing, in pool order ("" for an idle source).
    std::vector<std::string> PoolPlaying() const {
        // A paused source shows as "" as well, because only isPlaying() is asked; tests that care
        // about the difference check isPaused() or the paused list.
        std::vector<std::string> names;
        for (auto& s : manager_->soundAudioSources()) names.push_back(s->isPlaying() ? s->clipName() : "");
        return names;
    }
    // Counts messages, not occurrences: each message adds 0 or 1, however often it holds the text.
    // errors_ is not emptied within a test, so counts add up over a restart.
    size_t ErrorsContaining(const std::string& text) const {
        size_t n = 0;
        for (auto& e : errors_) n += e.find(text) != std::string::npos;
        return n;
    }

    // The order of these members matters. assetsRoot_ takes its path from assets_, so the
    // directory has to be constructed first, and being destroyed last it outlives the root that
    // points at it.
    test::ScopedGame game_;
    test::TempDir assets_;
    test::ScopedAssetsRoot assetsRoot_{assets_.path()};
    Preferences* prefs_ = nullptr;
    Log::Sink previousSink_;
    std::vector<std::string> errors_;
    World world_;
    SoundManager* manager_ = nullptr;
};

using Pool = std::vector<std::string>;

// ---- stored switches

TEST_F(SoundManagerTest, SwitchesReadOnOnlyFromAStoredOnOrNoValue) {
    struct Case {
        std::optional<std::string> stored;  // nullopt: no key
        bool enabled;
    };
    // The match is exact and case-sensitive: "ON" and the empty string both read as off, and only
    // a missing key falls back to on.
    for (const Case& c : {Case{std::nullopt, true}, Case{"On", true}, Case{"Off", false}, Case{"off", false},
                          Case{"ON", false}, Case{"", false}}) {
        prefs_->DeleteAll();
        if (c.stored) {
            prefs_->SetString("Music", *c.stored);
            prefs_->SetString("Sound", *c.stored);
        }
        Create();
        EXPECT_EQ(SoundManager::musicEnabled(), c.enabled) << c.stored.value_or("(none)");
        EXPECT_EQ(SoundManager::soundEnabled(), c.enabled) << c.stored.value_or("(none)");
        // The switches are read when a manager is created, so each case drops the old one and
        // starts again with its own stored value.
        world_.Clear();
    }
    // A value of the other type is not "On" either.
    prefs_->SetInt("Sound", 1);
    prefs_->SetString("Music", "On");
    Create();
    EXPECT_FALSE(SoundManager::soundEnabled());
    EXPECT_TRUE(SoundManager::musicEnabled());
}

TEST_F(SoundManagerTest, SwitchesStoreOnOrOffAndAnnounceOnlyRealChanges) {
    Create();
    int music = 0, sound = 0;
    std::string storedWhenAnnounced;
    ScopedConnection a = SoundManager::OnMusicEnabledChange().Connect([&] { ++music; });
    // Reads the preference inside the callback to pin the order: the new value is stored before
    // the change is announced, so a listener may rely on it.
    ScopedConnection b = SoundManager::OnSoundEnabledChange().Connect([&] {
        ++sound;
        storedWhenAnnounced = prefs_->GetString("Sound");
    });

    SoundManager::SetSoundEnabled(true);  // already on: nothing stored, nothing raised
    SoundManager::SetMusicEnabled(true);
    EXPECT_FALSE(prefs_->HasKey("Sound"));
    EXPECT_FALSE(prefs_->HasKey("Music"));

    SoundManager::SetSoundEnabled(false);
    SoundManager::SetSoundEnabled(false);
    SoundManager::SetMusicEnabled(false);
    EXPECT_EQ(prefs_->GetString("Sound"), "Off");
    EXPECT_EQ(prefs_->GetString("Music"), "Off");
    EXPECT_EQ(storedWhenAnnounced, "Off");
    // Two calls with false raised one event, since the second changed nothing.
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(music, 1);

    SoundManager::SetSoundEnabled(true);
    SoundManager::SetMusicEnabled(true);
    EXPECT_EQ(prefs_->GetString("Sound"), "On");
    EXPECT_EQ(prefs_->GetString("Music"), "On");
    EXPECT_EQ(sound, 2);
    EXPECT_EQ(music, 2);

    // A new manager in a later run reads them back.
    SoundManager::SetSoundEnabled(false);
    world_.Clear();
    // Drops the state kept outside the world, so the values checked next can come only from the
    // preferences. Sound is off and music on, which would expose a mix-up of the two keys.
    game_.Restart<SoundManager::State>();
    Create();
    EXPECT_FALSE(SoundManager::soundEnabled());
    EXPECT_TRUE(SoundManager::musicEnabled());
}

// ---- effects

TEST_F(SoundManagerTest, EffectsAreNeitherLoadedNorPlayedWhileOff) {
    Create();
    SoundManager::SetSoundEnabled(false);
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    // Checked before any frame runs, so a load that was started and then finished could not go
    // unnoticed.
    EXPECT_EQ(Resources::PendingCount(), 0u);
    Frames(3);
    SoundManager::SetSoundEnabled(true);  // the request made while off is not replayed
    Frames(3);
    EXPECT_TRUE(manager_->sounds().empty());
    EXPECT_TRUE(manager_->soundAudioSources().empty());

    // Switched off while its clip loads: cached, not played.
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    // The request was accepted while sound was on, so the load runs to its end; the switch is
    // looked at again before playing, and no source is created.
    SoundManager::SetSoundEnabled(false);
    Frames(3);
    EXPECT_TRUE(manager_->sounds().contains("tap"));
    EXPECT_TRUE(manager_->soundAudioSources().empty());

    // Switching off does not stop an effect already playing.
    SoundManager::SetSoundEnabled(true);
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    // One frame is enough here because the clip was cached by the step above.
    Frames(1);
    SoundManager::SetSoundEnabled(false);
    Frames(1);
    EXPECT_EQ(PoolPlaying(), Pool{"tap"});
}

TEST_F(SoundManagerTest, EffectLoadsOnceAndIdleSourcesAreReused) {
    Create();
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    // From here the effect takes two frames: the first completes the load and fills the cache, the
    // second plays it and creates the source.
    EXPECT_EQ(Resources::PendingCount(), 1u);
    EXPECT_TRUE(manager_->soundAudioSources().empty());
    Frames(1);  // loaded and cached; the play waits for the next frame
    ASSERT_TRUE(manager_->sounds().contains("tap"));
    EXPECT_TRUE(manager_->soundAudioSources().empty());
    Frames(1);
    EXPECT_EQ(PoolPlaying(), Pool{"tap"});
    EXPECT_EQ(manager_->soundAudioSources()[0]->clip(), manager_->sounds().at("tap"));

    // Cached: no load; overlapping the first it needs a second source.
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    EXPECT_EQ(Resources::PendingCount(), 0u);
    // The first tap has played for about one frame of its 60, so its source is still busy.
    Frames(1);
    EXPECT_EQ(PoolPlaying(), (Pool{"tap", "tap"}));

    // Both ended: the first source serves the next effect, the pool does not grow.
    Run(kEffectSeconds + 0.1);
    SoundManager::PlaySoundFX(SoundFX::ChainCorrect);
    // "correct" is new to the cache, so it needs one frame to load and one to play. It lands in
    // slot 0 because the search for an idle source starts at the front.
    Frames(2);
    EXPECT_EQ(PoolPlaying(), (Pool{"correct", ""}));
    EXPECT_FALSE(manager_->soundAudioSources()[0]->loop());
}

TEST_F(SoundManagerTest, TwoRequestsBeforeTheLoadCacheOneClipAndPlayTwice) {
    Create();
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    // Requests for a clip still loading are not merged: each starts its own load, and each leads
    // to a play of its own.
    EXPECT_EQ(Resources::PendingCount(), 2u);
    Frames(1);
    ASSERT_TRUE(manager_->sounds().contains("tap"));
    const auto cached = manager_->sounds().at("tap");  // the first load's clip stays
    Frames(3);
    ASSERT_EQ(manager_->sounds().size(), 1u);
    EXPECT_EQ(manager_->sounds().at("tap"), cached);
    EXPECT_EQ(PoolPlaying(), (Pool{"tap", "tap"}));
    // The second load's result does not replace the cached clip, so both sources share the first
    // one.
    for (auto& source : manager_->soundAudioSources()) EXPECT_EQ(source->clip(), cached);
}

TEST_F(SoundManagerTest, MissingEffectPlaysNothingAndIsLookedForOnlyOnce) {
    Create();
    SoundManager::PlaySoundFX("select_9");
    Frames(3);
    ASSERT_TRUE(manager_->sounds().contains("select_9"));
    // A failed load is stored as a null entry. That entry is what stops a second search, so
    // contains() alone does not mean there is a clip to play.
    EXPECT_EQ(manager_->sounds().at("select_9"), nullptr);
    EXPECT_TRUE(manager_->soundAudioSources().empty());
    EXPECT_EQ(ErrorsContaining("Sound/select_9"), 1u);

    SoundManager::PlaySoundFX("select_9");
    // The null entry counts as cached: no new load starts and, as checked below, no second error
    // is logged.
    EXPECT_EQ(Resources::PendingCount(), 0u);
    Frames(3);
    EXPECT_EQ(ErrorsContaining("Sound/select_9"), 1u);
    EXPECT_TRUE(manager_->soundAudioSources().empty());

    SoundManager::PlaySoundFX(SoundFX::None);  // "none" is never played, nor looked for
    EXPECT_EQ(Resources::PendingCount(), 0u);
}

TEST_F(SoundManagerTest, EffectPlaysAtTheNextFrameWhileGameTimeIsStopped) {
    Create();
    // The wait for the next frame must not be measured in scaled time, or an effect asked for
    // while the game is stopped would never start.
    Time::SetTimeScale(0);
    SoundManager::PlaySoundFX(SoundFX::ChainCorrect);
    Frames(2);
    EXPECT_EQ(PoolPlaying(), Pool{"correct"});
    SoundManager::PlaySoundFX(SoundFX::ChainCorrect);  // cached
    Frames(1);
    EXPECT_EQ(PoolPlaying(), (Pool{"correct", "correct"}));
}

TEST_F(SoundManagerTest, EffectsPauseResumeAndStopByClipName) {
    Create();
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    SoundManager::PlaySoundFX(SoundFX::ChainCorrect);
    // Enough frames for both clips to load and start. The pool order then follows the order of the
    // requests, which the slot checks below build on.
    Frames(4);
    ASSERT_EQ(PoolPlaying(), (Pool{"tap", "correct"}));
    // Points at the source itself and not at the pool's slot, so it stays good when the next tap
    // makes the pool grow.
    AudioSource* firstTap = manager_->soundAudioSources()[0].get();

    SoundManager::PauseSoundFX("tap");
    SoundManager::PauseSoundFX("tap");  // no other tap plays: nothing more
    EXPECT_EQ(manager_->pausedAudioSources(), std::vector<AudioSource*>{firstTap});
    EXPECT_TRUE(firstTap->isPaused());

    // A paused source is not free: another tap takes a new one.
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    Frames(1);
    EXPECT_EQ(PoolPlaying(), (Pool{"", "correct", "tap"}));

    // Pausing, resuming and stopping take effect within the call; no frame is needed before the
    // checks.
    SoundManager::UnpauseSoundFX("tap");
    EXPECT_TRUE(manager_->pausedAudioSources().empty());
    EXPECT_EQ(PoolPlaying(), (Pool{"tap", "correct", "tap"}));

    SoundManager::StopSoundFX("correct");
    EXPECT_EQ(PoolPlaying(), (Pool{"tap", "", "tap"}));

    // Stop takes a paused one off the paused list and stops the first playing one.
    SoundManager::PauseSoundFX("tap");
    // The pause just before caught the tap in slot 0 and left the one in slot 2 playing. This
    // single call ends both: the paused one and the first playing one.
    SoundManager::StopSoundFX("tap");
    EXPECT_TRUE(manager_->pausedAudioSources().empty());
    EXPECT_FALSE(firstTap->isPaused());
    EXPECT_EQ(PoolPlaying(), (Pool{"", "", ""}));
}

TEST_F(SoundManagerTest, FadeOutLowersTheEffectThenStopsIt) {
    Create();
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    Frames(2);
    const AudioSource& tap = *manager_->soundAudioSources()[0];
    SoundManager::FadeOutSoundFX("tap", 0.4f);
    // Half of the 0.4 s fade. The bounds only ask for a volume strictly between silent and full,
    // so the shape of the curve stays free.
    Run(0.2);
    EXPECT_TRUE(tap.isPlaying());
    EXPECT_GT(tap.volume(), 0.f);
    EXPECT_LT(tap.volume(), 1.f);
    // Brings the total to 0.45 s, just past the fade, but well inside the 1 s clip: the tap stops
    // because of the fade and not by reaching its end.
    Run(0.25);
    EXPECT_FALSE(tap.isPlaying());

    // A fade longer than the effect ends with it: the source's next effect is left alone.
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    Frames(1);
    SoundManager::FadeOutSoundFX("tap", 3.0f);
    Run(kEffectSeconds + 0.1);
    // About 1.1 s of the 3 s fade have gone by and the tap has ended, so the same source is taken
    // over by another effect while the fade would still have time left.
    SoundManager::PlaySoundFX(SoundFX::ChainCorrect);
    Frames(2);
    ASSERT_EQ(PoolPlaying(), Pool{"correct"});
    Run(0.5);
    EXPECT_EQ(PoolPlaying(), Pool{"correct"});
    // Had the old fade lived on, it would by now have lowered this source. Full volume also shows
    // that nothing is left from the earlier fade, which ended this source's first tap.
    EXPECT_FLOAT_EQ(tap.volume(), 1.f);
}

// ---- music

TEST_F(SoundManagerTest, InitReadsThePlaylistAndStartsTheFirstTrack) {
    Create();
    std::vector<std::string> changes;
    // Records the index with "+" or "-" for playing or not, so the list shows the state at the
    // moment of the event. It is connected before Init, which raises the first event itself.
    ScopedConnection c = SoundManager::OnMusicChange().Connect([&] {
        changes.push_back(std::to_string(SoundManager::currentMusicIndex()) +
                          (Music().isPlaying() ? "+" : "-"));
    });
    SoundManager::Init();
    ASSERT_EQ(SoundManager::musicInfos().size(), 3u);
    const MusicInfo& second = SoundManager::musicInfos()[1];
    // num counts from 1, while the index into the list counts from 0.
    EXPECT_EQ(second.num, 2);
    EXPECT_EQ(second.name, "two");
    EXPECT_EQ(second.title.GetValue("ru"), "Трек");
    EXPECT_EQ(second.title.ToString(), "Track two");
    // "0-" means the event came before any sound: listeners hear of the new track while its clip
    // is still loading.
    EXPECT_EQ(changes, std::vector<std::string>{"0-"});
    EXPECT_TRUE(manager_->loading());
    EXPECT_EQ(Resources::PendingCount(), 1u);

    Frames(1);
    EXPECT_FALSE(manager_->loading());
    ASSERT_TRUE(manager_->musicClip());
    EXPECT_EQ(manager_->musicClip()->name(), "one");
    EXPECT_TRUE(manager_->musicClip()->streamed());
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().volume(), 1.f);

    // Changing track: the old clip is gone before the event, the new one loads.
    SoundManager::PlayNextMusic();
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1-"}));
    EXPECT_EQ(manager_->musicClip(), nullptr);
    Frames(1);
    EXPECT_EQ(manager_->musicClip()->name(), "two");
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundManagerTest, NextAndPreviousWrapAroundThePlaylist) {
    CreateAndInit();
    struct Step {
        void (*call)();
        int index;
        const char* clip;
    };
    // Starting from index 0, the steps go back to 2, forward to 0, on to 1 and back to 0, so the
    // wrap is crossed once in each direction.
    for (const Step& s :
         {Step{&SoundManager::PlayPrevMusic, 2, "three"}, Step{&SoundManager::PlayNextMusic, 0, "one"},
          Step{&SoundManager::PlayNextMusic, 1, "two"}, Step{&SoundManager::PlayPrevMusic, 0, "one"}}) {
        s.call();
        EXPECT_EQ(SoundManager::currentMusicIndex(), s.index);
        EXPECT_EQ(SoundManager::currentMusicInfo().name, s.clip);
        // The index and info change within the call; the clip needs this frame to load.
        Frames(1);
        ASSERT_TRUE(manager_->musicClip());
        EXPECT_EQ(manager_->musicClip()->name(), s.clip);
        EXPECT_TRUE(Music().isPlaying());
    }
}

TEST_F(SoundManagerTest, PlayingTheCurrentTrackAgainOnlyFadesIn) {
    CreateAndInit();
    auto clip = manager_->musicClip();
    int changes = 0;
    ScopedConnection c = SoundManager::OnMusicChange().Connect([&] { ++changes; });
    SoundManager::PlayMusic(0);
    // The event is raised even though the index stays the same, so a listener cannot take it as
    // proof of a different track.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Resources::PendingCount(), 0u);
    EXPECT_TRUE(manager_->isFading());
    Run(0.4);
    EXPECT_EQ(manager_->musicClip(), clip);
    EXPECT_FALSE(manager_->isFading());
    EXPECT_FLOAT_EQ(Music().volume(), 1.f);
    // A restarted track could have reached no more than 24 frames, or 0.4 s, so a later position
    // shows that playing went on.
    EXPECT_GT(Music().time(), 0.4f);  // not restarted
}

TEST_F(SoundManagerTest, MusicOffAndOnWithinTheFadeResumesWithoutReloading) {
    CreateAndInit();
    auto clip = manager_->musicClip();
    SoundManager::SetMusicEnabled(false);
    // Nine frames in, the fade-out is under way but not finished. The wide bounds below leave its
    // curve free.
    Run(0.15);
    const float lowered = Music().volume();
    EXPECT_GT(lowered, 0.2f);
    EXPECT_LT(lowered, 0.8f);
    EXPECT_TRUE(Music().isPlaying());

    SoundManager::SetMusicEnabled(true);
    EXPECT_EQ(Resources::PendingCount(), 0u);
    Frames(1);
    EXPECT_GT(Music().volume(), lowered);  // up from where the fade-out left it
    // lowered is below 0.8, so this limit is below 1: a jump straight to full volume would fail
    // here, as a restart from silence would fail the line above.
    EXPECT_LT(Music().volume(), lowered + 0.2f);
    Run(0.3);
    EXPECT_FLOAT_EQ(Music().volume(), 1.f);
    EXPECT_EQ(manager_->musicClip(), clip);
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundManagerTest, MusicOffPausesWhereItIsAndClearingUnloads) {
    CreateAndInit();
    Run(0.5);
    SoundManager::SetMusicEnabled(false);
    Run(0.4);
    EXPECT_TRUE(Music().isPaused());
    EXPECT_FLOAT_EQ(Music().volume(), 0.f);
    const float pausedAt = Music().time();
    // Half a second of normal play plus about 0.3 s under the fade. Had the track kept running for
    // the whole 0.4 s wait, it would stand near 0.9 and fall outside the tolerance.
    EXPECT_NEAR(pausedAt, 0.8f, 0.05f);
    Run(3);  // longer than the track: paused, it neither ends nor advances
    EXPECT_EQ(SoundManager::currentMusicIndex(), 0);
    EXPECT_TRUE(Music().isPaused());

    SoundManager::SetMusicEnabled(true);
    // The paused clip was kept, so switching on needs no load and continues from the same
    // position.
    EXPECT_EQ(Resources::PendingCount(), 0u);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_NEAR(Music().time(), pausedAt, 0.02f);

    // Off again, then stop with clearing: the clip is unloaded and the next start reloads it.
    SoundManager::SetMusicEnabled(false);
    // Comes while the fade-out is still running. The request to clear has to survive until that
    // fade ends, which is why the clip is checked only after the next wait.
    SoundManager::StopMusic(true);
    Run(0.4);
    EXPECT_EQ(manager_->musicClip(), nullptr);
    EXPECT_FALSE(Music().isPlaying());
    SoundManager::SetMusicEnabled(true);
    EXPECT_EQ(Resources::PendingCount(), 1u);
    Frames(1);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_LT(Music().time(), 0.1f);
}

TEST_F(SoundManagerTest, FadeOutAfterAReloadStartsFromFullVolume) {
    CreateAndInit();
    SoundManager::SetMusicEnabled(false);
    Run(0.4);
    SoundManager::PlayMusic(1);  // while off: the paused clip is dropped, nothing loads
    EXPECT_EQ(manager_->musicClip(), nullptr);
    EXPECT_EQ(Resources::PendingCount(), 0u);
    SoundManager::SetMusicEnabled(true);
    Frames(1);
    ASSERT_TRUE(Music().isPlaying());
    // The earlier fade-out left the source at volume 0. If the reload had not raised it again,
    // this second fade would start from silence and the check below would fail.
    SoundManager::SetMusicEnabled(false);
    Run(0.15);
    EXPECT_GT(Music().volume(), 0.2f);  // fading, not cut off
}

TEST_F(SoundManagerTest, StoredMusicOffLoadsNothingUntilSwitchedOn) {
    // Has to be stored before Create, which reads the switches.
    prefs_->SetString("Music", "Off");
    Create();
    int changes = 0;
    ScopedConnection c = SoundManager::OnMusicChange().Connect([&] { ++changes; });
    SoundManager::Init();
    // The current track is announced even with music off, so listeners can show it; only the
    // loading waits for the switch.
    EXPECT_EQ(changes, 1);
    Run(1);
    EXPECT_EQ(Resources::PendingCount(), 0u);
    EXPECT_EQ(manager_->musicClip(), nullptr);
    EXPECT_EQ(SoundManager::currentMusicIndex(), 0);

    SoundManager::SetMusicEnabled(true);
    Frames(1);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().volume(), 1.f);
}

TEST_F(SoundManagerTest, CancelledLoadRestartsAtTheNextPlay) {
    Create();
    SoundManager::Init();
    SoundManager::SetMusicEnabled(false);  // cancels the load in flight
    Run(0.5);
    EXPECT_EQ(manager_->musicClip(), nullptr);
    EXPECT_TRUE(manager_->loading());  // left as it was
    SoundManager::SetMusicEnabled(true);
    // The loading flag stayed set after the cancel, so it must not be taken as proof of a load in
    // flight. A new request goes out regardless of it.
    EXPECT_EQ(Resources::PendingCount(), 1u);
    Frames(1);
    EXPECT_FALSE(manager_->loading());
    EXPECT_EQ(manager_->musicClip()->name(), "one");
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundManagerTest, EndedTrackIsFollowedByTheNextOnceGameTimeRuns) {
    CreateAndInit();
    Time::SetTimeScale(0);
    // The track ends during these 150 frames because audio runs on unscaled time, but the step to
    // the next track waits for game time to move.
    Run(kTrackSeconds + 0.5);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(SoundManager::currentMusicIndex(), 0);
    Time::SetTimeScale(1);
    // Leaves room for the advance, the load of the next clip and its start.
    Frames(3);
    EXPECT_EQ(SoundManager::currentMusicIndex(), 1);
    EXPECT_TRUE(Music().isPlaying());

    // The playlist loops: the last track leads to the first.
    Run(kTrackSeconds + 0.1);
    EXPECT_EQ(SoundManager::currentMusicIndex(), 2);
    // Each wait is 126 frames against 120 of a track: long enough to pass one ending, too short to
    // reach a second.
    Run(kTrackSeconds + 0.1);
    EXPECT_EQ(SoundManager::currentMusicIndex(), 0);
    EXPECT_EQ(manager_->musicClip()->name(), "one");
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundManagerTest, MissingTracksAreSkippedAndAPlaylistOfNoneRests) {
    std::filesystem::remove(assets_ / "Music/two.wav");
    CreateAndInit();
    SoundManager::PlayNextMusic();
    Frames(4);  // "two" loads without a clip; the advance moves on
    EXPECT_EQ(SoundManager::currentMusicIndex(), 2);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(ErrorsContaining("Music/two"), 1u);

    // Every track missing: one round of attempts, then quiet.
    world_.Clear();
    // The second half starts as a new run at the first track. errors_ keeps its messages, so "two"
    // is counted twice below: once from each half.
    game_.Restart<SoundManager::State>();
    for (const char* name : {"one", "three"})
        std::filesystem::remove(assets_ / (std::string("Music/") + name + ".wav"));
    CreateAndInit();
    // Far longer than one round of three loads needs, so endless retrying would show up as extra
    // errors or a pending load.
    Run(2);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(Resources::PendingCount(), 0u);
    EXPECT_EQ(ErrorsContaining("Music/one"), 1u);
    EXPECT_EQ(ErrorsContaining("Music/three"), 1u);
    EXPECT_EQ(ErrorsContaining("Music/two"), 2u);
    EXPECT_EQ(ErrorsContaining("no track of the playlist"), 1u);
}

TEST_F(SoundManagerTest, PlaylistOfOneTrackLoops) {
    WriteMusicList(MusicList({"one"}));
    CreateAndInit();
    Run(kTrackSeconds + 0.2);
    EXPECT_EQ(SoundManager::currentMusicIndex(), 0);
    EXPECT_TRUE(Music().isPlaying());
    // After 2.2 s a track of 2 s must have started over: the position is near 0.2 and not stuck at
    // the end.
    EXPECT_LT(Music().time(), 0.5f);
}

TEST_F(SoundManagerTest, BadPlaylistFailsInitAndKeepsTheOneInUse) {
    CreateAndInit();
    WriteMusicList(R"({"music":[{"name":"one"}]})");
    // Caught by hand because the test looks into the exception: it names the resource and the path
    // of the member at fault, with a zero-based index.
    try {
        SoundManager::Init();
        FAIL() << "a track without a title was accepted";
    } catch (const ResourceError& e) {
        EXPECT_EQ(e.resource(), "music");
        EXPECT_EQ(e.member(), "music[0].title");
    }
    std::filesystem::remove(assets_ / "music.json");
    EXPECT_THROW(SoundManager::Init(), ResourceError);
    // The new list takes over only once it has been read in full. Both failures, a bad member and
    // a missing file, leave the old three tracks and the running music untouched.
    EXPECT_EQ(SoundManager::musicInfos().size(), 3u);
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundManagerTest, ManagerlessCallsDoNothingButSwitchesStillStore) {
    // No Create here: the static calls must cope with having no manager, and a request made in
    // that state must not start a load.
    SoundManager::PlaySoundFX(SoundFX::ButtonTap);
    SoundManager::PlayMusic();
    SoundManager::PlayNextMusic();
    SoundManager::StopMusic(true);
    SoundManager::PauseSoundFX("tap");
    SoundManager::FadeOutSoundFX("tap", 1);
    EXPECT_EQ(Resources::PendingCount(), 0u);
    SoundManager::SetSoundEnabled(false);
    EXPECT_EQ(prefs_->GetString("Sound"), "Off");
}

TEST(SoundMusicList, ReadsTracksInOrderAndNamesTheMemberAtFault) {
    auto list = MusicInfo::ReadList(
        R"({"music":[{"name":"a","title":{"key":"k","en":"A",},},{"name":"b","title":{}},],})", "music");
    // The text has trailing commas and an empty title object, and both are accepted: a title must
    // be present as an object but may lack every language.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].num, 1);
    EXPECT_EQ(list[1].num, 2);
    EXPECT_EQ(list[1].name, "b");
    EXPECT_EQ(list[0].title.key, "k");
    EXPECT_EQ(list[0].title.GetValue("en"), "A");

    struct Case {
        const char* text;
        const char* member;
    };
    // An empty member stands for a fault of the whole document, such as cut-off JSON or a root
    // that is not an object. An empty name is refused like a missing one.
    for (const Case& c :
         {Case{"{\"music\":", ""}, Case{"[]", ""}, Case{R"({"tracks":[]})", "music"},
          Case{R"({"music":{}})", "music"}, Case{R"({"music":[1]})", "music[0]"},
          Case{R"({"music":[{"title":{"en":"A"}}]})", "music[0].name"},
          Case{R"({"music":[{"name":"","title":{"en":"A"}}]})", "music[0].name"},
          Case{R"({"music":[{"name":"a","title":{"en":"A"}},{"name":"b","title":"B"}]})", "music[1].title"}}) {
        try {
            MusicInfo::ReadList(c.text, "music");
            // Does not end the test, unlike FAIL, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.member(), c.member) << c.text;
            EXPECT_EQ(e.resource(), "music");
        }
    }
}

// As the game starts: the audio backend opens with the first clip, after the start-up asked for
// the music and an effect. Both play once it has.
TEST_F(SoundManagerTest, SoundsAskedForBeforeTheBackendOpensStillPlay) {
    // SetUp has already opened the silent backend; this call puts the system back to waiting, as
    // the check for Backend::None confirms.
    AudioSystem::InitOnDemand(true);
    Create();
    SoundManager::Init();
    SoundManager::PlaySoundFX("tap");
    EXPECT_EQ(AudioSystem::backend(), AudioSystem::Backend::None);
    AudioSystem::PreloadMixer();  // as after the first frame
    Frames(3);
    EXPECT_EQ(AudioSystem::backend(), AudioSystem::Backend::Silent);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clipName(), "one");
    EXPECT_EQ(PoolPlaying(), std::vector<std::string>{"tap"});
    // Asking early is no error: the requests wait for the backend without a word in the log.
    EXPECT_EQ(errors_, std::vector<std::string>{});
}

// The packed resources: the playlist reads and every track and effect the game names decodes.
TEST(SoundPackedAssets, EveryTrackAndEffectLoads) {
    // Uses no fixture, because the real asset folder takes the place of the temporary one. The
    // audio system is therefore opened and shut down by the test itself.
    test::ScopedAssetsRoot root(std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets");
    AudioSystem::Init(true);
    std::optional<std::string> text = Resources::LoadText(SoundManager::kMusicResource);
    ASSERT_TRUE(text);
    const std::vector<MusicInfo> tracks = MusicInfo::ReadList(*text, SoundManager::kMusicResource);
    EXPECT_FALSE(tracks.empty());
    for (const MusicInfo& track : tracks) {
        EXPECT_FALSE(track.title.GetValue("en").empty()) << track.name;
        auto clip = Resources::LoadAudio(SoundManager::kMusicFolder + track.name, true);
        ASSERT_TRUE(clip) << track.name;
        EXPECT_GT(clip->duration(), 10.f) << track.name;
    }
    // This list is kept by hand. A new effect constant has to be added here too, or its file goes
    // unchecked.
    for (const char* name : {SoundFX::ButtonTap, SoundFX::ChainCorrect, SoundFX::ChainWrong,
                             SoundFX::ImageSelect1, SoundFX::ImageSelect2, SoundFX::ImageSelect3,
                             SoundFX::ImageSelect4, SoundFX::ImageSelect5, SoundFX::ImageSelect6,
                             SoundFX::ImageSelect7, SoundFX::Timer, SoundFX::TimerFinish, SoundFX::Score}) {
        auto clip = Resources::LoadAudio(std::string(SoundManager::kSoundFolder) + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->duration(), 0.f) << name;
    }
    AudioSystem::Shutdown();
}

}  // namespace
}  // namespace qv
