// An FNV-style hash over the draw calls of a frame.
#include "engine/render/FingerprintRenderer.h"

#include <cstring>

#include "engine/render/Texture.h"

namespace qv {
namespace {
constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;
}  // namespace

void FingerprintRenderer::Begin() {
    hash_ = kOffset;
    Vec2 size = target_.outputSize();
    Mix(&size, sizeof size);
}

void FingerprintRenderer::Mix(const void* data, size_t size) {
    // Eight bytes a step: the pass runs every frame of an idle window, so it must cost little.
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        hash_ ^= word;
        hash_ *= kPrime;
        hash_ ^= hash_ >> 29;
    }
    for (; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= kPrime;
    }
}

void FingerprintRenderer::Clear(Color color) {
    const char tag = 'C';
    Mix(&tag, 1);
    Mix(&color, sizeof color);
}

void FingerprintRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                        std::span<const int> indices) {
    const char tag = 'T';
    Mix(&tag, 1);
    const uint64_t serial = texture ? texture->serial() : 0;  // a texture's pixels never change
    Mix(&serial, sizeof serial);
    Mix(vertices.data(), vertices.size_bytes());
    Mix(indices.data(), indices.size_bytes());
}

void FingerprintRenderer::SetClip(std::optional<Rect> clip) {
    const char tag = clip ? 'K' : 'k';
    Mix(&tag, 1);
    if (clip) Mix(&*clip, sizeof *clip);
}

}  // namespace qv
