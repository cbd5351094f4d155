// Recording a group of draws, comparing it with the cached texture, and remaking that texture.
#include "engine/render/DrawingCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloseRequest.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"

namespace qv {
namespace {

// Positions closer than this (in pixels) count as the same: a group moved as a whole lands on
// relative positions that differ only by rounding.
constexpr float kSamePosition = 1e-3f;

// Groups made ahead of being seen take turns, one a frame, so that no frame makes them all.
bool TakeTurnAhead() {
    static uint64_t lastFrame = ~uint64_t{0};
    if (Time::frameCount() == lastFrame) return false;
    lastFrame = Time::frameCount();
    return true;
}

bool SameVertex(const Vertex& a, const Vertex& b) {
    return std::fabs(a.position.x - b.position.x) <= kSamePosition &&
           std::fabs(a.position.y - b.position.y) <= kSamePosition && a.color == b.color && a.uv.x == b.uv.x &&
           a.uv.y == b.uv.y;
}

}  // namespace

void DrawingCache::Begin(Renderer& out) {
    out_ = &out;
    recording_.Clear();
}

Vec2 DrawingCache::outputSize() const { return out_ ? out_->outputSize() : Vec2{}; }

Renderer& DrawingCache::backend() { return out_ ? out_->backend() : *this; }

std::shared_ptr<Texture> DrawingCache::CreateTexture(const unsigned char* rgba, int width, int height, std::string name) {
    return out_ ? out_->CreateTexture(rgba, width, height, std::move(name)) : nullptr;
}

void DrawingCache::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    Batch batch{texture, texture ? texture->serial() : 0, recording_.vertices.size(), vertices.size(),
                recording_.indices.size(), indices.size()};
    recording_.batches.push_back(batch);
    recording_.vertices.insert(recording_.vertices.end(), vertices.begin(), vertices.end());
    recording_.indices.insert(recording_.indices.end(), indices.begin(), indices.end());
}

bool DrawingCache::Matches() const {
    if (!texture_ || !texture_->alive()) return false;
    const Recording& a = recording_;
    const Recording& b = cached_;
    if (a.batches != b.batches || a.indices != b.indices || a.vertices.size() != b.vertices.size()) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (!SameVertex(a.vertices[i], b.vertices[i])) return false;
    return true;
}

void DrawingCache::DrawRecorded(Renderer& out, Vec2 offset) {
    for (const Batch& batch : recording_.batches) {
        if (CloseRequest::Seen()) return;  // the window is closing: the rest is never seen
        scratch_.assign(recording_.vertices.begin() + static_cast<std::ptrdiff_t>(batch.firstVertex),
                        recording_.vertices.begin() + static_cast<std::ptrdiff_t>(batch.firstVertex + batch.vertexCount));
        for (Vertex& v : scratch_) v.position = v.position + offset;
        out.DrawTriangles(batch.texture, scratch_,
                          std::span<const int>(recording_.indices).subspan(batch.firstIndex, batch.indexCount));
    }
}

bool DrawingCache::Rebuild(Renderer& out, Vec2 keptMin, Vec2 keptMax) {
    if (CloseRequest::Seen()) return false;  // the window is closing: the texture would never be seen
    Renderer& backend = out.backend();
    // Whole pixels covering the kept part, so the first copy lands exactly where the group was.
    const float x0 = std::floor(keptMin.x), y0 = std::floor(keptMin.y);
    const int width = std::max(1, static_cast<int>(std::ceil(keptMax.x) - x0));
    const int height = std::max(1, static_cast<int>(std::ceil(keptMax.y) - y0));
    if (!texture_ || !texture_->alive() || texture_->width() != width || texture_->height() != height)
        texture_ = backend.CreateTargetTexture(width, height, "drawing cache");
    if (!texture_ || !backend.SetTarget(texture_.get())) {
        texture_.reset();
        return false;
    }
    // Transparent in the colour of the first draw: layers of one tint then blend into the
    // texture as they would onto the screen, without dark fringes.
    Color clear = recording_.vertices.front().color;
    clear.a = 0;
    backend.Clear(clear);
    DrawRecorded(backend, min_ - Vec2{x0, y0});
    backend.SetTarget(nullptr);
    if (CloseRequest::Seen()) {
        // Cut short by a close request: the texture holds only some of the group, so it is not kept.
        texture_.reset();
        cached_.Clear();
        return false;
    }
    std::swap(cached_, recording_);
    recording_.Clear();
    cachedVisible_ = keptMin - min_;
    cachedSize_ = keptMax - keptMin;
    cachedCornerInTexture_ = min_ - Vec2{x0, y0};
    ++rebuilds_;
    return true;
}

