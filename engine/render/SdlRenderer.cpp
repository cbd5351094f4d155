// The SDL backend of the Renderer interface.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/CloseRequest.h"
#include "engine/core/Log.h"
#include "engine/render/InkBands.h"
#include "engine/render/LinearStretch.h"
#include "engine/render/OverlayQuad.h"
#include "engine/render/PlainBlend.h"
#include "engine/render/detail/FlatBlend_sdl.h"
#include "engine/render/detail/PlainBlend_sdl.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/render/TintedBlend.h"
#include "engine/render/UprightQuad.h"

namespace qv {
namespace {

constexpr const char* kTag = "render";

std::optional<SDL_FRect> UprightRect(std::span<const Vertex> v, std::span<const int> indices);

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* sdlRenderer) : renderer_(sdlRenderer), lifetime_(std::make_shared<int>(0)) {
    SDL_assert(sdlRenderer && "SdlRenderer needs an SDL_Renderer");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (const auto& entry : prescaled_) SDL_DestroyTexture(entry.second.texture);
    if (Current() == this) SetCurrent(nullptr);
    // Cached sprites hold textures of this renderer; drop them so a later renderer makes its own.
    Sprites::ClearCache();
}

Vec2 SdlRenderer::fullOutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::SetAspectRange(float minAspect, float maxAspect) {
    minAspect_ = minAspect;
    maxAspect_ = maxAspect;
    areaFor_ = {-1, -1};
    ApplyViewport();
}

Rect SdlRenderer::gameArea() const {
    // Asked for with every point the camera maps: worked out again only when the output's size
    // has changed.
    const Vec2 full = fullOutputSize();
    if (full == areaFor_) return area_;
    areaFor_ = full;
    area_ = GameAreaOf(full);
    return area_;
}

Rect SdlRenderer::GameAreaOf(Vec2 full) const {
    Rect area{0, 0, full.x, full.y};
    if (full.x <= 0 || full.y <= 0) return area;
    const float aspect = full.x / full.y;
    if (maxAspect_ > 0 && aspect > maxAspect_) {
        area.width = std::round(full.y * maxAspect_);
        area.x = std::floor((full.x - area.width) / 2);
    } else if (minAspect_ > 0 && aspect < minAspect_) {
        area.height = std::round(full.x / minAspect_);
        area.y = std::floor((full.y - area.height) / 2);
    }
    return area;
}

Vec2 SdlRenderer::outputSize() const {
    const Rect area = gameArea();
    return {area.width, area.height};
}

void SdlRenderer::ApplyViewport() const {
    // SDL resets the viewport to the whole window when the window changes size, so it is set
    // again before every frame.
    const Rect a = gameArea();
    const SDL_Rect viewport{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(a.width),
                            static_cast<int>(a.height)};
    SDL_RenderSetViewport(renderer_, &viewport);
}

void SdlRenderer::Clear(Color color) {
    screenCleared_ = false;
    if (CloseRequest::Seen()) return;  // the window is closing: nothing more is drawn
    if (SDL_GetRenderTarget(renderer_)) {  // a texture: all of it, no bars, its own viewport
        IssuePendingClear();
        SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                               ColorByte(color.a));
        SDL_RenderClear(renderer_);
        return;
    }
    if (!regions_.empty()) {
        // Only the regions: the rest of the screen keeps its pixels. Put off until the next draw,
        // which may be an opaque backdrop over all of them that would paint the clear over whole.
        IssuePendingClear();  // the whole screen's clear, made before
        pendingClear_ = color;
        return;
    }
    const Rect area = gameArea();
    const Vec2 full = fullOutputSize();
    const bool bars = area.width < full.x || area.height < full.y;
    if (software_ && !bars) {
        // Made with the next draw, or by the first copy on the cleared screen (BlendOntoClearedScreen).
        pendingScreenClear_ = color;
        screenCleared_ = true;
        return;
    }
    // SDL_RenderClear fills the whole window whatever the viewport.
    const Color fill = bars ? Color(color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1) : color;
    SDL_SetRenderDrawColor(renderer_, ColorByte(fill.r), ColorByte(fill.g), ColorByte(fill.b),
                           ColorByte(fill.a));
    SDL_RenderClear(renderer_);
    ApplyViewport();
    screenCleared_ = true;  // the game area holds `color` only, the bars around it their own shade
    if (!bars) return;
    SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           ColorByte(color.a));
    const SDL_Rect inside{0, 0, static_cast<int>(area.width), static_cast<int>(area.height)};
    SDL_RenderFillRect(renderer_, &inside);
}

std::optional<PixelPlane> SdlRenderer::WindowPlane() {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!software_ || !window || SDL_GetRenderTarget(renderer_)) return std::nullopt;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !surface->pixels || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return std::nullopt;
    SDL_RenderFlush(renderer_);  // draws queued before reach the surface first
    const Rect area = gameArea();  // regions are in game-area pixels, the surface in window pixels
    const int x = static_cast<int>(area.x), y = static_cast<int>(area.y);
    PixelPlane plane;
    plane.pitch = surface->pitch / 4;
    plane.pixels = static_cast<uint32_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * plane.pitch + x;
    plane.width = std::min(static_cast<int>(area.width), surface->w - x);
    plane.height = std::min(static_cast<int>(area.height), surface->h - y);
    return plane;
}

void SdlRenderer::ClearRegionsNow() {
    if (!pendingClear_) return;
    const Color color = *pendingClear_;
    pendingClear_.reset();
    if (FillRegionsInWindow(color)) return;
    // Whatever clip the draw that brought it here set, the clear covers the regions whole.
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const PixelRect& region : regions_) {
        const SDL_Rect r{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};
        SDL_RenderFillRect(renderer_, &r);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
}

bool SdlRenderer::FillRegionsInWindow(Color color) {
    // SDL fills rows of 16 pixels or more with non-temporal stores, which send them past the cache
    // to memory; the draws over them in the same region then read them back from there. A plain
    // fill of the same pixel value leaves them in the cache.
    const std::optional<PixelPlane> plane = WindowPlane();
    if (!plane) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
    const Uint32 pixel =
        SDL_MapRGBA(surface->format, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a));
    for (const PixelRect& region : regions_) {
        const PixelRect r = region.Intersect({0, 0, plane->width, plane->height});
        for (int y = r.y0; y < r.y1; ++y) {
            uint32_t* row = plane->pixels + static_cast<ptrdiff_t>(y) * plane->pitch;
            std::fill(row + r.x0, row + r.x1, pixel);
        }
    }
    return true;
}

