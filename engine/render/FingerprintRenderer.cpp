// An FNV-style hash over the draw calls of a frame, and each draw's bounds for the damage list.
#include "engine/render/FingerprintRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"

namespace qv {
namespace {
constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;

void Mix(uint64_t& hash, const void* data, size_t size) {
    // Eight bytes a step: the pass runs every frame of an idle window, so it must cost little.
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        hash ^= word;
        hash *= kPrime;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kPrime;
    }
}

// The whole pixels a clip lets through, rounded as the SDL backend rounds it.
PixelRect ClipPixels(const Rect& clip) {
    return {static_cast<int>(std::lround(clip.x)), static_cast<int>(std::lround(clip.y)),
            static_cast<int>(std::lround(clip.x + clip.width)), static_cast<int>(std::lround(clip.y + clip.height))};
}
}  // namespace

void FingerprintRenderer::Begin(FrameDamage* damage) {
    hash_ = kOffset;
    Vec2 size = target_.outputSize();
    Mix(hash_, &size, sizeof size);
    damage_ = damage;
    clip_.reset();
    screen_ = {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
    if (damage_) damage_->Begin(screen_.x1, screen_.y1);
}

void FingerprintRenderer::Clear(Color color) {
    uint64_t draw = kOffset;
    const char tag = 'C';
    Mix(draw, &tag, 1);
    Mix(draw, &color, sizeof color);
    Mix(hash_, &draw, sizeof draw);
    if (damage_) damage_->AddWholeScreen(draw);
}

void FingerprintRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                        std::span<const int> indices) {
    uint64_t draw = kOffset;
    const char tag = 'T';
    Mix(draw, &tag, 1);
    const uint64_t serial = texture ? texture->serial() : 0;  // a texture's pixels never change
    Mix(draw, &serial, sizeof serial);
    Mix(draw, vertices.data(), vertices.size_bytes());
    Mix(draw, indices.data(), indices.size_bytes());
    if (clip_) Mix(draw, &*clip_, sizeof *clip_);  // the same draw under another clip differs
    Mix(hash_, &draw, sizeof draw);
    if (damage_) AddPieces(draw, vertices, indices);
}

void FingerprintRenderer::AddPieces(uint64_t drawHash, std::span<const Vertex> vertices, std::span<const int> indices) {
    // Each quad (six indices, or six vertices without indices) gets its own bounds while there
    // are few, so scattered particles damage only where they are; a pixel of margin covers the
    // rasteriser's rounding.
    pieces_.clear();
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    const size_t step = count > 6 * kMaxPieces ? count : 6;
    PixelRect limit = screen_;
    if (clip_) limit = limit.Intersect(ClipPixels(*clip_));
    for (size_t first = 0; first < count; first += step) {
        const size_t end = std::min(count, first + step);
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (size_t i = first; i < end; ++i) {
            const size_t at = indices.empty() ? i : static_cast<size_t>(indices[i]);
            if (at >= vertices.size()) continue;
            const Vec2 p = vertices[at].position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        if (!(x0 <= x1 && y0 <= y1)) continue;
        const PixelRect box{static_cast<int>(std::max(std::floor(x0) - 1, -1e6f)),
                            static_cast<int>(std::max(std::floor(y0) - 1, -1e6f)),
                            static_cast<int>(std::min(std::ceil(x1) + 1, 1e6f)),
                            static_cast<int>(std::min(std::ceil(y1) + 1, 1e6f))};
        pieces_.push_back(box.Intersect(limit));
    }
    damage_->AddDraw(drawHash, pieces_);
}

void FingerprintRenderer::SetClip(std::optional<Rect> clip) {
    const char tag = clip ? 'K' : 'k';
    Mix(hash_, &tag, 1);
    if (clip) Mix(hash_, &*clip, sizeof *clip);
    clip_ = clip;
}

}  // namespace qv
