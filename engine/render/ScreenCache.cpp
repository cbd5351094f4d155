// Recording the bottom of a frame, comparing it with the cached texture, and remaking that texture.
#include "engine/render/ScreenCache.h"

#include <cmath>

#include "engine/render/Texture.h"

namespace qv {

// Coordinates compare exactly, so the smallest movement counts as a change. The ops carry each
// texture's serial beside its pointer, so a different texture at a reused address does not pass
// for the old one.
bool ScreenCache::Recording::operator==(const Recording& o) const {
    auto same = [](const Vertex& a, const Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.color == b.color &&
               a.uv.x == b.uv.x && a.uv.y == b.uv.y;
    };
    return size.x == o.size.x && size.y == o.size.y && ops == o.ops && indices == o.indices &&
           std::equal(vertices.begin(), vertices.end(), o.vertices.begin(), o.vertices.end(), same);
}

void ScreenCache::Begin(Renderer& out) {
    out_ = &out;
    recording_.Clear();
    // Recording::Clear leaves the size alone, so it is set for each frame; a resized output then
    // makes the recordings differ.
    recording_.size = out.outputSize();
}

Vec2 ScreenCache::outputSize() const { return out_ ? out_->outputSize() : Vec2{}; }
Renderer& ScreenCache::backend() { return out_ ? out_->backend() : *this; }

std::shared_ptr<Texture> ScreenCache::CreateTexture(const unsigned char* rgba, int width, int height, std::string name) {
    return out_ ? out_->CreateTexture(rgba, width, height, std::move(name)) : nullptr;
}

void ScreenCache::SetTextureFilter(const Texture& texture, TextureFilter filter) {
    if (out_) out_->SetTextureFilter(texture, filter);
}

void ScreenCache::Clear(Color color) {
    Op op;
    op.kind = Kind::Clear;
    op.color = color;
    recording_.ops.push_back(op);
}

void ScreenCache::SetClip(std::optional<Rect> clip) {
    Op op;
    op.kind = clip ? Kind::Clip : Kind::NoClip;
    if (clip) op.clip = *clip;
    recording_.ops.push_back(op);
}

void ScreenCache::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    Op op;
    op.texture = texture;
    op.serial = texture ? texture->serial() : 0;
    // Indices are stored as given, counted from the draw's own first vertex. A second quad gets
    // firstVertex 4 and firstIndex 6 but keeps indices 0 1 2 0 2 3, which Replay's subspans make
    // valid again.
    op.firstVertex = recording_.vertices.size();
    op.vertexCount = vertices.size();
    op.firstIndex = recording_.indices.size();
    op.indexCount = indices.size();
    recording_.ops.push_back(op);
    recording_.vertices.insert(recording_.vertices.end(), vertices.begin(), vertices.end());
    recording_.indices.insert(recording_.indices.end(), indices.begin(), indices.end());
}

void ScreenCache::Replay(const Recording& r, Renderer& into) const {
    for (const Op& op : r.ops) {
        switch (op.kind) {
            case Kind::Clear: into.Clear(op.color); break;
            case Kind::Clip: into.SetClip(op.clip); break;
            case Kind::NoClip: into.SetClip(std::nullopt); break;
            case Kind::Triangles:
                into.DrawTriangles(op.texture, std::span<const Vertex>(r.vertices).subspan(op.firstVertex, op.vertexCount),
                                   std::span<const int>(r.indices).subspan(op.firstIndex, op.indexCount));
                break;
        }
    }
    // A clip left set by the recording would also cut whatever is drawn next.
    into.SetClip(std::nullopt);
}

void ScreenCache::Release() {
    texture_.reset();
    cached_.Clear();
    // With the last frame forgotten as well, two equal frames must come again before a texture is
    // made.
    previous_.Clear();
}

// For frames A, A, A, B: the first A is replayed, the second builds the texture, the third only
// copies it, and B is replayed and drops it.
void ScreenCache::End() {
    if (!out_) return;
    Renderer& out = *out_;
    // Reset before any return below, so a second End without a Begin does nothing.
    out_ = nullptr;
    Renderer& backend = out.backend();
    // Returns before cached_ and previous_ are touched, so a hashing pass does not count as one of
    // the two equal frames.
    if (!out.drawsPixels()) {  // the hashing pass: the draws themselves tell a change
        Replay(recording_, out);
        return;
    }
    const int width = static_cast<int>(std::lround(recording_.size.x));
    const int height = static_cast<int>(std::lround(recording_.size.y));
    if (width <= 0 || height <= 0) return;
    const bool kept = texture_ && texture_->alive() && recording_ == cached_;
    if (!kept) {
        if (!(recording_ == previous_)) {
            // Still changing (particles under the dimmer, say): drawn directly, no screenful kept,
            // until two frames in a row are the same.
            Replay(recording_, out);
            // The swap keeps this frame for the next comparison without copying it; Begin clears
            // the old draws left in recording_.
            std::swap(previous_, recording_);
            texture_.reset();
            cached_.Clear();
            return;
        }
        if (!texture_ || !texture_->alive() || texture_->width() != width || texture_->height() != height)
            texture_ = backend.CreateTargetTexture(width, height, "screen cache");
        // previous_ stays as it is on failure, so the next equal frame tries again.
        if (!texture_ || !backend.SetTarget(texture_.get())) {
            texture_.reset();
            Replay(recording_, out);
            return;
        }
        // The target was set on the backend, so the draws go there too; a wrapper around it sees
        // just the final quad.
        Replay(recording_, backend);
        backend.SetTarget(nullptr);
        // A frame bottom that starts with an opaque clear is opaque everywhere: it is copied
        // over the screen without blending.
        const Op* first = recording_.ops.empty() ? nullptr : &recording_.ops.front();
        // Set on every rebuild, in both directions, because a reused texture may carry the mode of
        // its earlier content.
        backend.SetTextureOpaque(*texture_, first && first->kind == Kind::Clear && first->color.a >= 1.0f);
        std::swap(cached_, recording_);
        ++rebuilds_;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Vec2 corners[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
    // White leaves the texture's colours as they are, and the corners match its size, so each
    // texel lands on one pixel.
    out.DrawQuad(texture_.get(), corners, Rect{0, 0, 1, 1}, Color::White());
}

}  // namespace qv
