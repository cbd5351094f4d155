// Background music from a playlist and short effects by name, with the two stored switches.
//
// One manager lives for the whole run on a persistent node (Create). Music tracks load one at a
// time on demand, fade in and out on real time and advance by themselves when a track ends.
// Effects load from "Sound/" + name the first time they are asked for, stay cached by name, and
// play on a pool of sources that grows only when effects overlap.
//
// Every operation is static and acts on the one manager; without a manager it does nothing
// (the switches still read, store and announce).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/core/GameState.h"
#include "game/sound/MusicInfo.h"
#include "game/sound/SoundFX.h"
#include "game/sound/SoundFXParms.h"

namespace qv {

class AudioClip;
class AudioSource;

class SoundManager : public Component {
    QV_COMPONENT(SoundManager)

public:
    static constexpr const char* MUSIC_VAR_NAME = "Music";
    static constexpr const char* SOUND_VAR_NAME = "Sound";
    static constexpr const char* kMusicResource = "music";
    static constexpr const char* kMusicFolder = "Music/";
    static constexpr const char* kSoundFolder = "Sound/";
    static constexpr float kMusicFadeDuration = 0.3f;

    SoundManager();
    ~SoundManager() override;

    // Adds the manager to `host`, which the caller keeps alive for the run; without a host it gets
    // a persistent root of its own named "SoundManager".
    static SoundManager* Create(Node* host = nullptr);
    static SoundManager* instance() { return state().instance; }

    // Reads the playlist from the resource "music" and starts the current track. Throws
    // ResourceError when the resource is missing or malformed; the playlist then stays as it was.
    static void Init();

    // Plays the effect once. Nothing happens while effects are off, or for SoundFX::None. This is
    // the one way every part of the game plays an effect.
    static void PlaySoundFX(const std::string& name);
    // Where effects go instead of the speakers while set: every name asked for, whatever the
    // switch (tests record what the player would hear). Unset by default.
    static void SetEffectsSink(std::function<void(const std::string&)> sink) {
        state().effectsSink = std::move(sink);
    }

    // What the manager remembers for the run; the game state holds it (a test restarts it):
    // the live manager, the two switches, the playlist and its position, the subscribers.
    struct State {
        SoundManager* instance = nullptr;
        bool _musicEnabled = true;
        bool _soundEnabled = true;
        int _currentMusicIndex = 0;
        std::vector<MusicInfo> musicInfos;
        Event<> onMusicChange;
        Event<> onMusicEnabledChange;
        Event<> onSoundEnabledChange;
        std::function<void(const std::string&)> effectsSink;
    };

    static bool musicEnabled() { return state()._musicEnabled; }
    static void SetMusicEnabled(bool value);
    static bool soundEnabled() { return state()._soundEnabled; }
    static void SetSoundEnabled(bool value);

    static void PlayMusic();
    static void PlayMusic(int index);
    static void PlayNextMusic();
    static void PlayPrevMusic();
    // Fades the music out; then pauses it, or with `clear` stops it and unloads the clip.
    static void StopMusic(bool clear);

    static void StopSoundFX(const std::string& clipName);
    static void FadeOutSoundFX(const std::string& clipName, float duration);
    static void PauseSoundFX(const std::string& clipName);
    static void UnpauseSoundFX(const std::string& clipName);

    static int currentMusicIndex() { return state()._currentMusicIndex; }
    // The current track; an empty MusicInfo when the playlist is empty.
    static const MusicInfo& currentMusicInfo();

    // Raised by every PlayMusic, after the current index is set and before the track starts.
    static Event<>& OnMusicChange() { return state().onMusicChange; }
    // Raised after a switch changed and was stored.
    static Event<>& OnMusicEnabledChange() { return state().onMusicEnabledChange; }
    static Event<>& OnSoundEnabledChange() { return state().onSoundEnabledChange; }

    // The playlist read by Init.
    static std::vector<MusicInfo>& musicInfos() { return state().musicInfos; }

    // ---- state, for the dump and tests
    const AudioSource& musicAudioSource() const { return *musicAudioSource_; }
    const std::shared_ptr<AudioClip>& musicClip() const { return musicClip_; }
    bool loading() const { return loading_; }
    float volume() const { return volume_; }
    bool isFading() const { return volumeTween_.IsActive(); }
    const std::vector<std::unique_ptr<AudioSource>>& soundAudioSources() const { return soundAudioSources_; }
    const std::vector<AudioSource*>& pausedAudioSources() const { return pausedAudioSources_; }
    // Effects loaded so far; a name without a resource maps to null.
    const std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& sounds() const { return sounds_; }

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static State& state() { return GameState::Current().Get<State>(); }

    void DoPlayMusic(int index);
    void DoStopMusic(bool clear);
    void DoPlaySoundFX(const SoundFXParms& parms);
    void CancelMusicLoad();
    void UnloadMusic();
    // Animates `volume_` to `target` over the fade duration on real time, copying it to the source.
    void FadeMusicTo(float target, std::function<void()> onEnd);

    Routine MusicLoadingRoutine();
    Routine SoundLoadingRoutine(SoundFXParms parms);
    Routine DeferredPlayRoutine(SoundFXParms parms);

    AudioSource* TakeFreeSource();
    AudioSource* FindPlayingSource(const std::string& clipName) const;
    AudioSource* FindPausedSource(const std::string& clipName) const;
    void ForgetPaused(AudioSource* source);
    void KillEffectFade(AudioSource* source);

    static bool ReadSwitch(const char* key);
    static void StoreSwitch(const char* key, bool value);


    std::unique_ptr<AudioSource> musicAudioSource_;
    Tween volumeTween_;
    float volume_ = 1;
    bool clearAfterFade_ = false;
    std::shared_ptr<AudioClip> musicClip_;
    bool loading_ = false;
    RoutineId musicLoad_ = 0;
    // Loads that ended without a clip since the last one that gave a clip; once every track of
    // the playlist failed in a row the automatic advance rests instead of cycling through them.
    size_t failedTrackLoads_ = 0;

    std::vector<std::unique_ptr<AudioSource>> soundAudioSources_;
    std::vector<AudioSource*> pausedAudioSources_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> sounds_;
    std::map<AudioSource*, Tween> effectFades_;
};

}  // namespace qv
