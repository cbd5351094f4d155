// The drawing interface the world and the user interface submit to; the SDL backend implements it.
// Coordinates are output pixels with (0, 0) at the top left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture.h"

namespace qv {

struct Sprite;

struct Vertex {
    Vec2 position;  // output pixels
    Color color;
    Vec2 uv;        // normalized texture coordinates
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // The renderer of the running world, null when there is none (for example in pure logic tests).
    static Renderer* Current() { return current_; }
    static void SetCurrent(Renderer* r) { current_ = r; }

    virtual Vec2 outputSize() const = 0;
    virtual void Clear(Color color) = 0;
    // Textured (or, with a null texture, plain coloured) triangles.
    virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Quads drawn over the rest that change on their own (particles, a fading prompt): four
    // vertices (bottom-left, bottom-right, top-right, top-left) and six indices each (0 1 2 0 2 3
    // from the quad's first vertex). Drawn as those triangles; a window's idle check notes each
    // quad, so that the next frame can take them away and blend the new ones over pixels saved
    // from under them.
    virtual void DrawOverlayQuads(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
        DrawTriangles(texture, vertices, indices);
    }
    // Limits drawing to a pixel rectangle; nullopt removes the limit.
    virtual void SetClip(std::optional<Rect> clip) = 0;
    virtual void Present() = 0;

    // Pixel texture from RGBA bytes (4 bytes a pixel, rows top to bottom).
    virtual std::shared_ptr<Texture> CreateTexture(const unsigned char* rgba, int width, int height,
                                                   std::string name) = 0;
    // Writes the pixels of a new texture: RGBA bytes as 32-bit words, rows of `pitch` words.
    using PixelFill = std::function<void(uint32_t* pixels, int pitch)>;
    // A pixel texture whose pixels `fill` writes, in place where the backend allows it (the
    // software renderer's textures are plain memory), so that a large one is not made twice;
    // otherwise into a buffer given to CreateTexture.
    virtual std::shared_ptr<Texture> CreateFilledTexture(int width, int height, std::string name,
                                                         const PixelFill& fill);
    // The renderer that really draws: itself, or the backend a wrapper (a recorder, the idle
    // check's hashing pass) passes texture creation to. Caches of textures compare it, so that a
    // wrapper's pass reuses them, and draw their textures with it.
    virtual Renderer& backend() { return *this; }
    // False for a pass that only looks at the draws (the idle check's hash): caches then hand it
    // the draws themselves, since a texture remade in place would look unchanged to it.
    virtual bool drawsPixels() const { return true; }
    const Renderer& backend() const { return const_cast<Renderer*>(this)->backend(); }

    // A texture to draw into, transparent black at first; null when the backend has none.
    virtual std::shared_ptr<Texture> CreateTargetTexture(int /*width*/, int /*height*/, std::string /*name*/) {
        return nullptr;
    }
    // Directs drawing into `target` (a texture from CreateTargetTexture), or back to the screen
    // with null; false when the backend refuses.
    virtual bool SetTarget(const Texture* /*target*/) { return false; }
    // How `texture` is sampled from now on (textures start linear). Backends without filtering
    // ignore it.
    virtual void SetTextureFilter(const Texture& texture, TextureFilter filter) {
        (void)texture;
        (void)filter;
    }
    // Whether `texture` is drawn without blending (its pixels replace those under it, alpha and
    // all), for textures known to be opaque everywhere; textures start blended. Backends without
    // blending modes ignore it.
    virtual void SetTextureOpaque(const Texture& texture, bool opaque) {
        (void)texture;
        (void)opaque;
    }
    // Writes the current frame to a PNG file; false with a logged error when it fails.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;

    // Draws a quad with corners in the order bottom-left, bottom-right, top-right, top-left and
    // a texture region given in normalized coordinates (v grows downwards).
    void DrawQuad(const Texture* texture, const Vec2 corners[4], Rect uv, Color color);

private:
    static inline Renderer* current_ = nullptr;
};

}  // namespace qv
