// Playback state of one source, on a mixer channel, on the music stream or on the simulated clock.
#include "engine/audio/AudioSource.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace qv {
namespace {

// Runs one clip at a time through a small state machine. Play chooses the music stream or a pooled
// channel, then the mixer or the simulated clock; output_ records the first choice and simulated_
// the second, and the other methods branch on both. Tick and Stop lead to EndPlayback, which hands
// the channel or stream back to AudioSystem. Position is summed from Tick on the simulated clock,
// and otherwise read from the decoder or the performance counter.
constexpr const char* kTag = "audio";

int ToMixerVolume(float level) {
    return std::clamp(static_cast<int>(std::lround(level * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// SDL_mixer records a channel's pause as the SDL_GetTicks() value and reads "paused" as that value
// being non-zero, so a pause taken while the tick counter still reads 0 (its first millisecond, or
// the moment it wraps) would be lost. Waiting out that millisecond keeps the pause recorded.
void PauseChannel(int channel) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(channel);
}

// clipName returns a reference, so the empty name has to outlive the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

AudioSource::AudioSource() {
    AudioSystem::RegisterSource(this);
}

AudioSource::AudioSource(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {
    AudioSystem::RegisterSource(this);
}

// Stop runs first, while clip_ and the channel are still held, so the mixer is halted before the
// clip reference goes.
AudioSource::~AudioSource() {
    Stop();
    AudioSystem::UnregisterSource(this);
}

// The old clip may be freed by the assignment and mixerFinished compares against its chunk, so
// playback has to end before clip_ changes.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

const std::string& AudioSource::clipName() const {
    return clip_ ? clip_->name() : EmptyName();
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would let NaN through, so it is turned into silence first.
    volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    ApplyVolume();
}

void AudioSource::ApplyVolume() const {
    if (simulated_) return;
    if (output_ == Output::Effect && channel_ >= 0) {
        // The levels multiply: 0.5 here under a master of 0.5 gives a quarter of MIX_MAX_VOLUME.
        Mix_Volume(channel_, ToMixerVolume(volume_ * AudioSystem::effectsVolume()));
    } else if (output_ == Output::Music && AudioSystem::musicOwner() == this) {
        Mix_VolumeMusic(ToMixerVolume(volume_ * AudioSystem::musicVolume()));
    }
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning(kTag, "Play on a source without a clip");
        return;
    }
    Stop();
    playingLoop_ = loop_;
    paused_ = false;
    position_ = 0;
    const bool device = AudioSystem::backend() == AudioSystem::Backend::Device;
    if (clip_->streamed()) {
        // Stops the previous owner before this source starts, so two sources never count as
        // playing music together.
        AudioSystem::ClaimMusic(this);
        output_ = Output::Music;
        simulated_ = !(device && clip_->music());
        if (!simulated_) {
            // Needs output_ and simulated_ already set, and comes before the start so the sound
            // does not begin at the level left by an earlier one.
            ApplyVolume();
            if (Mix_PlayMusic(clip_->music(), playingLoop_ ? -1 : 0) != 0) {
                Log::Error(kTag, "cannot play music '{}': {}", clip_->name(), Mix_GetError());
                // After a mixer failure the source still holds its output and runs for the clip's
                // duration, so code waiting for the end is not stuck.
                simulated_ = true;
            }
        }
    } else {
        channel_ = AudioSystem::AcquireChannel(this);
        output_ = Output::Effect;
        simulated_ = !(device && clip_->chunk());
        if (!simulated_) {
            ApplyVolume();
            if (Mix_PlayChannel(channel_, clip_->chunk(), playingLoop_ ? -1 : 0) < 0) {
                Log::Error(kTag, "cannot play '{}' on channel {}: {}", clip_->name(), channel_,
                           Mix_GetError());
                simulated_ = true;
            }
        }
    }
    resumedAt_ = SDL_GetPerformanceCounter();
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    if (!simulated_) {
        if (output_ == Output::Effect) PauseChannel(channel_);
        // Read while paused_ is still false; once it is set, wallSecondsPlayed returns the old
        // position_ without the time since resumedAt_.
        position_ = wallSecondsPlayed();
        if (output_ == Output::Music) {
            const double decoded = Mix_GetMusicPosition(clip_->music());
            if (decoded >= 0) position_ = decoded;
            Mix_PauseMusic();
        }
    }
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!started() || !paused_) return;
    if (!simulated_) {
        if (output_ == Output::Effect) Mix_Resume(channel_);
        if (output_ == Output::Music) Mix_ResumeMusic();
    }
    // Restarting the count here leaves the pause out: 3 s played, 10 s paused and 2 s more make 5
    // s.
    resumedAt_ = SDL_GetPerformanceCounter();
    paused_ = false;
}

void AudioSource::Stop() {
    if (!started()) return;
    // Once the mixer has finished, the channel or stream may carry another sound, which a halt
    // would cut off.
    if (!simulated_ && !mixerFinished()) {
        if (output_ == Output::Effect) Mix_HaltChannel(channel_);
        if (output_ == Output::Music) Mix_HaltMusic();
    }
    EndPlayback();
}

void AudioSource::EndPlayback() {
    // Both releases need output_ and channel_, so they come before the reset. Clip, volume and
    // loop setting are kept for the next Play.
    if (output_ == Output::Effect) AudioSystem::ReleaseChannel(channel_, this);
    if (output_ == Output::Music) AudioSystem::ReleaseMusic(this);
    output_ = Output::None;
    channel_ = -1;
    paused_ = false;
    simulated_ = false;
    position_ = 0;
}

bool AudioSource::mixerFinished() const {
    if (!started() || simulated_) return false;
    // Some decoders report a paused stream as not playing; a paused stream cannot have ended.
    if (output_ == Output::Music)
        return AudioSystem::musicOwner() != this || (!paused_ && !Mix_PlayingMusic());
    // The channel is ours while we hold it; a different chunk there means it was reused.
    return Mix_Playing(channel_) == 0 || Mix_GetChunk(channel_) != clip_->chunk();
}

bool AudioSource::isPlaying() const {
    return started() && !paused_ && !mixerFinished();
}

bool AudioSource::isPaused() const {
    return started() && paused_ && !mixerFinished();
}

void AudioSource::Tick(float dt) {
    if (!started()) return;
    if (!simulated_) {
        // Gives the channel or stream back once the mixer is done; until then the queries rely on
        // mixerFinished.
        if (mixerFinished()) EndPlayback();
        return;
    }
    if (paused_) return;
    position_ += dt;
    const double duration = clip_->duration();
    if (position_ < duration) return;
    if (!playingLoop_) {
        EndPlayback();
    } else {
        // Keeps the overshoot so loops do not drift: 2.2 s into a 2 s clip becomes 0.2. A zero
        // duration is kept away from fmod, which would give NaN.
        position_ = duration > 0 ? std::fmod(position_, duration) : 0;
    }
}

double AudioSource::wallSecondsPlayed() const {
    if (paused_) return position_;
    const uint64_t now = SDL_GetPerformanceCounter();
    return position_ +
           static_cast<double>(now - resumedAt_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

float AudioSource::time() const {
    if (!started() || mixerFinished()) return 0;
    if (simulated_) return static_cast<float>(position_);
    // Paused music skips the decoder and uses the position that Pause stored.
    if (output_ == Output::Music && !paused_) {
        const double position = Mix_GetMusicPosition(clip_->music());
        if (position >= 0) return static_cast<float>(position);
    }
    double seconds = wallSecondsPlayed();
    const double duration = clip_->duration();
    // The wall clock runs past the clip's end: 7.5 s on a 3 s clip reads 1.5 when looping and 3
    // otherwise.
    if (duration > 0) seconds = playingLoop_ ? std::fmod(seconds, duration) : std::min(seconds, duration);
    return static_cast<float>(seconds);
}

}  // namespace qv
