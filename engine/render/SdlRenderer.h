// The Renderer over an SDL_Renderer: triangles through SDL_RenderGeometry with alpha blending.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <span>
#include <vector>

#include "engine/render/FrameDamage.h"
#include "engine/render/Renderer.h"
#include "engine/render/SavedUnder.h"
#include "engine/render/TriangleSpans.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Surface;

namespace qv {

struct OverlayQuad;

class SdlRenderer : public Renderer {
public:
    // `sdlRenderer` is not owned and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* sdlRenderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The size of the game area (see SetAspectRange), which is what the game draws in.
    Vec2 outputSize() const override;
    // Clears the whole window: the game area in `color`, the bars beside it a darker shade.
    void Clear(Color color) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void SetClip(std::optional<Rect> clip) override;
    void Present() override;
    void SetTextureFilter(const Texture& texture, TextureFilter filter) override;
    void SetTextureOpaque(const Texture& texture, bool opaque) override;
    std::shared_ptr<Texture> CreateFilledTexture(int width, int height, std::string name,
                                                 const PixelFill& fill) override;
    std::shared_ptr<Texture> CreateTexture(const unsigned char* rgba, int width, int height,
                                           std::string name) override;
    std::shared_ptr<Texture> CreateTargetTexture(int width, int height, std::string name) override;
    bool SetTarget(const Texture* target) override;
    // Writes the frame drawn so far. The software renderer (headless) still holds the frame after
    // Present; accelerated renderers may not, so call it before Present there.
    bool SaveScreenshot(const std::string& pngPath) override;

    // Limits the game area to width/height ratios in [minAspect, maxAspect] (0: no limit): in a
    // window of another shape the game draws in the largest centred rectangle of such a shape,
    // pillarboxed or letterboxed. Without limits the area is the whole window.
    void SetAspectRange(float minAspect, float maxAspect);
    // The game area in window pixels, and the window's whole drawable size.
    Rect gameArea() const;
    Vec2 fullOutputSize() const;

    // Reads the frame drawn so far, bars included, as RGBA bytes, rows top to bottom; false when
    // SDL refuses.
    bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) const;

