// Resource facade over the asset files, the sprite loader and the audio system.
#include "engine/app/Resources.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprites.h"
#include "engine/storage/AssetFiles.h"

namespace qv {

// Loads text, sprites and audio by path, either at once or through one shared queue. The async
// calls only append a request and hand it back; Poll later runs the matching direct load for the
// oldest one, stores the result in it and marks it done.
std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto text = AssetFiles::LoadText(path);
    if (!text) Log::Error("resources", "no text resource \"{}\" under {}", path, AssetFiles::Root().string());
    return text;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) { return Sprites::Load(path); }

std::shared_ptr<AudioClip> Resources::LoadAudio(std::string_view path, bool streamed) {
    return AudioSystem::LoadClip(path, streamed);
}

std::shared_ptr<ResourceRequest> Resources::Queue(ResourceRequest::Kind kind, std::string_view path, bool streamed) {
    auto request = std::make_shared<ResourceRequest>();
    request->kind_ = kind;
    request->path_ = std::string(path);
    request->streamed_ = streamed;
    // Set only when the queue was empty, since later requests wait their turn anyway: with A
    // queued in frame 10 and B in 11 before Poll, this stays 10, A completes in 11 and B in 12.
    if (queue_.empty()) queuedFrame_ = Time::frameCount();
    queue_.push_back(request);
    return request;
}

std::shared_ptr<ResourceRequest> Resources::LoadTextAsync(std::string_view path) {
    return Queue(ResourceRequest::Kind::Text, path, false);
}
std::shared_ptr<ResourceRequest> Resources::LoadSpriteAsync(std::string_view path) {
    return Queue(ResourceRequest::Kind::Sprite, path, false);
}
std::shared_ptr<ResourceRequest> Resources::LoadAudioAsync(std::string_view path, bool streamed) {
    return Queue(ResourceRequest::Kind::Audio, path, streamed);
}

void Resources::Poll() {
    // Nothing completes in the frame of its request, so a caller can show progress first.
    if (queue_.empty() || Time::frameCount() <= queuedFrame_) return;
    // This pointer keeps the request alive past the erase, even if the caller has dropped its own.
    std::shared_ptr<ResourceRequest> request = queue_.front();
    queue_.erase(queue_.begin());
    switch (request->kind_) {
        case ResourceRequest::Kind::Text: request->text_ = LoadText(request->path_); break;
        case ResourceRequest::Kind::Sprite: request->sprite_ = LoadSprite(request->path_); break;
        case ResourceRequest::Kind::Audio: request->clip_ = LoadAudio(request->path_, request->streamed_); break;
    }
    // Set last, and after a failed load too, so a caller must still check the result for null or
    // empty.
    request->done_ = true;
}

size_t Resources::PendingCount() { return queue_.size(); }

void Resources::Clear() { queue_.clear(); }

}  // namespace qv
