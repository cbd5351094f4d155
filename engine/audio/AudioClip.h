// A sound: its name and length, and the mixer's decoded chunk or music stream when audible.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace qv {

// Clips are shared between sources (std::shared_ptr) and immutable once loaded. A short effect is
// decoded whole into memory; a streamed clip (long music) is decoded while it plays, one at a time.
//
// When the audio device is open the clip holds the mixer's data and is audible. Under the silent
// backend, or after AudioSystem::Shutdown, it keeps only its name and duration; sources still play
// it on the simulated clock, so game logic that waits for a track to end behaves the same.
class AudioClip {
public:
    // Loads a file; the clip is named after the file without its extension. Returns nullptr and
    // logs an error naming the file when it is missing, unreadable or cannot be decoded.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, bool streamed);
    // Loads encoded bytes (WAV or Ogg Vorbis); the bytes are copied. Returns nullptr and logs on failure.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const uint8_t> bytes,
                                                bool streamed);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Length in seconds; 0 only for a clip without samples.
    float duration() const { return duration_; }
    bool streamed() const { return streamed_; }
    // True when the mixer holds this clip's samples, i.e. playing it makes a sound.
    bool audible() const { return chunk_ != nullptr || music_ != nullptr; }

    // The mixer's data, for the audio sources; null when not audible.
    Mix_Chunk* chunk() const { return chunk_; }
    _Mix_Music* music() const { return music_; }

private:
    friend class AudioSystem;
    AudioClip(std::string name, bool streamed);
    // Frees the mixer's data before the device closes; the clip keeps its name and duration.
    void ReleaseMixerData();

    std::string name_;
    float duration_ = 0;
    bool streamed_ = false;
    Mix_Chunk* chunk_ = nullptr;
    _Mix_Music* music_ = nullptr;
    // A streamed clip is decoded from these bytes while it plays, so they live as long as the stream.
    std::unique_ptr<uint8_t[]> streamBytes_;
};

}  // namespace qv
