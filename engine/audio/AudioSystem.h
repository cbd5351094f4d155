// The process-wide audio layer: opens the mixer or the silent backend, loads clips, runs sources.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qv {

class AudioClip;
class AudioSource;

// Everything runs on the main thread. Usage:
//   AudioSystem::Init(headless);               // once at start-up, after SDL_Init
//   AudioSystem::Update(Time::unscaledDeltaTime()); // once a frame
//   AudioSystem::Shutdown();                   // before SDL_Quit
// or, so that the start-up does not wait for the mixer, InitOnDemand(headless) in place of Init
// and PreloadMixer() once the first frame is out: the backend then opens when the first clip loads.
//
// SDL_mixer is opened at run time (SdlMixerOnDemand); without it the silent backend takes
// durations from the file headers.
//
// The silent backend is used when asked for, when SDL_AUDIODRIVER is "dummy" or "disk", or when
// the device cannot be opened. It makes no sound but keeps everything else: clips have their real
// durations and a playing source ends after its clip's duration of real time passed to Update.
// With the silent backend the mixer may still be opened on SDL's dummy driver, only to decode
// files for their durations; nothing is ever played on it, and its thread is kept asleep.
class AudioSystem {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kOutputChannels = 2;
    // Effect channels opened at start; the pool doubles when every channel is busy.
    static constexpr int kInitialChannels = 16;
    // Overlapping effects at full level clip, so effects default to about -6 dB.
    static constexpr float kDefaultEffectsVolume = 0.5f;

    enum class Backend { None, Device, Silent };

    // Opens the default device at 44.1 kHz stereo, or the silent backend (see above). Returns
    // true when sound is audible. Never fails otherwise: problems are logged as warnings.
    // Calling it again shuts the current backend down first.
    static bool Init(bool silent);
    // Opens the mixer on the named SDL audio driver even when it is "dummy", so the mixer path
    // can run without sound hardware (tests). Falls back to the silent backend when it cannot.
    static bool InitWithDriver(const std::string& driver);
    // Chooses the backend as Init(silent) would, but opens it only when a clip is first loaded (or
    // at Start): until then no sound can play, since no clip is audible, and backend() is None.
    // A clip loaded before the mixer library is open waits for it.
    static void InitOnDemand(bool silent);
    // Opens the backend InitOnDemand chose, if it is not open yet; returns true when sound is audible.
    static bool Start();
    // Starts opening the mixer library on a thread of its own, so that the first clip finds it
    // open. Shutdown waits for it.
    static void PreloadMixer();
    // Stops every source, frees the mixer's data of every clip and closes the device. Clips and
    // sources stay valid: clips keep their names and durations, sources are stopped.
    static void Shutdown();

    // Advances silent playback by `unscaledDt` seconds of real time and notices sources whose
    // sound has ended. Call once a frame with the unscaled frame time.
    static void Update(float unscaledDt);

    static Backend backend();
    static bool silent() { return backend() != Backend::Device; }

    // Loads "Sound/click" or "Music/theme" from the assets folder, trying ".ogg" then ".wav".
    // `streamed` is for long music: decoded while playing instead of all at once. Returns nullptr
    // and logs an error naming the path when the file is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> LoadClip(std::string_view resourcePath, bool streamed);

    // Master levels in [0, 1], multiplied with each source's volume; applied at once to sources
    // that are playing.
    static void SetEffectsVolume(float volume);
    static float effectsVolume();
    static void SetMusicVolume(float volume);
    static float musicVolume();

    // Size of the effect channel pool (the mixer's channel count when the device is open).
    static int channelCount();

private:
    friend class AudioClip;
    friend class AudioSource;

    // `decodeOnly`: the mixer only decodes (the silent backend); its device's thread is held asleep.
    static bool OpenMixer(const char* driver, bool decodeOnly, std::string& error);
    static void CloseMixer();
    static void StartSilent(const std::string& reason);
    // True when the mixer is open (on a device, or on the dummy driver for decoding only).
    static bool mixerOpen();
    // Bytes of one decoded sample frame in the mixer's output format; 0 when it is not open.
    static int mixerFrameBytes();
    static int mixerFrequency();

    static void RegisterClip(AudioClip* clip);
    static void UnregisterClip(AudioClip* clip);
    static void RegisterSource(AudioSource* source);
    static void UnregisterSource(AudioSource* source);

    // A free effect channel for `source`, growing the pool when all are busy.
    static int AcquireChannel(AudioSource* source);
    static void ReleaseChannel(int channel, const AudioSource* source);
    // Makes `source` the one music source, stopping the previous one.
    static void ClaimMusic(AudioSource* source);
    static void ReleaseMusic(const AudioSource* source);
    static AudioSource* musicOwner();
};

}  // namespace qv
