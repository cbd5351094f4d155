// The audio backends over SDL_mixer, the effect channel pool and the music stream's owner.
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerOnDemand.h"
#include "engine/core/Log.h"
#include "engine/os/SharedLibrary.h"
#include "engine/storage/AssetFiles.h"

namespace qv {
namespace {

constexpr const char* kTag = "audio";
constexpr int kMixerChunkSize = 1024;
// The mixer on SDL's dummy driver with its thread running (tests that play through it): the
// thread sleeps a buffer at a time and twice that when it closes, so a short buffer closes soon.
constexpr int kDummyChunkSize = 128;
// The mixer opened only to decode: its thread is held on the device's lock while the mixer is
// open (HoldDevice), and a buffer shorter than a millisecond makes the few turns it takes while
// the device closes, and its drain, sleep for no time at all.
constexpr int kDecodeOnlyChunkSize = 32;
// SDL numbers open audio devices from 1 and keeps a few of them; a number not open reads as stopped.
constexpr SDL_AudioDeviceID kMaxAudioDeviceId = 32;

struct AudioState {
    AudioSystem::Backend backend = AudioSystem::Backend::None;
    std::optional<bool> onDemand;  // InitOnDemand's choice (silent or not) until Start opens it
    bool mixerOpen = false;
    bool ownsAudioSubsystem = false;
    int mixerFrequency = 0;
    int mixerFrameBytes = 0;
    SDL_AudioDeviceID heldDevice = 0;  // the decode-only device whose lock this thread holds
    float effectsVolume = AudioSystem::kDefaultEffectsVolume;
    float musicVolume = 1;
    std::vector<AudioClip*> clips;      // clips holding mixer data
    std::vector<AudioSource*> sources;  // every live source
    std::vector<AudioSource*> channels = std::vector<AudioSource*>(AudioSystem::kInitialChannels, nullptr);
    AudioSource* musicOwner = nullptr;
};

AudioState& State() {
    static AudioState state;
    return state;
}

float Clamp01(float v) {
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

std::vector<SDL_AudioDeviceID> OpenAudioDevices() {
    std::vector<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= kMaxAudioDeviceId; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ids.push_back(id);
    SDL_ClearError();  // each number not open left "Invalid audio device ID"
    return ids;
}

// Takes the lock of the one device opened since `devicesBefore`; false when there is not one.
bool HoldDevice(const std::vector<SDL_AudioDeviceID>& devicesBefore) {
    std::vector<SDL_AudioDeviceID> opened = OpenAudioDevices();
    std::erase_if(opened, [&](SDL_AudioDeviceID id) {
        return std::ranges::find(devicesBefore, id) != devicesBefore.end();
    });
    if (opened.size() != 1) return false;
    // The device's thread takes this lock around every buffer it mixes: held here, the thread
    // waits on it without waking, however long the run. This thread's own mixer calls still
    // pass, the lock being recursive.
    SDL_LockAudioDevice(opened.front());
    State().heldDevice = opened.front();
    return true;
}

}  // namespace

bool AudioSystem::Init(bool silent) {
    if (State().backend != Backend::None || State().onDemand) Shutdown();
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);  // the hint, else the environment
    if (silent) {
        StartSilent("silent audio requested");
        return false;
    }
    if (driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "disk") == 0)) {
        StartSilent(fmt::format("SDL_AUDIODRIVER is {}", driver));
        return false;
    }
    std::string error;
    if (OpenMixer(nullptr, false, error)) {
        State().backend = Backend::Device;
        Log::Info(kTag, "audio device open on {} at {} Hz", SDL_GetCurrentAudioDriver(),
                  State().mixerFrequency);
        return true;
    }
    Log::Warning(kTag, "cannot open the audio device ({}); continuing without sound", error);
    StartSilent("no audio device");
    return false;
}

bool AudioSystem::InitWithDriver(const std::string& driver) {
    if (State().backend != Backend::None || State().onDemand) Shutdown();
    std::string error;
    if (OpenMixer(driver.c_str(), false, error)) {
        State().backend = Backend::Device;
        return true;
    }
    Log::Warning(kTag, "cannot open the mixer on the {} audio driver ({}); continuing without sound", driver,
                 error);
    StartSilent("no audio device");
    return false;
}