bool SdlRenderer::PutBackSavedUnder(std::span<const PixelRect> expected) {
    if (CloseRequest::Seen()) return false;
    IssuePendingClear();  // clears put off go before the pixels are written directly
    ClearRegionsNow();
    if (savedUnder_.rects().empty() && expected.empty()) return true;
    const std::optional<PixelPlane> plane = WindowPlane();
    const bool same = plane && std::equal(expected.begin(), expected.end(), savedUnder_.rects().begin(),
                                          savedUnder_.rects().end());
    if (!same) {
        savedUnder_.Clear();
        return false;
    }
    return savedUnder_.Restore(*plane);
}

bool SdlRenderer::DrawOverSaved(std::span<const OverlayQuad> quads, std::span<const unsigned char> drawOver) {
    // Each quad as the whole draw blends it (DrawTrianglesNow on its four corners, under its clip),
    // after keeping the pixels it is about to cover.
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    savedUnder_.Clear();
    if (CloseRequest::Seen()) return true;  // a frame cut short by a close request is not shown
    IssuePendingClear();  // clears put off go before the pixels are saved
    ClearRegionsNow();
    const std::optional<PixelPlane> plane = WindowPlane();
    if (quads.size() != drawOver.size() || !plane) return false;
    const std::optional<NativeRect> callerClip = userClip_;
    std::optional<Rect> clip;
    bool clipSet = false;
    for (size_t i = 0; i < quads.size(); ++i) {
        const OverlayQuad& quad = quads[i];
        if (!drawOver[i] || !quad.texture || !quad.texture->native()) continue;
        SDL_RenderFlush(renderer_);  // the last quad's blend has reached the surface
        if (!clipSet || quad.clip != clip) {
            SetClip(quad.clip);
            clip = quad.clip;
            clipSet = true;
        }
        savedUnder_.Save(*plane, quad.bounds);
        DrawTrianglesNow(quad.texture, quad.corners, kQuad);
    }
    SDL_RenderFlush(renderer_);
    if (!clipSet) return true;
    userClip_ = callerClip;
    if (callerClip) {
        const SDL_Rect r{callerClip->x, callerClip->y, callerClip->w, callerClip->h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    return true;
}

void SdlRenderer::ForgetSavedUnder() { savedUnder_.Clear(); }

bool SdlRenderer::CanSaveUnder() { return WindowPlane().has_value(); }

void SdlRenderer::SetRegions(std::span<const PixelRect> regions, std::span<const unsigned char> overlaysLeftOut) {
    IssuePendingClear();
    ClearRegionsNow();
    // Overlay quads left out must all have been met by the end of the regions' drawing.
    if (!overlaysLeftOut_.empty() && overlayCursor_ != overlaysLeftOut_.size()) inexactRegions_ = true;
    regions_.assign(regions.begin(), regions.end());
    overlaysLeftOut_.assign(overlaysLeftOut.begin(), overlaysLeftOut.end());
    overlayCursor_ = 0;
}

void SdlRenderer::DrawOverlayQuads(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    // In the regions, the quads blended over saved pixels afterwards are left out; the others are
    // drawn in the regions they meet.
    if (regions_.empty() || SDL_GetRenderTarget(renderer_) || !IsOverlayQuadList(texture, vertices, indices)) {
        DrawTriangles(texture, vertices, indices);
        return;
    }
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    screenCleared_ = false;
    if (CloseRequest::Seen()) return;
    ClearRegionsNow();  // a clear of the regions put off until now goes under the quads
    for (size_t q = 0; q < vertices.size() / 4; ++q) {
        const size_t at = overlayCursor_++;
        if (at < overlaysLeftOut_.size() && overlaysLeftOut_[at]) continue;
        DrawInRegions(texture, vertices.subspan(q * 4, 4), kQuad);
    }
}

void SdlRenderer::IssuePendingClear() const {
    if (!pendingScreenClear_) return;
    const Color color = *std::exchange(pendingScreenClear_, std::nullopt);
    SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a));
    SDL_RenderClear(renderer_);
    ApplyViewport();
}

bool SdlRenderer::CoversRegions(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) const {
    // An opaque plain upright quad, filled as FillAlignedQuad fills it, unclipped, over every region.
    if (texture || userClip_ || vertices.empty()) return false;
    const auto rect = UprightRect(vertices, indices);
    if (!rect) return false;
    for (const Vertex& v : vertices)
        if (!(v.color == vertices[0].color) || ColorByte(v.color.a) != 255) return false;
    const PixelRect quad{static_cast<int>(std::floor(rect->x)), static_cast<int>(std::floor(rect->y)),
                         static_cast<int>(std::floor(rect->x + rect->w)), static_cast<int>(std::floor(rect->y + rect->h))};
    return std::all_of(regions_.begin(), regions_.end(), [&](const PixelRect& r) { return quad.Intersect(r) == r; });
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    const bool cleared = std::exchange(screenCleared_, false);
    if (CloseRequest::Seen()) return;  // the window is closing: nothing more is drawn
    if (pendingClear_) {
        if (!SDL_GetRenderTarget(renderer_) && CoversRegions(texture, vertices, indices))
            pendingClear_.reset();  // painted over whole
        else
            ClearRegionsNow();
    }
    if (regions_.empty() || SDL_GetRenderTarget(renderer_) || vertices.empty()) {
        drawingOnCleared_ = cleared && !SDL_GetRenderTarget(renderer_);
        DrawTrianglesNow(texture, vertices, indices);
        drawingOnCleared_ = false;
        return;
    }
    // Scattered quads (particles) meet the regions one by one: each is drawn only in the regions
    // it touches, not once per region the whole group's bounds touch.
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    const size_t quads = vertices.size() / 4;
    bool quadList = texture && software_ && quads > 1 && vertices.size() == quads * 4 && indices.size() == quads * 6;
    for (size_t i = 0; quadList && i < indices.size(); ++i)
        quadList = indices[i] == static_cast<int>(i / 6 * 4) + kQuad[i % 6];
    if (!quadList) {
        DrawInRegions(texture, vertices, indices);
        return;
    }
    for (size_t q = 0; q < quads; ++q) DrawInRegions(texture, vertices.subspan(q * 4, 4), kQuad);
}

