// The Renderer over an SDL_Renderer: triangles through SDL_RenderGeometry with alpha blending.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TriangleSpans.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace qv {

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

    SDL_Renderer* native() const { return renderer_; }
    // Triangles submitted since the last Present (for benchmarks and diagnostics).
    int drawCallsThisFrame() const { return drawCalls_; }

private:
    // Draws an upright single-colour textured quad as a copy; false when the triangles are not one.
    bool DrawAlignedQuad(const Texture& texture, SDL_Texture* native, std::span<const Vertex> vertices,
                         std::span<const int> indices);
    // Draws a copy of a texture's opaque white middle as a plain fill and copies only the rim
    // around it; false (nothing drawn) when the copy is scaled, turned, translucent or off the
    // pixel grid.
    bool CopyAroundOpaqueInterior(const Texture& texture, SDL_Texture* native, const SDL_Rect& src,
                                  const SDL_FRect& dst, int flip, Color color);
    // Fills an upright plain quad of one colour as a rectangle; false when the triangles are not one.
    bool FillAlignedQuad(std::span<const Vertex> vertices, std::span<const int> indices);
    // Software renderer: fills opaque single-colour triangles as row spans; false when they are not.
    bool FillOpaqueTriangles(std::span<const Vertex> vertices, std::span<const int> indices);
    // Laid out as SDL_Vertex (checked in the source), so a frame converts into a reused array.
    struct NativeVertex {
        float x, y;
        unsigned char r, g, b, a;
        float u, v;
    };

    void ApplyViewport() const;

    SDL_Renderer* renderer_;
    float minAspect_ = 0, maxAspect_ = 0;
    std::shared_ptr<int> lifetime_;  // textures made here watch this token
    std::vector<NativeVertex> vertexScratch_;
    struct NativeRect {  // laid out as SDL_Rect
        int x, y, w, h;
    };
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

    std::vector<PixelSpan> spanScratch_;
    std::vector<NativeRect> rectScratch_;
    std::vector<SpanFill> spanFills_;
    uint64_t spanFillClock_ = 0;
    bool software_ = false;  // SDL's software renderer, where plain triangles are slow
    int drawCalls_ = 0;
};

}  // namespace qv