void AudioSystem::InitOnDemand(bool silent) {
    if (State().backend != Backend::None || State().onDemand) Shutdown();
    State().onDemand = silent;
}

bool AudioSystem::Start() {
    const std::optional<bool> silent = State().onDemand;
    if (!silent) return backend() == Backend::Device;
    State().onDemand.reset();
    return Init(*silent);
}

void AudioSystem::PreloadMixer() {
    SdlMixerLibrary().Preload();
}

void AudioSystem::StartSilent(const std::string& reason) {
    State().backend = Backend::Silent;
    // The dummy driver gives the mixer's decoders without making sound; if the audio subsystem
    // already runs on a real driver, durations come from the file headers instead.
    std::string error;
    if (OpenMixer("dummy", true, error)) {
        Log::Info(kTag, "silent audio backend ({}); decoding clips with the mixer", reason);
    } else {
        Log::Info(kTag, "silent audio backend ({}); clip durations from file headers ({})", reason, error);
    }
}

bool AudioSystem::OpenMixer(const char* driver, bool decodeOnly, std::string& error) {
    AudioState& s = State();
    if (!SdlMixerLibrary().handle()) {
        error = SdlMixerLibrary().error();
        return false;
    }
    if (driver && SDL_WasInit(SDL_INIT_AUDIO)) {
        const char* current = SDL_GetCurrentAudioDriver();
        if (!current || SDL_strcasecmp(current, driver) != 0) {
            error = fmt::format("audio already running on the {} driver", current ? current : "unknown");
            return false;
        }
    }
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initResult != 0) {
        error = SDL_GetError();
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(kTag, "the mixer has no Ogg Vorbis support: {}", Mix_GetError());
    }
    // On the dummy driver nothing is heard, so a short buffer cannot crackle.
    const bool dummyDriver = driver && SDL_strcasecmp(driver, "dummy") == 0;
    const std::vector<SDL_AudioDeviceID> devicesBefore =
        decodeOnly ? OpenAudioDevices() : std::vector<SDL_AudioDeviceID>{};
    const int chunkSize = decodeOnly ? kDecodeOnlyChunkSize : dummyDriver ? kDummyChunkSize : kMixerChunkSize;
    auto openFailed = [&] {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, chunkSize) != 0) return openFailed();
    if (decodeOnly && !HoldDevice(devicesBefore)) {
        // Unheld, a buffer that short would keep the thread turning without rest.
        Log::Warning(kTag, "cannot tell the decoding mixer's audio device apart; its thread keeps running");
        Mix_CloseAudio();
        if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kDummyChunkSize) != 0)
            return openFailed();
    }
    int frequency = 0, channelCount = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channelCount);
    s.mixerOpen = true;
    s.ownsAudioSubsystem = true;
    s.mixerFrequency = frequency;
    s.mixerFrameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channelCount;
    Mix_AllocateChannels(static_cast<int>(s.channels.size()));
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    // The mixer stores a channel's pause as SDL's millisecond count, and a count of 0 reads as
    // "not paused": a pause in the first millisecond after SDL starts would be lost.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    return true;
}

