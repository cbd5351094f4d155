// Packed resources by resource path ("Levels/levels", "Sound/tap"), loaded at once or over frames.
// Text tries ".json", ".txt" then the bare name; sprites ".svg", ".png", ".jpg"; audio ".ogg", ".wav".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class AudioClip;
struct Sprite;

// An asynchronous load: done on a later frame, with the result or nothing when it failed.
class ResourceRequest {
public:
    enum class Kind { Text, Sprite, Audio };

    bool isDone() const { return done_; }
    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    // Results; empty until done, and after a failure (which is also logged).
    const std::optional<std::string>& text() const { return text_; }
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }

private:
    friend class Resources;
    Kind kind_ = Kind::Text;
    std::string path_;
    bool streamed_ = false;
    bool done_ = false;
    std::optional<std::string> text_;
    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<AudioClip> clip_;
};

class Resources {
public:
    static std::optional<std::string> LoadText(std::string_view path);
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    // `streamed` for long music tracks.
    static std::shared_ptr<AudioClip> LoadAudio(std::string_view path, bool streamed = false);

    // Queued loads finish one a frame, in request order, from the frame after the request.
    static std::shared_ptr<ResourceRequest> LoadTextAsync(std::string_view path);
    static std::shared_ptr<ResourceRequest> LoadSpriteAsync(std::string_view path);
    static std::shared_ptr<ResourceRequest> LoadAudioAsync(std::string_view path, bool streamed = false);

    // Called once a frame by the application; completes the oldest queued load.
    static void Poll();
    static size_t PendingCount();
    // Drops queued loads (they never complete); used at shutdown and by tests.
    static void Clear();

private:
    static std::shared_ptr<ResourceRequest> Queue(ResourceRequest::Kind kind, std::string_view path, bool streamed);
    static inline std::vector<std::shared_ptr<ResourceRequest>> queue_;
    static inline uint64_t queuedFrame_ = 0;
};

}  // namespace qv
