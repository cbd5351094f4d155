// Something that plays one clip at a time: effects on a mixer channel, streamed clips as the music.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qv {

class AudioClip;

// Like a Unity AudioSource. A source playing a clip that is not streamed takes a channel of the
// effect pool for as long as it plays; a source playing a streamed clip takes the single music
// stream, which stops whichever source had it before.
//
// When the clip is not audible (silent backend, or the clip was loaded before the device opened)
// the source plays on the simulated clock: it ends, or loops, after the clip's duration of time
// passed to AudioSystem::Update. Both kinds answer isPlaying and time the same way.
//
// Sources register with the AudioSystem, so they are neither copied nor moved; hold them by
// value in their owner or by std::unique_ptr.
class AudioSource {
public:
    AudioSource();
    explicit AudioSource(std::shared_ptr<AudioClip> clip);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // The clip's name, or "" without a clip.
    const std::string& clipName() const;

    // Volume in [0, 1] (clamped), times the master level; applies at once while playing, so a
    // fade can set it every frame.
    void SetVolume(float volume);
    float volume() const { return volume_; }

    // Whether Play loops the clip. A change takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    // Plays the clip from its start (restarting it when already playing). Without a clip it
    // logs a warning and does nothing.
    void Play();
    // Pauses a playing source, keeping its position. isPlaying is false while paused.
    void Pause();
    // Continues a paused source from where it was paused.
    void UnPause();
    void Resume() { UnPause(); }
    // Stops and rewinds to the start.
    void Stop();

    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip (within one pass of a looping clip); 0 when stopped. Exact on the
    // simulated clock; measured on the wall clock (or asked of the decoder, for music) otherwise.
    float time() const;

    // The pool channel this source holds, or -1; for diagnostics and tests.
    int channel() const { return channel_; }

private:
    friend class AudioSystem;
    enum class Output { None, Effect, Music };

    // Advances the simulated clock, and ends playback once the mixer reports it finished.
    void Tick(float dt);
    // True while started and not stopped, even if the mixer already finished (not yet noticed).
    bool started() const { return output_ != Output::None; }
    // True when the mixer finished this source's sound (never for simulated playback).
    bool mixerFinished() const;
    void EndPlayback();
    void ApplyVolume() const;
    double wallSecondsPlayed() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;

    Output output_ = Output::None;
    bool playingLoop_ = false;  // loop as latched by Play
    bool paused_ = false;
    bool simulated_ = false;  // played on the simulated clock rather than by the mixer
    int channel_ = -1;
    double position_ = 0;     // simulated seconds, or wall seconds up to the last pause
    uint64_t resumedAt_ = 0;  // performance counter at the last start or resume
};

}  // namespace qv
