// The music playlist with its fades and automatic advance, the effect cache and source pool, and
// the stored switches.
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/app/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/core/ResourceError.h"

namespace qv {
namespace {

// Plays the music playlist and the sound effects for whichever SoundManager is the current
// instance. The static calls check shared state, such as switches, playlist and track index, then
// hand over to the instance, which owns the sources, clips and tweens. Music uses one source: a
// track is loaded by a routine, faded by one volume tween and followed by the next from
// FixedUpdate. Effects are loaded once into a cache by name and played on a growing pool of
// sources. Init needs an instance to start the music.
constexpr const char* kTag = "sound";

}  // namespace

// The music source exists from construction on, so the other methods use it without a null check.
SoundManager::SoundManager() : musicAudioSource_(std::make_unique<AudioSource>()) {}

SoundManager::~SoundManager() {
    // Cleared only if it still points here, because a newer manager may already have taken over.
    if (state().instance == this) state().instance = nullptr;
}

SoundManager* SoundManager::Create(Node* host) {
    World& world = World::Current();
    // Without a host the manager gets a root of its own that outlives scene changes; a given host
    // keeps whatever lifetime it has.
    if (!host) {
        host = world.CreateRoot("SoundManager");
        world.DontDestroyOnLoad(host);
    }
    return host->AddComponent<SoundManager>();
}

// ---- lifecycle

void SoundManager::Awake() {
    if (state().instance && state().instance != this)
        Log::Warning(kTag, "a second SoundManager on {} takes over from the first", node()->path());
    state().instance = this;
    state()._musicEnabled = ReadSwitch(MUSIC_VAR_NAME);
    state()._soundEnabled = ReadSwitch(SOUND_VAR_NAME);
}

void SoundManager::OnDestroy() {
    // The tweens call back into this object and its sources, so they must end before either goes
    // away.
    volumeTween_.Kill();
    for (auto& [source, fade] : effectFades_) fade.Kill();
    effectFades_.clear();
    if (state().instance == this) state().instance = nullptr;
}

// The automatic advance: a track that ended (or could not be loaded) is followed by the next one.
// Fixed steps do not run while the time scale is 0, so the advance waits for time to run again.
void SoundManager::FixedUpdate() {
    // `loading_` also stays set after a cancelled load, which holds the advance back until the
    // next PlayMusic starts a new load.
    if (!state()._musicEnabled || loading_ || musicAudioSource_->isPlaying()) return;
    // Failures are counted in a row: with 6 tracks, the sixth failed load ends the advance instead
    // of looping through missing files for ever.
    if (state().musicInfos.empty() || failedTrackLoads_ >= state().musicInfos.size()) return;
    PlayNextMusic();
}

void SoundManager::Init() {
    std::optional<std::string> text = Resources::LoadText(kMusicResource);
    // A missing playlist is fatal, whereas an empty one only gives a warning and leaves the game
    // without music.
    if (!text) throw ResourceError(kMusicResource, "", "missing or unreadable");
    state().musicInfos = MusicInfo::ReadList(*text, kMusicResource);
    if (state().musicInfos.empty()) Log::Warning(kTag, "the playlist \"{}\" has no tracks", kMusicResource);
    // The index is kept across calls to Init, so it may lie past the end of a shorter list.
    if (state()._currentMusicIndex >= static_cast<int>(state().musicInfos.size()))
        state()._currentMusicIndex = 0;
    if (!state().instance) {
        Log::Error(kTag, "Init before a SoundManager exists: no music");
        return;
    }
    // Reset before playing, so failures counted against an earlier playlist do not block the
    // advance in this one.
    state().instance->failedTrackLoads_ = 0;
    PlayMusic();
}

// ---- switches

bool SoundManager::ReadSwitch(const char* key) {
    // A key that was never stored reads as on, so music and effects are enabled on a first run.
    const Preferences& prefs = Preferences::Instance();
    // Anything stored other than "On" (an integer, "off", "ON") reads as off.
    return !prefs.HasKey(key) || prefs.GetString(key) == "On";
}

void SoundManager::StoreSwitch(const char* key, bool value) {
    Preferences::Instance().SetString(key, value ? "On" : "Off");
}

void SoundManager::SetMusicEnabled(bool value) {
    if (value == state()._musicEnabled) return;
    // The flag must change before PlayMusic, because DoPlayMusic only selects the track while it
    // is off. Switching off passes false, which keeps the clip so that the track can resume where
    // it paused.
    state()._musicEnabled = value;
    if (value)
        PlayMusic();
    else
        StopMusic(false);
    StoreSwitch(MUSIC_VAR_NAME, value);
    state().onMusicEnabledChange.Raise();
}

void SoundManager::SetSoundEnabled(bool value) {
    // Only later requests are affected: nothing here stops effects that are already sounding.
    if (value == state()._soundEnabled) return;
    state()._soundEnabled = value;
    StoreSwitch(SOUND_VAR_NAME, value);
    state().onSoundEnabledChange.Raise();
}

// ---- music

const MusicInfo& SoundManager::currentMusicInfo() {
    // The result is a reference, so an index outside the playlist needs an object that lives on;
    // its name is empty.
    static const MusicInfo none;
    if (state()._currentMusicIndex < 0 ||
        state()._currentMusicIndex >= static_cast<int>(state().musicInfos.size()))
        return none;
    return state().musicInfos[state()._currentMusicIndex];
}

void SoundManager::PlayMusic() {
    PlayMusic(state()._currentMusicIndex);
}

void SoundManager::PlayMusic(int index) {
    if (!state().instance || state().musicInfos.empty()) return;  // an empty playlist was reported by Init
    if (index < 0 || index >= static_cast<int>(state().musicInfos.size())) {
        Log::Error(kTag, "PlayMusic({}) outside the playlist of {} tracks", index, state().musicInfos.size());
        return;
    }
    state().instance->DoPlayMusic(index);
}

void SoundManager::PlayNextMusic() {
    if (state().musicInfos.empty()) return;
    int index = state()._currentMusicIndex + 1;
    // Wraps after the last track: with 6 tracks, 5 + 1 = 6 becomes 0. With a single track the
    // index stays 0, so its loaded clip is simply played again.
    if (index >= static_cast<int>(state().musicInfos.size())) index = 0;
    PlayMusic(index);
}

void SoundManager::PlayPrevMusic() {
    if (state().musicInfos.empty()) return;
    int index = state()._currentMusicIndex - 1;
    // From the first track, or from an index out of range, it goes to the last one: with 6 tracks,
    // 0 leads to 5.
    if (state()._currentMusicIndex <= 0 ||
        state()._currentMusicIndex > static_cast<int>(state().musicInfos.size()))
        index = static_cast<int>(state().musicInfos.size()) - 1;
    PlayMusic(index);
}

void SoundManager::StopMusic(bool clear) {
    if (state().instance) state().instance->DoStopMusic(clear);
}

void SoundManager::DoPlayMusic(int index) {
    // Unloading comes before the index changes and leaves `musicClip_` null, which is what makes
    // the code below load the new track. The same index keeps its clip.
    if (index != state()._currentMusicIndex && musicClip_) UnloadMusic();
    state()._currentMusicIndex = index;
    state().onMusicChange.Raise();
    // With music off, the choice is still stored and announced; the track is loaded once the
    // switch goes on.
    if (!state()._musicEnabled) return;

    CancelMusicLoad();
    // A fade-out still running would pause or unload the clip when it ends, so it is killed before
    // playback goes on.
    volumeTween_.Kill();
    if (!musicClip_) {
        // A freshly loaded track starts at full volume; only a clip that was already loaded is
        // faded in below.
        musicLoad_ = StartRoutine(MusicLoadingRoutine());
        return;
    }
    // A paused clip resumes where it stopped; one that played to its end (a playlist of one
    // track coming round again) starts over.
    if (musicAudioSource_->isPaused())
        musicAudioSource_->UnPause();
    else if (!musicAudioSource_->isPlaying())
        musicAudioSource_->Play();
    FadeMusicTo(1, nullptr);
}

void SoundManager::DoStopMusic(bool clear) {
    CancelMusicLoad();
    // Kept in a member because the fade's end, not this call, decides between pausing and
    // unloading.
    clearAfterFade_ = clear;
    volumeTween_.Kill();
    FadeMusicTo(0, [this] {
        if (!clearAfterFade_)
            musicAudioSource_->Pause();  // the clip stays loaded and resumes where it stopped
        else
            UnloadMusic();
    });
}

void SoundManager::FadeMusicTo(float target, std::function<void()> onEnd) {
    // The fade starts from the current volume, so music turned on again while fading out at 0.4
    // rises from 0.4 without a jump. Real time lets it run while the game is paused.
    volumeTween_ = Tween::To([this] { return volume_; },
                             [this](float v) {
                                 volume_ = v;
                                 musicAudioSource_->SetVolume(v);
                             },
                             target, kMusicFadeDuration, Ease::Linear)
                       .SetTarget(this)
                       .RealTime()
                       .OnComplete([this, onEnd = std::move(onEnd)] {
                           // The finished tween is let go before the callback runs, so the
                           // callback may start a new fade without having it overwritten here.
                           volumeTween_ = Tween();
                           if (onEnd) onEnd();
                       });
}

// Leaves `loading_` as it was: the next PlayMusic without a clip starts the load again.
void SoundManager::CancelMusicLoad() {
    // An id of 0 means that no load is running.
    if (musicLoad_) StopRoutine(musicLoad_);
    musicLoad_ = 0;
}

void SoundManager::UnloadMusic() {
    // The source is stopped and detached before the manager drops its own hold on the clip.
    musicAudioSource_->Stop();
    musicAudioSource_->SetClip(nullptr);
    musicClip_ = nullptr;
}

Routine SoundManager::MusicLoadingRoutine() {
    // Holds back FixedUpdate, which would otherwise see a silent source and skip to the next track
    // during the load.
    loading_ = true;
    auto request = Resources::LoadAudioAsync(kMusicFolder + currentMusicInfo().name, true);
    while (!request->isDone()) co_await NextFrame();
    musicClip_ = request->clip();
    musicAudioSource_->SetClip(musicClip_);
    // The fades start from `volume_`, so it follows the source back to full level.
    volume_ = 1;
    musicAudioSource_->SetVolume(1);
    if (musicClip_) {
        failedTrackLoads_ = 0;
        musicAudioSource_->Play();
    } else {
        // A missing track: the source stays silent and the automatic advance moves on.
        ++failedTrackLoads_;
        // Testing for equality logs the message once, when the count reaches the playlist size,
        // and not again for later failed attempts.
        if (failedTrackLoads_ == state().musicInfos.size())
            Log::Error(kTag, "no track of the playlist could be loaded; the music rests");
    }
    // Cleared after success and failure alike; after a failure this is what lets FixedUpdate try
    // the next track.
    loading_ = false;
    musicLoad_ = 0;
}

// ---- effects

void SoundManager::PlaySoundFX(const std::string& name) {
    // The sink receives the name before the switch, instance and name checks, so it also sees
    // requests that would not be played.
    if (state().effectsSink) {
        state().effectsSink(name);
        return;
    }
    if (!state()._soundEnabled || !state().instance) return;
    if (name.empty() || name == SoundFX::None) return;
    state().instance->DoPlaySoundFX(SoundFXParms{name, 0, true});
}

void SoundManager::DoPlaySoundFX(const SoundFXParms& parms) {
    // Presence in the cache is enough, even with a null clip: the deferred routine then finds
    // nothing to play and no second load is started.
    if (sounds_.contains(parms.name))
        StartRoutine(DeferredPlayRoutine(parms));
    else
        StartRoutine(SoundLoadingRoutine(parms));
}

// The parameters are taken by value because the routine outlives the temporary that PlaySoundFX
// passes down by reference.
Routine SoundManager::SoundLoadingRoutine(SoundFXParms parms) {
    auto request = Resources::LoadAudioAsync(kSoundFolder + parms.name, false);
    while (!request->isDone()) co_await NextFrame();
    // Another request for the same name may have finished first; its clip stays. A name without
    // a resource is cached as null, so it is looked for only once.
    sounds_.try_emplace(parms.name, request->clip());
    // The switch is read again because it may have changed during the load. With `play` false the
    // routine only fills the cache.
    if (parms.play && state()._soundEnabled) co_await DeferredPlayRoutine(std::move(parms));
}

Routine SoundManager::DeferredPlayRoutine(SoundFXParms parms) {
    // The due time is fixed before the frame wait, so that frame counts towards the delay: with
    // 0.5 s and a frame of 0.02 s, 0.48 s remain. The tiny margin avoids another wait over a
    // rounding remainder.
    const double due = Time::time() + parms.delay;
    co_await NextFrame();
    if (Time::time() + 1e-9 < due) co_await Seconds(static_cast<float>(due - Time::time()));
    auto it = sounds_.find(parms.name);
    if (it == sounds_.end() || !it->second) co_return;  // no clip: nothing to play
    AudioSource* source = TakeFreeSource();
    source->SetClip(it->second);
    source->Play();
}

AudioSource* SoundManager::TakeFreeSource() {
    AudioSource* chosen = nullptr;
    for (auto& source : soundAudioSources_) {
        const bool paused = std::ranges::find(pausedAudioSources_, source.get()) != pausedAudioSources_.end();
        // A paused source is silent but still holds an effect to be resumed, so it does not count
        // as free.
        if (!source->clip() || (!source->isPlaying() && !paused)) {
            chosen = source.get();
            break;
        }
    }
    // The pool stores pointers, so a source keeps its address as the vector grows; the paused list
    // and the fade map depend on that.
    if (!chosen) chosen = soundAudioSources_.emplace_back(std::make_unique<AudioSource>()).get();
    KillEffectFade(chosen);  // a fade of the effect it played before must not touch the next one
    chosen->SetLoop(false);
    // An earlier fade-out may have left the volume at 0.
    chosen->SetVolume(1);
    return chosen;
}

AudioSource* SoundManager::FindPlayingSource(const std::string& clipName) const {
    for (auto& source : soundAudioSources_) {
        // Of several sources playing the same effect, the first in the pool is returned, so stop,
        // fade and pause act on one of them per call.
        if (!source->isPlaying() || source->clipName() != clipName) continue;
        if (std::ranges::find(pausedAudioSources_, source.get()) != pausedAudioSources_.end()) continue;
        return source.get();
    }
    return nullptr;
}

AudioSource* SoundManager::FindPausedSource(const std::string& clipName) const {
    // The list is in order of pausing, so the effect paused longest ago is found first.
    for (AudioSource* source : pausedAudioSources_)
        if (source->clipName() == clipName) return source;
    return nullptr;
}

void SoundManager::ForgetPaused(AudioSource* source) {
    std::erase(pausedAudioSources_, source);
}

void SoundManager::KillEffectFade(AudioSource* source) {
    auto it = effectFades_.find(source);
    if (it == effectFades_.end()) return;
    // Killed before it is erased, so the tween does not go on changing a source that the map no
    // longer tracks.
    it->second.Kill();
    effectFades_.erase(it);
}

void SoundManager::StopSoundFX(const std::string& clipName) {
    SoundManager* self = state().instance;
    if (!self) return;
    // One call can end two sources of the same name, one paused and one playing.
    if (AudioSource* paused = self->FindPausedSource(clipName)) {
        self->ForgetPaused(paused);
        paused->Stop();  // silent either way; stopping frees its mixer channel
    }
    if (AudioSource* playing = self->FindPlayingSource(clipName)) playing->Stop();
}

void SoundManager::FadeOutSoundFX(const std::string& clipName, float duration) {
    SoundManager* self = state().instance;
    if (!self) return;
    if (AudioSource* paused = self->FindPausedSource(clipName)) {
        // Once off the list, the source may be reused by the pool, so it has to be stopped here as
        // well.
        self->ForgetPaused(paused);
        paused->Stop();
    }
    AudioSource* playing = self->FindPlayingSource(clipName);
    if (!playing) return;
    // A second fade on the same source replaces the first and starts from the volume reached so
    // far.
    self->KillEffectFade(playing);
    self->effectFades_[playing] = Tween::To([playing] { return playing->volume(); },
                                            [playing](float v) { playing->SetVolume(v); }, 0.0f, duration)
                                      .SetTarget(self)
                                      .OnComplete([self, playing] {
                                          // The source returns to the pool by being stopped, and
                                          // the entry goes with it so the map holds unfinished
                                          // fades only.
                                          playing->Stop();
                                          self->effectFades_.erase(playing);
                                      });
}

void SoundManager::PauseSoundFX(const std::string& clipName) {
    SoundManager* self = state().instance;
    if (!self) return;
    AudioSource* playing = self->FindPlayingSource(clipName);  // never one already paused
    if (!playing) return;
    // The list, not the source's own state, is what keeps the pool from reusing it and lets
    // UnpauseSoundFX find it.
    self->pausedAudioSources_.push_back(playing);
    playing->Pause();
}

void SoundManager::UnpauseSoundFX(const std::string& clipName) {
    SoundManager* self = state().instance;
    if (!self) return;
    if (AudioSource* paused = self->FindPausedSource(clipName)) {
        paused->UnPause();
        self->ForgetPaused(paused);
    }
}

// ---- diagnostics and tests

void SoundManager::Dump(DumpFields& out) const {
    out.Add("musicEnabled", state()._musicEnabled);
    out.Add("soundEnabled", state()._soundEnabled);
    out.Add("currentMusicIndex", state()._currentMusicIndex);
    // Empty when the index matches no track, such as before Init.
    out.Add("currentMusic", currentMusicInfo().name);
    out.Add("musicPlaying", musicAudioSource_->isPlaying());
    out.Add("loading", loading_);
    out.Add("volume", volume_);
    out.Add("soundAudioSources", static_cast<int>(soundAudioSources_.size()));
    out.Add("sounds", static_cast<int>(sounds_.size()));
}

}  // namespace qv