void DrawingCache::End() {
    if (!out_) return;
    Renderer& out = *out_;
    out_ = nullptr;
    if (recording_.vertices.empty()) return;
    // Bounds on screen, and positions relative to their corner.
    min_ = max_ = recording_.vertices.front().position;
    for (const Vertex& v : recording_.vertices) {
        min_ = {std::min(min_.x, v.position.x), std::min(min_.y, v.position.y)};
        max_ = {std::max(max_.x, v.position.x), std::max(max_.y, v.position.y)};
    }
    for (Vertex& v : recording_.vertices) v.position = v.position - min_;
    if (!out.drawsPixels()) {
        // The idle check's hashing pass gets the draws themselves: the texture may be remade in
        // place, and only the draws tell a changed group from the one on screen.
        DrawRecorded(out, min_);
        return;
    }
    const Vec2 screen = out.outputSize();
    const Vec2 visibleMin{std::max(min_.x, 0.0f), std::max(min_.y, 0.0f)};
    const Vec2 visibleMax{std::min(max_.x, screen.x), std::min(max_.y, screen.y)};
    // A group that fits on the screen is kept whole, also while part of it is off screen: one
    // that slides into view is made once, not again in every frame as more of it shows. A larger
    // one keeps only its visible part.
    const bool whole = max_.x - min_.x <= screen.x && max_.y - min_.y <= screen.y;
    const Vec2 keptMin = whole ? min_ : visibleMin, keptMax = whole ? max_ : visibleMax;
    const Vec2 keptOffset = keptMin - min_, keptSize = keptMax - keptMin;
    const bool sameView = std::fabs(keptOffset.x - cachedVisible_.x) <= kSamePosition &&
                          std::fabs(keptOffset.y - cachedVisible_.y) <= kSamePosition &&
                          std::fabs(keptSize.x - cachedSize_.x) <= kSamePosition &&
                          std::fabs(keptSize.y - cachedSize_.y) <= kSamePosition;
    const bool current = sameView && Matches();
    if (visibleMax.x <= visibleMin.x || visibleMax.y <= visibleMin.y) {
        // Off screen. One kept whole within a screen's length of the view is made ahead, one
        // group a frame, so that the frame it slides into view in does not also have to make it.
        const bool near = min_.x < 2 * screen.x && max_.x > -screen.x && min_.y < 2 * screen.y && max_.y > -screen.y;
        if (whole && near && !current && TakeTurnAhead()) Rebuild(out, keptMin, keptMax);
        return;
    }
    if (!current && !Rebuild(out, keptMin, keptMax)) {
        DrawRecorded(out, min_);  // no texture to draw into: draw the group itself
        return;
    }
    // The texture on whole pixels, so that the copy is exact; a group moved by a fraction of a
    // pixel lands on the nearest whole one.
    const Vec2 topLeft{std::round(min_.x - cachedCornerInTexture_.x), std::round(min_.y - cachedCornerInTexture_.y)};
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    const Vec2 corners[4] = {{topLeft.x, topLeft.y + h}, {topLeft.x + w, topLeft.y + h}, {topLeft.x + w, topLeft.y}, topLeft};
    out.DrawQuad(texture_.get(), corners, Rect{0, 0, 1, 1}, Color::White());
}

}  // namespace qv
