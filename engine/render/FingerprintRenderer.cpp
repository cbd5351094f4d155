// An FNV-style hash over the draw calls of a frame, and each draw's bounds for the damage list.
#include "engine/render/FingerprintRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"
#include "engine/render/UprightQuad.h"

namespace qv {
namespace {
constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;

void Mix(uint64_t& hash, const void* data, size_t size) {
    // Eight bytes a step: the pass runs every frame of an idle window, so it must cost little. A
    // draw's vertices go through four independent lanes, 32 bytes a step, since one lane waits for
    // its multiplication at every step; the lanes are then mixed in turn.
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    auto step = [](uint64_t& lane, const unsigned char* at) {
        uint64_t word;
        std::memcpy(&word, at, sizeof word);
        lane ^= word;
        lane *= kPrime;
        lane ^= lane >> 29;
    };
    if (size >= 4 * sizeof(uint64_t)) {
        uint64_t lanes[4] = {hash, hash ^ 0x9e3779b97f4a7c15ull, hash ^ 0xc2b2ae3d27d4eb4full, hash ^ 0x165667b19e3779f9ull};
        for (; i + 4 * sizeof(uint64_t) <= size; i += 4 * sizeof(uint64_t))
            for (int lane = 0; lane < 4; ++lane) step(lanes[lane], bytes + i + lane * sizeof(uint64_t));
        for (uint64_t lane : lanes) step(hash, reinterpret_cast<const unsigned char*>(&lane));
    }
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) step(hash, bytes + i);
    for (; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kPrime;
    }
}

// The whole pixels around a box of corners, with a pixel of margin for the rasteriser's rounding.
PixelRect MarginBox(float x0, float y0, float x1, float y1) {
    return {static_cast<int>(std::max(std::floor(x0) - 1, -1e6f)), static_cast<int>(std::max(std::floor(y0) - 1, -1e6f)),
            static_cast<int>(std::min(std::ceil(x1) + 1, 1e6f)), static_cast<int>(std::min(std::ceil(y1) + 1, 1e6f))};
}

// The whole pixels a clip lets through, rounded as the SDL backend rounds it.
PixelRect ClipPixels(const Rect& clip) {
    return {static_cast<int>(std::lround(clip.x)), static_cast<int>(std::lround(clip.y)),
            static_cast<int>(std::lround(clip.x + clip.width)), static_cast<int>(std::lround(clip.y + clip.height))};
}
}  // namespace

void FingerprintRenderer::Begin(FrameDamage* damage, bool noteOverlays) {
    hash_ = kOffset;
    Vec2 size = target_.outputSize();
    Mix(hash_, &size, sizeof size);
    damage_ = damage;
    noteOverlays_ = damage && noteOverlays;
    overlayQuads_.clear();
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

uint64_t FingerprintRenderer::HashDraw(const Texture* texture, std::span<const Vertex> vertices,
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
    return draw;
}

void FingerprintRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                        std::span<const int> indices) {
    const uint64_t draw = HashDraw(texture, vertices, indices);
    if (damage_) AddPieces(draw, texture, vertices, indices);
}

void FingerprintRenderer::DrawOverlayQuads(const Texture* texture, std::span<const Vertex> vertices,
                                        std::span<const int> indices) {
    // Hashed as the same triangles would be, so a frame's fingerprint does not depend on it.
    const uint64_t draw = HashDraw(texture, vertices, indices);
    if (!damage_) return;
    if (!noteOverlays_ || !IsOverlayQuadList(texture, vertices, indices)) {
        AddPieces(draw, texture, vertices, indices);
        return;
    }
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    pieces_.clear();
    for (size_t q = 0; q < vertices.size() / 4; ++q) {
        const Vertex* corners = &vertices[q * 4];
        OverlayQuad& quad = overlayQuads_.emplace_back();
        quad.texture = texture;
        std::copy(corners, corners + 4, quad.corners);
        quad.clip = clip_;
        quad.bounds = QuadBounds(corners, 4, kQuad);  // empty off the screen or outside the clip
        pieces_.push_back(quad.bounds);
    }
    damage_->AddOverlayQuads(draw, pieces_);
}

PixelRect FingerprintRenderer::Limit() const {
    PixelRect limit = screen_;
    if (clip_) limit = limit.Intersect(ClipPixels(*clip_));
    return limit;
}

PixelRect FingerprintRenderer::QuadBounds(const Vertex* vertices, size_t count, const int* indices) const {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 p = vertices[indices[i]].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (!(x0 <= x1 && y0 <= y1)) return {};
    const PixelRect bounds = MarginBox(x0, y0, x1, y1).Intersect(Limit());
    return bounds.empty() ? PixelRect{} : bounds;
}