void SdlRenderer::DrawInRegions(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    // Once for each region the draw's bounds meet, clipped to that region (and the caller's clip):
    // the regions do not overlap, so every pixel still gets each draw once, in order.
    float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    const PixelRect bounds{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                           static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    PixelRect user{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    if (userClip_) user = {userClip_->x, userClip_->y, userClip_->x + userClip_->w, userClip_->y + userClip_->h};
    bool clipped = false;
    for (const PixelRect& region : regions_) {
        if (!region.Overlaps(bounds)) continue;
        const PixelRect c = region.Intersect(user);
        if (c.empty()) continue;
        const SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
        SDL_RenderSetClipRect(renderer_, &r);
        clipped = true;
        DrawTrianglesNow(texture, vertices, indices);
    }
    if (!clipped) return;
    if (userClip_) {
        const SDL_Rect r{userClip_->x, userClip_->y, userClip_->w, userClip_->h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlRenderer::DrawTrianglesNow(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices) {
    static_assert(sizeof(NativeVertex) == sizeof(SDL_Vertex));
    static_assert(offsetof(NativeVertex, r) == offsetof(SDL_Vertex, color));
    static_assert(offsetof(NativeVertex, u) == offsetof(SDL_Vertex, tex_coord));
    if (vertices.empty()) return;
    SDL_Texture* native = nullptr;
    if (texture) {
        native = texture->native();
        if (!native) return;  // its renderer is gone
    }
    if (native && drawingOnCleared_ && BlendOntoClearedScreen(*texture, vertices, indices)) return;
    IssuePendingClear();  // whatever else is drawn goes on top of it
    if (native && DrawAlignedQuad(*texture, vertices, indices)) return;
    if (native && software_ && DrawAlignedQuads(*texture, vertices, indices)) return;
    if (!native && FillAlignedQuad(vertices, indices)) return;
    if (!native && software_ && FillOpaqueTriangles(vertices, indices)) return;
    vertexScratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        vertexScratch_[i] = {v.position.x, v.position.y, ColorByte(v.color.r), ColorByte(v.color.g),
                             ColorByte(v.color.b), ColorByte(v.color.a), v.uv.x, v.uv.y};
    }
    // Opaque plain triangles need no blending; the software renderer then fills them in place
    // instead of blending a temporary surface the size of each triangle's bounds.
    const bool opaque = !native && std::all_of(vertexScratch_.begin(), vertexScratch_.end(),
                                               [](const NativeVertex& v) { return v.a == 255; });
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    ++drawCalls_;
    if (SDL_RenderGeometry(renderer_, native, reinterpret_cast<const SDL_Vertex*>(vertexScratch_.data()),
                           static_cast<int>(vertexScratch_.size()), indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        Log::Error(kTag, "SDL_RenderGeometry failed: {}", SDL_GetError());
    }
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {
// The screen rectangle of an upright quad (corners in either order of axes), or nothing.
std::optional<SDL_FRect> UprightRect(std::span<const Vertex> v, std::span<const int> indices) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices.size() != 6 || !std::equal(indices.begin(), indices.end(), kQuad)) return {};
    const bool rowsFirst = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                           v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
    const bool columnsFirst = v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
                              v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y;
    if (!rowsFirst && !columnsFirst) return {};
    const float x0 = std::min(v[0].position.x, v[2].position.x), x1 = std::max(v[0].position.x, v[2].position.x);
    const float y0 = std::min(v[0].position.y, v[2].position.y), y1 = std::max(v[0].position.y, v[2].position.y);
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

bool SdlRenderer::FillOpaqueTriangles(std::span<const Vertex> v, std::span<const int> indices) {
    // Opaque single-colour triangles (background scenery) become row spans, each run of triangles
    // of one colour merged into as few rectangles as its rows need. Anything else keeps the
    // triangle path.
    const size_t count = indices.empty() ? v.size() : indices.size();
    if (count % 3 != 0) return false;
    auto at = [&](size_t i) -> const Vertex& { return v[indices.empty() ? i : static_cast<size_t>(indices[i])]; };
    for (size_t i = 0; i < count; ++i) {
        const int index = indices.empty() ? static_cast<int>(i) : indices[i];
        if (index < 0 || static_cast<size_t>(index) >= v.size()) return false;
    }
    for (size_t t = 0; t < count; t += 3) {
        const Color c = at(t).color;
        if (ColorByte(c.a) != 255 || !(at(t + 1).color == c) || !(at(t + 2).color == c)) return false;
    }
    int width = 0, height = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    } else {
        const Vec2 area = outputSize();  // the game area, which the viewport maps coordinates to
        width = static_cast<int>(area.x);
        height = static_cast<int>(area.y);
    }
    SpanFill& fill = SpanFillFor(v, indices, width, height);
    SDL_Rect clip{0, 0, width, height};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = clip.x > 0 || clip.y > 0 || clip.w < width || clip.h < height;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    static_assert(sizeof(NativeRect) == sizeof(SDL_Rect));
    for (const SpanFill::Run& run : fill.runs) {
        std::span<const NativeRect> rects(fill.rects.data() + run.first, run.count);
        if (clipped) {
            // A run's rectangles are rows in order, so only the rows inside the clip are looked at.
            rectScratch_.clear();
            auto first = std::lower_bound(rects.begin(), rects.end(), clip.y,
                                          [](const NativeRect& r, int y) { return r.y < y; });
            for (auto r = first; r != rects.end() && r->y < clip.y + clip.h; ++r) {
                SDL_Rect visible;
                const SDL_Rect whole{r->x, r->y, r->w, r->h};
                if (SDL_IntersectRect(&whole, &clip, &visible)) rectScratch_.push_back({visible.x, visible.y, visible.w, visible.h});
            }
            rects = rectScratch_;
        }
        if (rects.empty()) continue;
        SDL_SetRenderDrawColor(renderer_, run.r, run.g, run.b, 255);
        ++drawCalls_;
        if (SDL_RenderFillRects(renderer_, reinterpret_cast<const SDL_Rect*>(rects.data()),
                                static_cast<int>(rects.size())) != 0)
            Log::Error(kTag, "SDL_RenderFillRects failed: {}", SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

SdlRenderer::SpanFill& SdlRenderer::SpanFillFor(std::span<const Vertex> v, std::span<const int> indices, int width,
                                                int height) {
    // Scenery keeps its shapes from frame to frame: its spans are worked out once and kept for as
    // long as the same triangles come (a few shapes are kept, the least recently used replaced).
    ++spanFillClock_;
    auto sameVertex = [](const Vertex& a, const Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.color == b.color;
    };
    for (SpanFill& fill : spanFills_) {
        if (fill.width != width || fill.height != height || fill.vertices.size() != v.size() ||
            !std::equal(indices.begin(), indices.end(), fill.indices.begin(), fill.indices.end()) ||
            !std::equal(v.begin(), v.end(), fill.vertices.begin(), sameVertex))
            continue;
        fill.lastUse = spanFillClock_;
        return fill;
    }
    constexpr size_t kKeptShapes = 8;
    SpanFill* slot = nullptr;
    if (spanFills_.size() < kKeptShapes) {
        slot = &spanFills_.emplace_back();
    } else {
        slot = &*std::min_element(spanFills_.begin(), spanFills_.end(),
                                  [](const SpanFill& a, const SpanFill& b) { return a.lastUse < b.lastUse; });
    }
    SpanFill& fill = *slot;
    fill.vertices.assign(v.begin(), v.end());
    fill.indices.assign(indices.begin(), indices.end());
    fill.width = width;
    fill.height = height;
    fill.lastUse = spanFillClock_;
    fill.runs.clear();
    fill.rects.clear();
    const size_t count = indices.empty() ? v.size() : indices.size();
    auto at = [&](size_t i) -> const Vertex& { return v[indices.empty() ? i : static_cast<size_t>(indices[i])]; };
    for (size_t run = 0; run < count;) {
        const Color c = at(run).color;
        size_t end = run;
        spanScratch_.clear();
        for (; end < count && at(end).color == c; end += 3)
            AddTriangleSpans(at(end).position, at(end + 1).position, at(end + 2).position, width, height, spanScratch_);
        run = end;
        MergeSpans(spanScratch_);
        if (spanScratch_.empty()) continue;
        fill.runs.push_back({fill.rects.size(), spanScratch_.size(), ColorByte(c.r), ColorByte(c.g), ColorByte(c.b)});
        for (const PixelSpan& span : spanScratch_) fill.rects.push_back({span.x0, span.y, span.x1 - span.x0, 1});
    }
    return fill;
}

bool SdlRenderer::FillAlignedQuad(std::span<const Vertex> v, std::span<const int> indices) {
    // An upright plain quad of one colour (a panel, a dimmer, a full-screen backdrop) is a
    // rectangle fill, far cheaper than two triangles on the software renderer.
    const auto rect = UprightRect(v, indices);
    if (!rect) return false;
    const Color c = v[0].color;
    for (const Vertex& x : v)
        if (!(x.color == c)) return false;
    // Corners snap down to whole pixels, as SDL itself does when it meets a rectangle of triangles.
    const int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
    const int x1 = static_cast<int>(std::floor(rect->x + rect->w)), y1 = static_cast<int>(std::floor(rect->y + rect->h));
    if (x1 <= x0 || y1 <= y0) return true;
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    const Uint8 alpha = ColorByte(c.a);
    if (alpha == 0) return true;
    if (alpha == 255 && FillOpaqueInWindow(r, c)) {
        ++drawCalls_;
        return true;
    }
    SDL_SetRenderDrawColor(renderer_, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), alpha);
    if (alpha == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    ++drawCalls_;
    if (SDL_RenderFillRect(renderer_, &r) != 0) Log::Error(kTag, "SDL_RenderFillRect failed: {}", SDL_GetError());
    if (alpha == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlRenderer::DrawAlignedQuads(const Texture& texture, std::span<const Vertex> v, std::span<const int> indices) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    const size_t quads = v.size() / 4;
    if (quads < 2 || v.size() != quads * 4 || indices.size() != quads * 6) return false;
    for (size_t q = 0; q < quads; ++q) {
        const int base = static_cast<int>(q * 4);
        for (int i = 0; i < 6; ++i)
            if (indices[q * 6 + i] != base + kQuad[i]) return false;
        const Vertex* c = &v[q * 4];
        const bool upright = (c[0].position.y == c[1].position.y && c[1].position.x == c[2].position.x &&
                              c[2].position.y == c[3].position.y && c[3].position.x == c[0].position.x) ||
                             (c[0].position.x == c[1].position.x && c[1].position.y == c[2].position.y &&
                              c[2].position.x == c[3].position.x && c[3].position.y == c[0].position.y);
        if (!upright || !(c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color)) return false;
    }
    for (size_t q = 0; q < quads; ++q)
        if (!DrawAlignedQuad(texture, v.subspan(q * 4, 4), kQuad)) {
            // Not a copy after all (a quarter turn of its texture): this quad as triangles.
            DrawTrianglesNow(&texture, v.subspan(q * 4, 4), kQuad);
        }
    return true;
}

SDL_Texture* SdlRenderer::Prescaled(const Texture& texture, const NativeRect& src, int w, int h, int flip,
                                    uint32_t tint) {
    const PrescaledKey key{texture.serial(), src.x, src.y, src.w, src.h, w, h, flip, tint};
    if (auto found = prescaled_.find(key); found != prescaled_.end()) {
        found->second.lastUse = frameClock_;
        return found->second.texture;
    }
    // A few hundred at most (a particle takes a size for each whole pixel it shrinks through).
    constexpr size_t kMaxKept = 768;
    if (prescaled_.size() >= kMaxKept) {
        auto oldest = std::min_element(prescaled_.begin(), prescaled_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        SDL_DestroyTexture(oldest->second.texture);
        prescaled_.erase(oldest);
    }
    SDL_Texture* native = texture.native();
    if (!native) return nullptr;
    if (flip == 0) {
        if (SDL_Texture* stretched = StretchedCopy(texture, src, w, h, tint)) {
            prescaled_.emplace(key, PrescaledCopy{stretched, frameClock_});
            return stretched;
        }
    }
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    // Scaled as SDL scales it, straight into the texture (no blending; `tint`, 0xAARRGGBB,
    // multiplied in); the blending, and any other tint, come with the copy to the screen.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = previous && SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(native, &mode);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(native, &r, &g, &b);
    SDL_GetTextureAlphaMod(native, &a);
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(native, static_cast<Uint8>(tint >> 16), static_cast<Uint8>(tint >> 8), static_cast<Uint8>(tint));
    SDL_SetTextureAlphaMod(native, static_cast<Uint8>(tint >> 24));
    SDL_SetRenderTarget(renderer_, scaled);
    const SDL_Rect from{src.x, src.y, src.w, src.h};
    SDL_RenderCopyEx(renderer_, native, &from, nullptr, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetRenderTarget(renderer_, previous);
    if (!previous) ApplyViewport();
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetTextureBlendMode(native, mode);
    SDL_SetTextureColorMod(native, r, g, b);
    SDL_SetTextureAlphaMod(native, a);
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    prescaled_.emplace(key, PrescaledCopy{scaled, frameClock_});
    return scaled;
}

SDL_Texture* SdlRenderer::StretchedCopy(const Texture& image, const NativeRect& src, int w, int h, uint32_t tint) {
    // What SDL does for an unflipped copy into a target texture, without the target and the
    // intermediate surfaces: its linear stretch in the source's format (as its vector code computes
    // it, which is what it runs here), then the tint multiplied in as the source's bytes become
    // 0xAARRGGBB words. The copy is a streaming texture, whose pixels a tinted copy to the screen
    // reads (BlendInWindow). The stretch leaves out the picture's opaque white middle, which
    // stays white at any size.
#if !defined(__SSE2__)
    (void)image, (void)src, (void)w, (void)h, (void)tint;
    return nullptr;
#else
    SDL_Texture* source = image.native();
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!software_ || SDL_QueryTexture(source, &format, &access, &tw, &th) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ABGR8888)
        return nullptr;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > tw || src.y + src.h > th) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!copy) return nullptr;
    // Without a tint the stretch writes the words turned at once.
    const bool untinted = tint == 0xFFFFFFFFu;
    void* from = nullptr;
    void* to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool done = SDL_LockTexture(source, nullptr, &from, &fromPitch) == 0 && SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0;
    if (done) {
        // The copy's pixels hold the stretch in the source's byte order first, then are tinted and turned in place.
        const TexelRect& interior = image.opaqueWhiteInterior();
        const int x0 = std::max(interior.x, src.x) - src.x, y0 = std::max(interior.y, src.y) - src.y;
        const int x1 = std::min(interior.x + interior.width, src.x + src.w) - src.x;
        const int y1 = std::min(interior.y + interior.height, src.y + src.h) - src.y;
        const TexelRect white = interior.empty() ? TexelRect{} : TexelRect{x0, y0, x1 - x0, y1 - y0};
        done = StretchLinear(static_cast<const uint32_t*>(from) + static_cast<ptrdiff_t>(src.y) * (fromPitch / 4) + src.x,
                             src.w, src.h, fromPitch / 4, static_cast<uint32_t*>(to), w, h, toPitch / 4, white,
                             untinted);
    }
    if (done && !untinted)
        TintedCopyToArgb(static_cast<const uint32_t*>(to), toPitch / 4, static_cast<uint32_t*>(to), toPitch / 4, w, h,
                         {static_cast<uint8_t>(tint >> 16), static_cast<uint8_t>(tint >> 8), static_cast<uint8_t>(tint),
                          static_cast<uint8_t>(tint >> 24)});
    SDL_UnlockTexture(source);
    SDL_UnlockTexture(copy);
    if (!done) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
#endif
}

namespace {
// The copy an upright textured quad of one colour stands for: the texture's part, the screen
// rectangle, the flips and the colour; nothing when the triangles are not one.
struct AlignedCopy {
    SDL_Rect src;
    SDL_FRect dst;
    int flip;
    Color color;
};

std::optional<AlignedCopy> AlignedCopyOf(SDL_Texture* texture, std::span<const Vertex> v, std::span<const int> indices) {
    const std::optional<UprightQuad> quad = UprightQuad::Of(v, indices);
    if (!quad) return {};
    const Color c = v[0].color;
    for (const Vertex& x : v)
        if (!(x.color == c)) return {};
    const bool rowsFirst = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                           v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
    const bool columnsFirst = v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
                              v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y;
    if (!rowsFirst && !columnsFirst) return {};
    const Vertex* left = quad->left;
    const Vertex* right = quad->right;
    const Vertex* top = quad->top;
    const Vertex* bottom = quad->bottom;
    const float u0 = left->uv.x, u1 = right->uv.x, v0 = top->uv.y, v1 = bottom->uv.y;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return {};
    const float ux = std::min(u0, u1), vy = std::min(v0, v1);
    const SDL_Rect src{static_cast<int>(std::lround(ux * tw)), static_cast<int>(std::lround(vy * th)),
                       static_cast<int>(std::lround(std::fabs(u1 - u0) * tw)),
                       static_cast<int>(std::lround(std::fabs(v1 - v0) * th))};
    const SDL_FRect dst{left->position.x, top->position.y, right->position.x - left->position.x,
                        bottom->position.y - top->position.y};
    const int flip = (u0 > u1 ? SDL_FLIP_HORIZONTAL : 0) | (v0 > v1 ? SDL_FLIP_VERTICAL : 0);
    return AlignedCopy{src, dst, flip, c};
}
}  // namespace

bool SdlRenderer::DrawAlignedQuad(const Texture& source, std::span<const Vertex> v, std::span<const int> indices) {
    SDL_Texture* texture = source.native();
    // An upright textured quad of one colour is a plain copy: exact texel mapping, and it avoids
    // the software renderer's triangle filler, which can spill texels at a corner of a large quad.
    const std::optional<AlignedCopy> copy = AlignedCopyOf(texture, v, indices);
    if (!copy) return false;
    SDL_Rect src = copy->src;
    SDL_FRect dst = copy->dst;
    const int flip = copy->flip;
    const Color c = copy->color;
    if (src.w <= 0 || src.h <= 0) return true;  // nothing of the texture shows
    if (CopyAroundOpaqueInterior(source, texture, src, dst, flip, c)) return true;
    Color mod = c;
    Uint8 alpha = ColorByte(c.a);
    if (software_) {
        // The software renderer copies to whole pixels (it truncates the rectangle); a scaled or
        // flipped copy goes through a kept texture of that size, so the copy itself is plain. An
        // opaque tint is kept in that texture too: a tinted blend is several times slower.
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        if (w <= 0 || h <= 0) return true;
        // Large ones (a screen-wide logo) are copied scaled as before, which keeps their
        // memory; cut by a region such a copy samples differently, so the frame is then drawn
        // whole (see TakeInexactRegions).
        const bool scaledCopy = w != src.w || h != src.h || flip != 0;
        // A small copy (a spark) also keeps its colour and translucency in its kept copy: its
        // copy to the screen is then a plain blend, several times cheaper than a tinted,
        // faded one, and the few hundred sizes and shades a spark passes through stay small.
        const bool small = static_cast<long>(w) * h <= kMaxBakedPixels;
        const bool plain = c == Color::White();
        if (scaledCopy && static_cast<long>(w) * h > kMaxPrescaledPixels && !regions_.empty() &&
            !SDL_GetRenderTarget(renderer_)) {
            SDL_Rect clip{};
            SDL_RenderGetClipRect(renderer_, &clip);
            const int x0 = static_cast<int>(dst.x), y0 = static_cast<int>(dst.y);
            if (x0 < clip.x || y0 < clip.y || x0 + w > clip.x + clip.w || y0 + h > clip.y + clip.h) inexactRegions_ = true;
        }
        if ((scaledCopy && static_cast<long>(w) * h <= kMaxPrescaledPixels) || (small && !plain)) {
            const bool bakeTint = ColorByte(c.a) == 255 || small;
            const Uint32 tint = bakeTint ? (Uint32{ColorByte(c.a)} << 24 | Uint32{ColorByte(c.r)} << 16 |
                                            Uint32{ColorByte(c.g)} << 8 | ColorByte(c.b))
                                         : 0xFFFFFFFFu;
            SDL_Texture* scaled = Prescaled(source, {src.x, src.y, src.w, src.h}, w, h, flip, tint);
            if (!scaled) return false;
            texture = scaled;
            src = {0, 0, w, h};
            dst.w = static_cast<float>(w);
            dst.h = static_cast<float>(h);
            if (bakeTint) mod = Color::White();
            if (small) alpha = 255;
        }
    }
    SDL_SetTextureColorMod(texture, ColorByte(mod.r), ColorByte(mod.g), ColorByte(mod.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    if (texture == source.native() && CopyInkBands(source, src, dst, flip)) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return true;
    }
    ++drawCalls_;
    const int shownFlip = texture == source.native() ? flip : 0;
    // SDL truncates the rectangle to whole pixels (towards zero) and copies unscaled when the
    // sizes then match.
    const bool unscaled = static_cast<int>(dst.w) == src.w && static_cast<int>(dst.h) == src.h;
    if (shownFlip == 0 && unscaled &&
        BlendInWindow(texture, src, static_cast<int>(dst.x), static_cast<int>(dst.y))) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return true;
    }
    const int result = SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                                         static_cast<SDL_RendererFlip>(shownFlip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    if (result != 0) Log::Error(kTag, "SDL_RenderCopyExF failed: {}", SDL_GetError());
    return true;
}

bool SdlRenderer::CopyInkBands(const Texture& image, const SDL_Rect& src, const SDL_FRect& dst, int flip) {
    // A blended copy leaves the screen as it was under fully transparent texels, whatever its
    // tint: copying only the bands' inked columns gives the same pixels and blends far fewer
    // (text and icons are mostly space). Only unscaled copies on whole pixels map a texel to a
    // pixel exactly; bands outside the clip are not queued at all.
    const std::vector<InkSpan>& bands = image.inkBands();
    SDL_Texture* texture = image.native();
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (!software_ || bands.empty() || flip != 0 || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        mode != SDL_BLENDMODE_BLEND)
        return false;
    if (dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h) || dst.x != std::floor(dst.x) ||
        dst.y != std::floor(dst.y))
        return false;
    const int dx = static_cast<int>(dst.x) - src.x, dy = static_cast<int>(dst.y) - src.y;  // texture to screen
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = clip.w > 0 && clip.h > 0;
    // Bands in a row with the same columns go as one copy.
    int runTop = 0, runBottom = 0;
    InkSpan run;
    auto flush = [&] {
        if (run.empty() || runBottom <= runTop) return;
        const SDL_Rect from{run.x0, runTop, run.x1 - run.x0, runBottom - runTop};
        const SDL_Rect to{from.x + dx, from.y + dy, from.w, from.h};
        SDL_Rect visible;
        if (clipped && !SDL_IntersectRect(&to, &clip, &visible)) return;
        ++drawCalls_;
        CopyUnscaled(texture, from, to);
    };
    const int first = src.y / Texture::kInkBandRows, last = (src.y + src.h - 1) / Texture::kInkBandRows;
    for (int b = first; b <= last && b < static_cast<int>(bands.size()); ++b) {
        const int top = std::max(src.y, b * Texture::kInkBandRows);
        const int bottom = std::min(src.y + src.h, (b + 1) * Texture::kInkBandRows);
        InkSpan span{std::max(bands[static_cast<size_t>(b)].x0, src.x), std::min(bands[static_cast<size_t>(b)].x1, src.x + src.w)};
        if (span.empty()) span = {};
        if (span == run && top == runBottom) {
            runBottom = bottom;
            continue;
        }
        flush();
        run = span;
        runTop = top;
        runBottom = bottom;
    }
    flush();
    return true;
}

bool SdlRenderer::BlendOntoClearedScreen(const Texture& image, std::span<const Vertex> vertices,
                                         std::span<const int> indices) {
    // The first frame's splash logo: its blend over the cleared screen is worked out without
    // reading the screen, and SDL's software blend of RGBA texels onto the screen's format, which
    // converts every texel, is left out (about three times the time). A clear still to be made is
    // made with it, each pixel of the screen written once.
    SDL_Texture* texture = image.native();
    const std::optional<AlignedCopy> copy = AlignedCopyOf(texture, vertices, indices);
    if (!copy || copy->src.w <= 0 || copy->src.h <= 0 || ColorByte(copy->color.r) != 255 ||
        ColorByte(copy->color.g) != 255 || ColorByte(copy->color.b) != 255 || ColorByte(copy->color.a) != 255)
        return false;
    const SDL_Rect& src = copy->src;
    const SDL_FRect& dst = copy->dst;
    const int flip = copy->flip;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint32 format = 0;
    int access = 0;
    if (!software_ || !window || flip != 0 || SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND ||
        SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    if (dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h) || dst.x != std::floor(dst.x) ||
        dst.y != std::floor(dst.y))
        return false;
    const Rect area = gameArea();
    const SDL_Rect to{static_cast<int>(dst.x + area.x), static_cast<int>(dst.y + area.y), src.w, src.h};
    // All of it on the cleared game area and inside the clip.
    const SDL_Rect inside{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                          static_cast<int>(area.height)};
    SDL_Rect within;
    if (!SDL_IntersectRect(&to, &inside, &within) || !SDL_RectEquals(&within, &to)) return false;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        const SDL_Rect clipInWindow{clip.x + inside.x, clip.y + inside.y, clip.w, clip.h};
        if (!SDL_IntersectRect(&to, &clipInWindow, &within) || !SDL_RectEquals(&within, &to)) return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    void* pixels = nullptr;
    int pitch = 0;
    std::optional<uint32_t> clear;
    if (pendingScreenClear_)
        clear = SDL_MapRGBA(surface->format, ColorByte(pendingScreenClear_->r), ColorByte(pendingScreenClear_->g),
                            ColorByte(pendingScreenClear_->b), ColorByte(pendingScreenClear_->a));
    // The software renderer's lock hands out the texture's own pixels, unchanged.
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer_);  // what was queued before reaches the surface first
    const bool drawn = FlatBlend::Draw(surface, to, static_cast<const uint8_t*>(pixels), pitch, src, clear);
    SDL_UnlockTexture(texture);
    if (!drawn) return false;
    pendingScreenClear_.reset();
    ++drawCalls_;
    return true;
}

bool SdlRenderer::CopyAroundOpaqueInterior(const Texture& image, SDL_Texture* texture, const SDL_Rect& src,
                                           const SDL_FRect& dst, int flip, Color c) {
    // Blending an opaque white texel tinted with an opaque colour gives that colour exactly, so the
    // middle is filled without blending and only the rim is blended: the same pixels, far fewer
    // blended (most of a panel or a pill button is its middle).
    constexpr int kMinInterior = 1024;  // pixels worth an extra fill
    const TexelRect& inner = image.opaqueWhiteInterior();
    if (inner.empty() || flip != 0 || ColorByte(c.a) != 255) return false;
    if (dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h) || dst.x != std::floor(dst.x) ||
        dst.y != std::floor(dst.y))
        return false;
    const int x0 = std::max(inner.x, src.x), y0 = std::max(inner.y, src.y);
    const int x1 = std::min(inner.x + inner.width, src.x + src.w), y1 = std::min(inner.y + inner.height, src.y + src.h);
    if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < kMinInterior) return false;
    const int dx = static_cast<int>(dst.x) - src.x, dy = static_cast<int>(dst.y) - src.y;  // texture to screen
    SDL_SetTextureColorMod(texture, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
    auto copy = [&](int left, int top, int right, int bottom) {
        if (right <= left || bottom <= top) return;
        const SDL_Rect from{left, top, right - left, bottom - top};
        const SDL_Rect to{left + dx, top + dy, right - left, bottom - top};
        ++drawCalls_;
        CopyUnscaled(texture, from, to);
    };
    const int sx1 = src.x + src.w, sy1 = src.y + src.h;
    copy(src.x, src.y, sx1, y0);  // above the middle
    copy(src.x, y1, sx1, sy1);    // below
    copy(src.x, y0, x0, y1);      // left of it
    copy(x1, y0, sx1, y1);        // right of it
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    const SDL_Rect middle{x0 + dx, y0 + dy, x1 - x0, y1 - y0};
    ++drawCalls_;
    if (FillOpaqueInWindow(middle, c)) return true;
    SDL_SetRenderDrawColor(renderer_, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (SDL_RenderFillRect(renderer_, &middle) != 0) Log::Error(kTag, "SDL_RenderFillRect failed: {}", SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

SDL_Surface* SdlRenderer::WindowSurfaceToDrawIn(const SDL_Rect& rect, SDL_Rect& inSurface) {
    // Straight into the window's surface only where SDL itself would draw into it: the software
    // renderer on the screen, its pixels 0x??RRGGBB words.
    if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) return nullptr;
    // As SDL clips a copy: to its clip rectangle, inside the game area, inside the surface.
    const Rect area = gameArea();
    SDL_Rect bounds{0, 0, static_cast<int>(area.width), static_cast<int>(area.height)};
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    if (clip.w > 0 && clip.h > 0 && !SDL_IntersectRect(&bounds, &clip, &bounds)) bounds = {};
    SDL_Rect visible{};
    if (!SDL_IntersectRect(&rect, &bounds, &visible)) visible = {};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    const SDL_Rect moved{visible.x + static_cast<int>(area.x), visible.y + static_cast<int>(area.y), visible.w, visible.h};
    if (!SDL_IntersectRect(&moved, &whole, &inSurface)) inSurface = {};
    SDL_RenderFlush(renderer_);  // draws queued before this one reach the surface first
    return surface;
}

bool SdlRenderer::FillOpaqueInWindow(const SDL_Rect& rect, Color color) {
    // SDL fills with non-temporal stores, which send the pixels past the cache; the blends drawn
    // over them next would read them back from memory.
    SDL_Rect r{};
    SDL_Surface* surface = WindowSurfaceToDrawIn(rect, r);
    if (!surface) return false;
    const Uint32 pixel = SDL_MapRGB(surface->format, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b));
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
        std::fill(row + r.x, row + r.x + r.w, pixel);
    }
    return true;
}

bool SdlRenderer::BlendInWindow(SDL_Texture* texture, const SDL_Rect& src, int x, int y) {
    // SDL's slow case, a blended copy with a tint or a fade (TintedBlend), and its fast one for an
    // untinted copy of 0xAARRGGBB pixels (PlainBlend: kept copies, sparks among them); an untinted
    // copy of R, G, B, A bytes takes another blend of SDL's, which stays with it.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    if (SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888))
        return false;
    const bool plain = (r & g & b & a) == 255;
    if (plain && (format != SDL_PIXELFORMAT_ARGB8888 || !PlainBlendMatchesSdl())) return false;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > tw || src.y + src.h > th) return false;
    SDL_Rect to{};
    SDL_Surface* surface = WindowSurfaceToDrawIn({x, y, src.w, src.h}, to);
    if (!surface) return false;
    if (to.w <= 0 || to.h <= 0) return true;  // clipped away
    // The software renderer's lock hands out the texture's own pixels, to read here.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const Rect area = gameArea();
    const int fromX = src.x + to.x - static_cast<int>(area.x) - x, fromY = src.y + to.y - static_cast<int>(area.y) - y;
    const auto* from = static_cast<const uint32_t*>(pixels) + static_cast<ptrdiff_t>(fromY) * (pitch / 4) + fromX;
    auto* onto = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(to.y) * surface->pitch) + to.x;
    if (plain)
        PlainBlend(from, pitch / 4, onto, surface->pitch / 4, to.w, to.h);
    else
        TintedBlend(from, pitch / 4, format == SDL_PIXELFORMAT_ARGB8888, onto, surface->pitch / 4, to.w, to.h, {r, g, b, a});
    SDL_UnlockTexture(texture);
    return true;
}

void SdlRenderer::CopyUnscaled(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to) {
    if (BlendInWindow(texture, from, to.x, to.y)) return;
    if (SDL_RenderCopy(renderer_, texture, &from, &to) != 0) Log::Error(kTag, "SDL_RenderCopy failed: {}", SDL_GetError());
}

void SdlRenderer::SetClip(std::optional<Rect> clip) {
    if (!clip) {
        if (!SDL_GetRenderTarget(renderer_)) userClip_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels covering the rectangle's pixel centres.
    int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
    int x1 = static_cast<int>(std::lround(clip->x + clip->width));
    int y1 = static_cast<int>(std::lround(clip->y + clip->height));
    SDL_Rect r{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as "no clip"; clip to a pixel outside the output instead.
        r = {-2, -2, 1, 1};
    }
    if (!SDL_GetRenderTarget(renderer_)) userClip_ = NativeRect{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Present() {
    screenCleared_ = false;
    IssuePendingClear();
    ClearRegionsNow();
    if (CloseRequest::Seen()) return;  // a frame cut short by a close request is not shown
    SDL_RenderPresent(renderer_);
    drawCalls_ = 0;
    EndFrame();
}

void SdlRenderer::EndFrame() {
    // Scaled copies not drawn for a few frames go (those of a picture growing through its sizes
    // are each drawn once), so only what stays on screen keeps its pixels.
    constexpr uint64_t kKeptFrames = 2;
    // Small baked copies (sparks) stay a second of drawn frames: each size and shade comes back
    // with the next spark that passes through it, and all of them together take little memory.
    constexpr uint64_t kKeptSmallFrames = 30;
    ++frameClock_;
    std::erase_if(prescaled_, [&](const auto& entry) {
        const long pixels = static_cast<long>(entry.first.width) * entry.first.height;
        const uint64_t kept = pixels <= kMaxBakedPixels ? kKeptSmallFrames : kKeptFrames;
        if (frameClock_ - entry.second.lastUse <= kept) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

bool SdlRenderer::TakeInexactRegions() {
    const bool inexact = inexactRegions_;
    inexactRegions_ = false;
    return inexact;
}

bool SdlRenderer::PresentRegions(std::span<const PixelRect> regions) {
    IssuePendingClear();
    ClearRegionsNow();
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!software_ || !window) return false;
    if (CloseRequest::Seen()) return true;  // a frame cut short by a close request is not shown
    SDL_RenderFlush(renderer_);  // the queued draws reach the window's surface
    const Rect area = gameArea();
    const int dx = static_cast<int>(area.x), dy = static_cast<int>(area.y);
    EndFrame();
    presentScratch_.clear();
    for (const PixelRect& r : regions) presentScratch_.push_back({r.x0 + dx, r.y0 + dy, r.x1 - r.x0, r.y1 - r.y0});
    drawCalls_ = 0;
    if (presentScratch_.empty()) return true;
    if (SDL_UpdateWindowSurfaceRects(window, reinterpret_cast<const SDL_Rect*>(presentScratch_.data()),
                                     static_cast<int>(presentScratch_.size())) != 0) {
        Log::Warning(kTag, "SDL_UpdateWindowSurfaceRects failed: {}", SDL_GetError());
        return false;
    }
    return true;
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(const unsigned char* rgba, int width, int height,
                                                    std::string name) {
    SDL_assert(rgba && width > 0 && height > 0 && "CreateTexture needs pixels and a positive size");
    if (software_) {
        // A streaming texture, whose pixels a tinted copy reads (BlendInWindow).
        return CreateFilledTexture(width, height, std::move(name), [&](uint32_t* pixels, int pitch) {
            for (int y = 0; y < height; ++y)
                std::memcpy(pixels + static_cast<ptrdiff_t>(y) * pitch, rgba + static_cast<ptrdiff_t>(y) * width * 4,
                            static_cast<size_t>(width) * 4);
        });
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    if (!t) {
        Log::Error(kTag, "cannot create texture '{}' ({}x{}): {}", name, width, height, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    return PixelTexture(t, width, height, std::move(name), software_ ? InkBands(rgba, width, height, width) : InkSpans{});
}

std::shared_ptr<Texture> SdlRenderer::PixelTexture(SDL_Texture* t, int width, int height, std::string name,
                                                   InkSpans inkBands) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto texture = std::make_shared<Texture>(t, width, height, std::move(name));
    texture->SetOwner(lifetime_);
    texture->SetInkBands(std::move(inkBands));
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::CreateFilledTexture(int width, int height, std::string name,
                                                          const PixelFill& fill) {
    // Elsewhere a streaming texture would keep a copy of its pixels for as long as it lives.
    if (!software_) return Renderer::CreateFilledTexture(width, height, std::move(name), fill);
    SDL_assert(width > 0 && height > 0 && "CreateFilledTexture needs a positive size");
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        Log::Error(kTag, "cannot create texture '{}' ({}x{}): {}", name, width, height, SDL_GetError());
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    // The software renderer's lock hands out the texture's own pixels: they are written once, here.
    fill(static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(t);
    auto texture = PixelTexture(t, width, height, std::move(name), {});
    // Its ink is found when a copy first asks (the texture's owner keeps `t` alive until then).
    texture->SetInkBandsFinder([t, width, height] {
        void* locked = nullptr;
        int lockedPitch = 0;
        if (SDL_LockTexture(t, nullptr, &locked, &lockedPitch) != 0) return InkSpans{};
        InkSpans bands = InkBands(static_cast<const unsigned char*>(locked), width, height, lockedPitch / 4);
        SDL_UnlockTexture(t);
        return bands;
    });
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::CreateTargetTexture(int width, int height, std::string name) {
    SDL_assert(width > 0 && height > 0 && "CreateTargetTexture needs a positive size");
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                                       height);
    if (!t) {
        Log::Error(kTag, "cannot create target texture '{}' ({}x{}): {}", name, width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto texture = std::make_shared<Texture>(t, width, height, std::move(name));
    texture->SetOwner(lifetime_);
    return texture;
}

bool SdlRenderer::SetTarget(const Texture* target) {
    IssuePendingClear();  // the screen's clears go before anything drawn elsewhere
    ClearRegionsNow();
    SDL_Texture* native = target ? target->native() : nullptr;
    if (target && !native) return false;
    if (SDL_SetRenderTarget(renderer_, native) != 0) {
        Log::Error(kTag, "cannot draw into '{}': {}", target ? target->name() : "the screen", SDL_GetError());
        return false;
    }
    if (!target) ApplyViewport();  // back on the window: its game area again
    return true;
}

void SdlRenderer::SetTextureFilter(const Texture& texture, TextureFilter filter) {
    if (auto* native = texture.native())
        SDL_SetTextureScaleMode(native, filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void SdlRenderer::SetTextureOpaque(const Texture& texture, bool opaque) {
    // A copy without blending is a plain row copy on the software renderer, several times
    // cheaper than blending every pixel.
    if (auto* native = texture.native()) SDL_SetTextureBlendMode(native, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) const {
    IssuePendingClear();
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // Reading takes the viewport's area: widen it to the whole window for the read.
    SDL_RenderSetViewport(renderer_, nullptr);
    const int result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    ApplyViewport();
    if (result != 0) {
        Log::Error(kTag, "SDL_RenderReadPixels failed: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(kTag, "screenshot {}: {}", pngPath, SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!ok) Log::Error(kTag, "cannot write screenshot {}: {}", pngPath, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace qv