    // Limits the drawing on the screen (not into textures) to `regions`: disjoint rectangles of
    // game-area pixels, each draw made once per region it meets, under the clip the caller sets.
    // Overlay quads flagged in `overlaysLeftOut` (one flag a quad, in draw order) are not drawn
    // there. Empty: the whole screen again.
    void SetRegions(std::span<const PixelRect> regions, std::span<const unsigned char> overlaysLeftOut = {});
    void DrawOverlayQuads(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    // Shows only `regions` of the window's surface (the software renderer draws into it, so the
    // rest keeps the last frame's pixels); false when the window cannot, and the caller then
    // presents in full.
    bool PresentRegions(std::span<const PixelRect> regions);
    // Overlay quads blended over pixels saved from under them (see SaveUnderPlan), in the window's
    // surface. Puts back the saved blocks, last saved first, and forgets them; false, with nothing
    // written, when the blocks kept are not those of `expected` (the frame must then be drawn
    // whole).
    bool PutBackSavedUnder(std::span<const PixelRect> expected);
    // Blends each quad flagged in `drawOver` as the whole overlay draw would, after saving the
    // pixels under its bounds; these become the blocks kept. False, drawing nothing, when the
    // quads do not fit the flags or the surface is gone (the frame must then be drawn whole).
    bool DrawOverSaved(std::span<const OverlayQuad> quads, std::span<const unsigned char> drawOver);
    void ForgetSavedUnder();
    // Whether the window's surface is plain 32-bit pixels the renderer draws into (software).
    bool CanSaveUnder();
    // True (once) when the regions drawn since the last call cut a large scaled copy, which SDL
    // then samples unlike a whole copy, or met other overlay quads than the ones left out: the frame
    // must be drawn whole instead.
    bool TakeInexactRegions();
    // Scaled copies up to this size go through a kept copy of their size (see Prescaled).
    static constexpr long kMaxPrescaledPixels = 512 * 512;
    // Copies up to this size keep their tint and translucency in their kept copy too.
    static constexpr long kMaxBakedPixels = 48 * 48;
    bool software() const { return software_; }

    // The SDL renderer, for drawing with SDL directly: a clear still waiting is made first.
    SDL_Renderer* native() const {
        IssuePendingClear();
        return renderer_;
    }
    // Triangles submitted since the last Present (for benchmarks and diagnostics).
    int drawCallsThisFrame() const { return drawCalls_; }

private:
    // `t` (RGBA pixels) as a texture of this renderer, blended and filtered as pictures are.
    std::shared_ptr<Texture> PixelTexture(SDL_Texture* t, int width, int height, std::string name, InkSpans inkBands);
    struct NativeRect {  // laid out as SDL_Rect
        int x, y, w, h;
    };
    // After each shown frame: the clock of the kept scaled copies, and those unused go.
    void EndFrame();
    // Draws the triangles once in each region they meet.
    void DrawInRegions(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // Draws the triangles under the clip SDL holds now.
    void DrawTrianglesNow(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // Draws an upright single-colour textured quad as a copy; false when the triangles are not one.
    bool DrawAlignedQuad(const Texture& texture, std::span<const Vertex> vertices,
                         std::span<const int> indices);
    // Copies only the inked columns of each band of rows of an unscaled, blended copy of
    // `texture` (see Texture::inkBands); false (nothing drawn) when it cannot.
    bool CopyInkBands(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, int flip);
    // Software renderer, on a screen nothing was drawn on since it was cleared: blends an
    // upright, unscaled, untinted copy of `texture` straight into the window's surface, knowing
    // what lies under it (FlatBlend); false (nothing drawn) when it cannot.
    bool BlendOntoClearedScreen(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // The software renderer's clear of the whole screen waits for the draw after it, which may
    // make it itself (BlendOntoClearedScreen); anything that needs the screen's pixels or draws
    // elsewhere makes it first.
    void IssuePendingClear() const;
    // Draws a copy of a texture's opaque white middle as a plain fill and copies only the rim
    // around it; false (nothing drawn) when the copy is scaled, turned, translucent or off the
    // pixel grid.
    bool CopyAroundOpaqueInterior(const Texture& texture, SDL_Texture* native, const SDL_Rect& src,
                                  const SDL_FRect& dst, int flip, Color color);
    // Software renderer: draws the textured triangles quad by quad as copies when every quad is
    // an upright one (particles); false, drawing nothing, when one is not.
    bool DrawAlignedQuads(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // Software renderer: `src` of `texture` scaled (and flipped, and tinted) to `w` x `h`, kept while it is used, so
    // that the copy to the screen is unscaled. SDL's scaled copies sample differently once a clip
    // cuts them; unscaled ones clip exactly, so a frame drawn in regions equals one drawn whole.
    SDL_Texture* Prescaled(const Texture& texture, const NativeRect& src, int w, int h, int flip, uint32_t tint);
    // The window's surface when a draw of `rect` (game-area pixels) would go straight into it, with
    // the part of it SDL would draw (clipped, in surface pixels) in `inSurface`; null otherwise.
    SDL_Surface* WindowSurfaceToDrawIn(const SDL_Rect& rect, SDL_Rect& inSurface);
    // Fills `rect` with an opaque colour straight in the window's surface; false when it cannot.
    bool FillOpaqueInWindow(const SDL_Rect& rect, Color color);
    // An unscaled blended copy of `src` at (x, y) under the texture's tint and fade, blended
    // straight in the window's surface with SDL's arithmetic (TintedBlend, or PlainBlend without a
    // tint); false, drawing nothing, when SDL would blend it with another arithmetic or its pixels
    // cannot be read.
    bool BlendInWindow(SDL_Texture* texture, const SDL_Rect& src, int x, int y);
    // An unscaled copy, through BlendInWindow when it can.
    void CopyUnscaled(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to);
    // `src` of a streaming texture of RGBA bytes stretched to `w` x `h` with `tint` (0xAARRGGBB)
    // multiplied in, as a streaming texture of the same pixels SDL's own scaled copy would give;
    // null when the source is not such a texture.
    SDL_Texture* StretchedCopy(const Texture& image, const NativeRect& src, int w, int h, uint32_t tint);
    // Fills an upright plain quad of one colour as a rectangle; false when the triangles are not one.
    bool FillAlignedQuad(std::span<const Vertex> vertices, std::span<const int> indices);
    // Clears the regions now, when a clear of them has been put off.
    void ClearRegionsNow();
    // Whether the triangles are an opaque plain upright quad over every region, unclipped.
    bool CoversRegions(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) const;
    // Fills the regions with `color` straight in the window's surface; false when the window has
    // no surface of 32-bit pixels to fill.
    bool FillRegionsInWindow(Color color);
    // The game area's pixels in the window's surface (after the queued draws reached it); none
    // when drawing goes to a texture or the surface is not plain 32-bit memory.
    std::optional<PixelPlane> WindowPlane();
    // Software renderer: fills opaque single-colour triangles as row spans; false when they are not.
    bool FillOpaqueTriangles(std::span<const Vertex> vertices, std::span<const int> indices);
    // Laid out as SDL_Vertex (checked in the source), so a frame converts into a reused array.
    struct NativeVertex {
        float x, y;
        unsigned char r, g, b, a;
        float u, v;
    };

    void ApplyViewport() const;
    // The game area inside an output of `full` pixels under the aspect range.
    Rect GameAreaOf(Vec2 full) const;

    SDL_Renderer* renderer_;
    float minAspect_ = 0, maxAspect_ = 0;
    mutable Vec2 areaFor_{-1, -1};  // the output size `area_` was worked out for
    mutable Rect area_;
    std::shared_ptr<int> lifetime_;  // textures made here watch this token
    std::vector<NativeVertex> vertexScratch_;
    // The rectangles that fill one set of opaque triangles, by runs of one colour.
    struct SpanFill {
        struct Run {
            size_t first, count;
            unsigned char r, g, b;
        };
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        int width = 0, height = 0;
        std::vector<Run> runs;
        std::vector<NativeRect> rects;
        uint64_t lastUse = 0;
    };
    SpanFill& SpanFillFor(std::span<const Vertex> vertices, std::span<const int> indices, int width, int height);

    struct PrescaledKey {
        uint64_t serial;
        int x, y, w, h;  // the texture's part
        int width, height, flip;
        uint32_t tint;  // 0xAARRGGBB multiplied into the copy
        bool operator==(const PrescaledKey&) const = default;
    };
    struct PrescaledKeyHash {
        size_t operator()(const PrescaledKey& k) const {
            size_t h = std::hash<uint64_t>()(k.serial);
            for (int part : {k.x, k.y, k.w, k.h, k.width, k.height, k.flip, static_cast<int>(k.tint)})
                h = h * 1000003u ^ std::hash<int>()(part);
            return h;
        }
    };
    struct PrescaledCopy {
        SDL_Texture* texture = nullptr;
        uint64_t lastUse = 0;
    };
    std::unordered_map<PrescaledKey, PrescaledCopy, PrescaledKeyHash> prescaled_;
    uint64_t frameClock_ = 0;
    bool inexactRegions_ = false;
    bool screenCleared_ = false;  // the whole screen was cleared and nothing drawn on it since
    mutable std::optional<Color> pendingScreenClear_;  // that clear, not yet made
    bool drawingOnCleared_ = false;  // the draw under way is the first on a cleared screen
    std::vector<PixelRect> regions_;
    std::optional<Color> pendingClear_;  // a clear of the regions put off until the next draw
    SavedUnder savedUnder_;  // pixels under the overlay quads on screen
    std::vector<unsigned char> overlaysLeftOut_;  // by the regions being drawn
    size_t overlayCursor_ = 0;                   // overlay quads the regions have met
    std::optional<NativeRect> userClip_;  // the clip the caller set, in game-area pixels
    std::vector<NativeRect> presentScratch_;
    std::vector<PixelSpan> spanScratch_;
    std::vector<NativeRect> rectScratch_;
    std::vector<SpanFill> spanFills_;
    uint64_t spanFillClock_ = 0;
    bool software_ = false;  // SDL's software renderer, where plain triangles are slow
    int drawCalls_ = 0;
};

}  // namespace qv