void FingerprintRenderer::AddPieces(uint64_t drawHash, const Texture* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    // Each quad (six indices, or six vertices without indices) gets its own bounds while there
    // are few, so scattered particles damage only where they are; a pixel of margin covers the
    // rasteriser's rounding.
    if (damage_->AddUnchangedDraw(drawHash)) return;  // most draws of a frame, most frames
    pieces_.clear();
    if (texture && AddInkPieces(*texture, vertices, indices)) {
        damage_->AddDraw(drawHash, pieces_);
        return;
    }
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    const size_t step = count > 6 * kMaxPieces ? count : 6;
    const PixelRect limit = Limit();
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
        pieces_.push_back(MarginBox(x0, y0, x1, y1).Intersect(limit));
    }
    damage_->AddDraw(drawHash, pieces_);
}

bool FingerprintRenderer::AddInkPieces(const Texture& texture, std::span<const Vertex> v, std::span<const int> indices) {
    // A blended copy leaves the screen as it was under fully transparent texels, so an upright
    // textured quad changes pixels only around its texture's ink (Texture::inkBands): a few
    // rectangles around it instead of the whole quad, so that a spark passing the transparent
    // corners of a picture counts as alone there. A texel of margin covers the filter's reach into
    // its neighbours, a pixel the rounding to whole pixels.
    const std::vector<InkSpan>& bands = texture.inkBands();
    if (bands.empty()) return false;
    const std::optional<UprightQuad> quad = UprightQuad::Of(v, indices);
    if (!quad) return false;
    const Vertex* left = quad->left;
    const Vertex* top = quad->top;
    const Vertex* right = quad->right;
    const Vertex* bottom = quad->bottom;
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const float uLeft = left->uv.x * tw, uRight = right->uv.x * tw, vTop = top->uv.y * th, vBottom = bottom->uv.y * th;
    if (uLeft == uRight || vTop == vBottom) return false;
    const float x0 = left->position.x, x1 = right->position.x, y0 = top->position.y, y1 = bottom->position.y;
    auto screenX = [&](float texel) { return x0 + (texel - uLeft) / (uRight - uLeft) * (x1 - x0); };
    auto screenY = [&](float texel) { return y0 + (texel - vTop) / (vBottom - vTop) * (y1 - y0); };
    const float uMin = std::min(uLeft, uRight), uMax = std::max(uLeft, uRight);
    const float vMin = std::min(vTop, vBottom), vMax = std::max(vTop, vBottom);
    const PixelRect limit = MarginBox(x0, y0, x1, y1).Intersect(Limit());
    // Bands are joined a few at a time, so that a tall picture gives a handful of pieces.
    constexpr int kMaxInkPieces = 8;
    const int firstBand = std::max(0, static_cast<int>(std::floor(vMin)) / Texture::kInkBandRows);
    const int endBand = std::min(static_cast<int>(bands.size()),
                                 static_cast<int>(std::ceil(vMax) + Texture::kInkBandRows - 1) / Texture::kInkBandRows);
    const int perPiece = std::max(1, (endBand - firstBand + kMaxInkPieces - 1) / kMaxInkPieces);
    for (int group = firstBand; group < endBand; group += perPiece) {
        float gx0 = INFINITY, gy0 = INFINITY, gx1 = -INFINITY, gy1 = -INFINITY;
        for (int b = group; b < std::min(endBand, group + perPiece); ++b) {
            const InkSpan& span = bands[static_cast<size_t>(b)];
            const float s0 = std::max(static_cast<float>(span.x0), uMin), s1 = std::min(static_cast<float>(span.x1), uMax);
            const float r0 = std::max(static_cast<float>(b * Texture::kInkBandRows), vMin);
            const float r1 = std::min(static_cast<float>((b + 1) * Texture::kInkBandRows), vMax);
            if (s1 <= s0 || r1 <= r0) continue;
            const float ax = screenX(s0 - 1), bx = screenX(s1 + 1), ay = screenY(r0 - 1), by = screenY(r1 + 1);
            gx0 = std::min({gx0, ax, bx}), gx1 = std::max({gx1, ax, bx});
            gy0 = std::min({gy0, ay, by}), gy1 = std::max({gy1, ay, by});
        }
        if (!(gx0 <= gx1 && gy0 <= gy1)) continue;
        const PixelRect piece = MarginBox(gx0, gy0, gx1, gy1).Intersect(limit);
        if (!piece.empty()) pieces_.push_back(piece);
    }
    return true;
}

void FingerprintRenderer::SetClip(std::optional<Rect> clip) {
    const char tag = clip ? 'K' : 'k';
    Mix(hash_, &tag, 1);
    if (clip) Mix(hash_, &*clip, sizeof *clip);
    clip_ = clip;
}

}  // namespace qv
