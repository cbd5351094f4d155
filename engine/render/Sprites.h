// Loading sprites from the assets folder or from bytes, and choosing the texture to draw a sprite
// with at a given pixel size (SVG sprites are rasterised at the size they are drawn at).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace qv {

class Texture;

// The texture to draw `sprite` with when it covers `drawnPixelWidth` x `drawnPixelHeight` output
// pixels, and (through `regionOut`, when not null) the region of that texture to sample, in texture
// pixels. Bitmap sprites return their own texture and region. SVG sprites return a raster made for
// a size bucket at least as large as the drawn size (cached per picture and bucket, so a steady frame
// neither rasterises nor allocates). Null when the sprite has nothing to draw.
// Uses Renderer::Current() to create rasters; without a renderer it returns the sprite's own texture.
const Texture* SpriteTexture(const Sprite& sprite, int drawnPixelWidth, int drawnPixelHeight,
                             Rect* regionOut);

// When an SVG picture of a set size is found readable: at once, by a one-pixel raster (which needs
// SDL_image), or only when it is first drawn, where one that cannot be read logs its error and
// draws nothing. The splash logo waits: its first raster comes from the store, without SDL_image.
enum class SvgCheck { Now, WhenDrawn };

class Sprites {
public:
    // Loads the resource path under the assets root (AssetFiles::Root()) trying ".svg", ".png",
    // ".jpg" in that order; results are cached by path. A missing or unreadable file logs an error naming the path and returns null.
    static std::shared_ptr<const Sprite> Load(std::string_view resourcePath, SvgCheck check = SvgCheck::Now);
    // A sprite from the bytes of a PNG, JPEG or SVG file (the format is sniffed from the bytes), for
    // pictures from downloaded bundles. Not cached. Null with a logged error when the bytes are not
    // a picture.
    static std::shared_ptr<const Sprite> FromBytes(std::span<const unsigned char> bytes, std::string name,
                                                   SvgCheck check = SvgCheck::Now);
    static std::shared_ptr<const Sprite> FromBytes(std::string_view bytes, std::string name);

    // A sprite from the bytes of a PNG or JPEG file, scaled to `width` x `height` pixels when the
    // picture has another size, sampled with `filter` (for downloaded pictures of a described size).
    // Null with a logged error when the bytes are not such a picture or a size is not positive.
    static std::shared_ptr<const Sprite> FromBitmapBytes(std::span<const unsigned char> bytes, std::string name,
                                                         int width, int height, TextureFilter filter);

    // A 1x1 white sprite for plain filled shapes (tint it with the vertex colour).
    static std::shared_ptr<const Sprite> White();
    // A 64x64 white disc whose alpha falls off smoothly to the edge, for halos and particles.
    static std::shared_ptr<const Sprite> SoftCircle();

    // Drops every cached sprite and raster (call before the renderer goes away).
    static void ClearCache();
    // Drops the loaded sprites nothing else holds any more (with their textures and rasters), as
    // after a scene change; the next Load reads them again.
    static void TrimUnused();
    // Sprites loaded from files and kept for reuse.
    static size_t cachedCount();
};

}  // namespace qv