void AudioSystem::CloseMixer() {
    AudioState& s = State();
    if (!s.mixerOpen) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (s.heldDevice != 0) {
        // Closing waits for the device's thread, which must get the lock to see that it should end.
        // (The lock is this thread's: the backend opens and shuts down on the main thread.)
        SDL_PauseAudioDevice(s.heldDevice, 1);
        SDL_UnlockAudioDevice(s.heldDevice);
        s.heldDevice = 0;
    }
    Mix_CloseAudio();
    Mix_Quit();
    if (s.ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.mixerOpen = false;
    s.ownsAudioSubsystem = false;
    s.mixerFrequency = 0;
    s.mixerFrameBytes = 0;
}

void AudioSystem::Shutdown() {
    AudioState& s = State();
    s.onDemand.reset();
    // A preload still running ends first: the process may end right after this.
    SdlMixerLibrary().Settle();
    if (s.backend == Backend::None) return;
    for (AudioSource* source : s.sources) source->Stop();
    // Clips may outlive the device; their mixer data may not.
    std::vector<AudioClip*> clips;
    clips.swap(s.clips);
    for (AudioClip* clip : clips) clip->ReleaseMixerData();
    CloseMixer();
    s.channels.assign(kInitialChannels, nullptr);
    s.musicOwner = nullptr;
    s.backend = Backend::None;
}

void AudioSystem::Update(float unscaledDt) {
    const float dt = std::isfinite(unscaledDt) && unscaledDt > 0 ? unscaledDt : 0.f;
    // Ticking never creates or destroys sources, so the list is stable while walked.
    for (AudioSource* source : State().sources) source->Tick(dt);
}

AudioSystem::Backend AudioSystem::backend() {
    return State().backend;
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view resourcePath, bool streamed) {
    const auto file = AssetFiles::Resolve(resourcePath, AssetFiles::kAudioExtensions);
    if (!file) {
        Log::Error(kTag, "audio clip '{}' not found under {} (tried .ogg, .wav)", resourcePath,
                   AssetFiles::Root().string());
        return nullptr;
    }
    return AudioClip::FromFile(*file, streamed);
}

void AudioSystem::SetEffectsVolume(float volume) {
    State().effectsVolume = Clamp01(volume);
    for (AudioSource* source : State().sources) {
        if (source->output_ == AudioSource::Output::Effect) source->ApplyVolume();
    }
}

float AudioSystem::effectsVolume() {
    return State().effectsVolume;
}

void AudioSystem::SetMusicVolume(float volume) {
    State().musicVolume = Clamp01(volume);
    if (State().musicOwner) State().musicOwner->ApplyVolume();
}

float AudioSystem::musicVolume() {
    return State().musicVolume;
}

int AudioSystem::channelCount() {
    return static_cast<int>(State().channels.size());
}

bool AudioSystem::mixerOpen() {
    return State().mixerOpen;
}
int AudioSystem::mixerFrameBytes() {
    return State().mixerFrameBytes;
}
int AudioSystem::mixerFrequency() {
    return State().mixerFrequency;
}

void AudioSystem::RegisterClip(AudioClip* clip) {
    State().clips.push_back(clip);
}

void AudioSystem::UnregisterClip(AudioClip* clip) {
    std::erase(State().clips, clip);
}

void AudioSystem::RegisterSource(AudioSource* source) {
    State().sources.push_back(source);
}

void AudioSystem::UnregisterSource(AudioSource* source) {
    AudioState& s = State();
    std::erase(s.sources, source);
    for (AudioSource*& owner : s.channels) {
        if (owner == source) owner = nullptr;
    }
    if (s.musicOwner == source) s.musicOwner = nullptr;
}

int AudioSystem::AcquireChannel(AudioSource* source) {
    AudioState& s = State();
    for (size_t i = 0; i < s.channels.size(); ++i) {
        AudioSource*& owner = s.channels[i];
        // A channel whose sound has ended is free even before Update has noticed.
        if (owner && owner != source && owner->mixerFinished()) owner->EndPlayback();
        if (!owner || owner == source) {
            owner = source;
            return static_cast<int>(i);
        }
    }
    const size_t channel = s.channels.size();
    s.channels.resize(channel * 2, nullptr);
    if (s.mixerOpen) Mix_AllocateChannels(static_cast<int>(s.channels.size()));
    Log::Debug(kTag, "effect channel pool grown to {}", s.channels.size());
    s.channels[channel] = source;
    return static_cast<int>(channel);
}

void AudioSystem::ReleaseChannel(int channel, const AudioSource* source) {
    AudioState& s = State();
    if (channel >= 0 && static_cast<size_t>(channel) < s.channels.size() && s.channels[channel] == source) {
        s.channels[channel] = nullptr;
    }
}

void AudioSystem::ClaimMusic(AudioSource* source) {
    AudioState& s = State();
    if (s.musicOwner && s.musicOwner != source) s.musicOwner->Stop();
    s.musicOwner = source;
}

void AudioSystem::ReleaseMusic(const AudioSource* source) {
    if (State().musicOwner == source) State().musicOwner = nullptr;
}

AudioSource* AudioSystem::musicOwner() {
    return State().musicOwner;
}

}  // namespace qv
