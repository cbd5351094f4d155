// Loading clips: the mixer decodes when it is open, otherwise the file headers give the duration.
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <system_error>

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/AssetFiles.h"

namespace qv {
namespace {

constexpr const char* kTag = "audio";

SDL_RWops* ReadFromMemory(std::span<const uint8_t> bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// The length of a music stream as its decoder reports it; negative when the decoder cannot tell.
double MusicDuration(Mix_Music* music) {
    return music ? Mix_MusicDuration(music) : -1;
}

}  // namespace

AudioClip::AudioClip(std::string name, bool streamed) : name_(std::move(name)), streamed_(streamed) {}

AudioClip::~AudioClip() {
    ReleaseMixerData();
}

void AudioClip::ReleaseMixerData() {
    if (!audible()) return;
    AudioSystem::UnregisterClip(this);
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
    chunk_ = nullptr;
    music_ = nullptr;
    streamBytes_.reset();
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, bool streamed) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error(kTag, "audio file {} not found", file.string());
        return nullptr;
    }
    const std::optional<std::string> data = AssetFiles::ReadFile(file);
    if (!data) {
        Log::Error(kTag, "audio file {} cannot be read", file.string());
        return nullptr;
    }
    const auto* begin = reinterpret_cast<const uint8_t*>(data->data());
    auto clip = FromBytes(file.stem().string(), std::span(begin, data->size()), streamed);
    if (!clip) Log::Error(kTag, "audio file {} was not loaded", file.string());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const uint8_t> bytes,
                                                bool streamed) {
    AudioSystem::Start();  // a backend chosen on demand opens with the first clip
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), streamed));
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Log::Error(kTag, "audio clip '{}' cannot be decoded: {}", clip->name_,
                   bytes.empty() ? "no data" : "file too large");
        return nullptr;
    }
    std::string headerError;
    const std::optional<AudioFileInfo> header = AudioFileInfo::Read(bytes, headerError);

    if (AudioSystem::backend() == AudioSystem::Backend::Device) {
        if (streamed) {
            // The stream reads its bytes while playing, so the clip keeps its own copy.
            clip->streamBytes_ = std::make_unique<uint8_t[]>(bytes.size());
            std::memcpy(clip->streamBytes_.get(), bytes.data(), bytes.size());
            clip->music_ = Mix_LoadMUS_RW(ReadFromMemory({clip->streamBytes_.get(), bytes.size()}), 1);
            if (!clip->music_) {
                Log::Error(kTag, "audio clip '{}' cannot be decoded: {}", clip->name_, Mix_GetError());
                return nullptr;
            }
            const double seconds = MusicDuration(clip->music_);
            clip->duration_ = static_cast<float>(seconds >= 0 ? seconds : header ? header->duration : 0);
        } else {
            clip->chunk_ = Mix_LoadWAV_RW(ReadFromMemory(bytes), 1);
            if (!clip->chunk_) {
                Log::Error(kTag, "audio clip '{}' cannot be decoded: {}", clip->name_, Mix_GetError());
                return nullptr;
            }
            const int frameBytes = AudioSystem::mixerFrameBytes();
            const int frequency = AudioSystem::mixerFrequency();
            clip->duration_ =
                frameBytes > 0 && frequency > 0
                    ? static_cast<float>(static_cast<double>(clip->chunk_->alen) / frameBytes / frequency)
                    : 0.f;
        }
        AudioSystem::RegisterClip(clip.get());
        return clip;
    }

    // Silent: only the duration is needed. WAV headers are read directly; other formats go
    // through the mixer's decoder when it is open (it also rejects files that would not play),
    // with the Ogg headers as the fallback.
    if (AudioSystem::backend() == AudioSystem::Backend::None) {
        Log::Warning(kTag, "audio clip '{}' loaded before AudioSystem::Init; it will play silently",
                     clip->name_);
    }
    if (header && header->format == AudioFileInfo::Format::Wav) {
        clip->duration_ = static_cast<float>(header->duration);
        return clip;
    }
    if (AudioSystem::mixerOpen()) {
        Mix_Music* music = Mix_LoadMUS_RW(ReadFromMemory(bytes), 1);
        if (!music) {
            Log::Error(kTag, "audio clip '{}' cannot be decoded: {}", clip->name_, Mix_GetError());
            return nullptr;
        }
        const double seconds = MusicDuration(music);
        Mix_FreeMusic(music);
        if (seconds >= 0) {
            clip->duration_ = static_cast<float>(seconds);
            return clip;
        }
    }
    if (!header) {
        Log::Error(kTag, "audio clip '{}' cannot be decoded: {}", clip->name_, headerError);
        return nullptr;
    }
    clip->duration_ = static_cast<float>(header->duration);
    return clip;
}

}  // namespace qv
