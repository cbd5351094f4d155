// Sprite loading, the sprite cache, the generated sprites and the drawn-size texture choice.
#include "engine/render/Sprites.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorImage.h"
#include "engine/render/detail/SurfaceTexture_sdl.h"
#include "engine/storage/AssetFiles.h"

namespace qv {
namespace {

// Makes sprites from picture bytes, keeps those loaded by path, and picks the texture for a drawn
// size. Load finds and reads a file, then hands its bytes to FromBytes, which branches on the
// sniffed format; sprites made directly from bytes bypass the cache. One shared cache holds the
// loaded sprites and the two generated ones. Textures are made here only while a renderer is
// current, and without one a sprite still gets its size. At draw time a raster of the vector
// picture is preferred to the sprite's own texture.
constexpr const char* kTag = "sprites";

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> byPath;
    std::shared_ptr<const Sprite> white;
    std::shared_ptr<const Sprite> softCircle;
};

// Built on the first call, so using it does not depend on the order in which globals are
// initialised.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The surface stays the caller's to free. The name goes to the texture first and is moved into the
// sprite only afterwards, so these steps must keep their order.
std::shared_ptr<Sprite> SpriteOfSurface(SDL_Surface* surface, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->region = {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
    if (Renderer* renderer = Renderer::Current()) sprite->texture = TextureFromSurface(*renderer, surface, name);
    sprite->name = std::move(name);
    return sprite;
}

// A generated sprite from RGBA pixels; without a renderer it has a size and no texture.
std::shared_ptr<const Sprite> GeneratedSprite(const std::vector<unsigned char>& rgba, int size, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->region = {0, 0, static_cast<float>(size), static_cast<float>(size)};
    if (Renderer* renderer = Renderer::Current()) sprite->texture = renderer->CreateTexture(rgba.data(), size, size, name);
    sprite->pixelsPerUnit = static_cast<float>(size);  // one world unit across
    sprite->name = std::move(name);
    return sprite;
}

// A generated sprite is made on first use, and again when it was made while no renderer was
// current (it has no texture): a renderer that comes later must not inherit a sprite it cannot draw.
bool NeedsMaking(const std::shared_ptr<const Sprite>& generated) {
    return !generated || (!generated->texture && Renderer::Current());
}

}  // namespace

std::shared_ptr<const Sprite> Sprites::FromBytes(std::span<const unsigned char> bytes, std::string name,
                                                 SvgCheck check) {
    const PictureFormat format = SniffPicture(bytes);
    if (format == PictureFormat::Unknown) {
        Log::Error(kTag, "'{}' is not a PNG, JPEG or SVG picture", name);
        return nullptr;
    }
    if (format == PictureFormat::Svg) {
        // The text is copied out of `bytes`, so the caller's buffer need not outlive the sprite.
        // `name` is copied too, because the error messages below still need it.
        auto vector = std::make_shared<VectorImage>(
            std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
        // A picture of a whole number of pixels each way is drawn at its own size unscaled: that
        // is its region, and it is rasterised only at the sizes it is drawn at (a one-pixel raster
        // checks that it can be read). Other pictures are measured by rasterising them.
        if (const auto size = SvgPixelSize(vector->svgText(), VectorImage::kMaxSide)) {
            // WhenDrawn skips the probe, so a sprite comes back even when its text turns out to be
            // unreadable. Only this branch looks at `check`: a picture that has to be measured is
            // rasterised below in either case.
            if (check == SvgCheck::Now) {
                SDL_Surface* probe = RasteriseSvg(vector->svgText(), 1, VectorImage::kMaxSide);
                if (!probe) {
                    Log::Error(kTag, "cannot read SVG '{}': {}", name, SDL_GetError());
                    return nullptr;
                }
                SDL_FreeSurface(probe);
            }
            auto sprite = std::make_shared<Sprite>();
            sprite->region = {0, 0, static_cast<float>(size->first), static_cast<float>(size->second)};
            sprite->name = std::move(name);
            // No texture is set on this path; the vector alone makes valid() true and gives
            // SpriteTexture something to rasterise.
            sprite->vector = std::move(vector);
            return sprite;
        }
        SDL_Surface* surface = RasteriseSvg(vector->svgText(), 0, VectorImage::kMaxSide);
        if (!surface || surface->w <= 0 || surface->h <= 0) {
            // A surface without a size is not an SDL failure, so SDL_GetError() is consulted only
            // when no surface came back.
            Log::Error(kTag, "cannot read SVG '{}': {}", name, surface ? "it has no size" : SDL_GetError());
            if (surface) SDL_FreeSurface(surface);
            return nullptr;
        }
        std::shared_ptr<Sprite> sprite = SpriteOfSurface(surface, std::move(name));
        SDL_FreeSurface(surface);
        // The measuring raster remains as the sprite's texture, which SpriteTexture falls back on
        // when it gets no raster for the drawn size.
        sprite->vector = std::move(vector);
        return sprite;
    }
    SDL_Surface* surface = DecodeBitmap(bytes, format);
    if (!surface) {
        Log::Error(kTag, "cannot decode '{}': {}", name, SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite = SpriteOfSurface(surface, std::move(name));
    SDL_FreeSurface(surface);
    return sprite;
}

// Format and size are checked before decoding, so a refused request costs no pixel memory. Scaling
// is done on the surface rather than at draw time, so the sprite's region is exactly `width` x
// `height` whatever the file held.
std::shared_ptr<const Sprite> Sprites::FromBitmapBytes(std::span<const unsigned char> bytes, std::string name,
                                                       int width, int height, TextureFilter filter) {
    const PictureFormat format = SniffPicture(bytes);
    if (format != PictureFormat::Png && format != PictureFormat::Jpeg) {
        Log::Error(kTag, "'{}' is not a PNG or JPEG picture", name);
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > VectorImage::kMaxSide || height > VectorImage::kMaxSide) {
        Log::Error(kTag, "'{}': {}x{} is not a picture size", name, width, height);
        return nullptr;
    }
    SDL_Surface* decoded = DecodeBitmap(bytes, format);
    if (!decoded) {
        Log::Error(kTag, "cannot decode '{}': {}", name, SDL_GetError());
        return nullptr;
    }
    // When the size already matches, both names mean the same surface. Otherwise the branch frees
    // `decoded` and leaves the new one in `surface`, so either way one surface is left to free at
    // the end.
    SDL_Surface* surface = decoded;
    if (decoded->w != width || decoded->h != height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* source = surface ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        // Blending must be off before the blit, or translucent pixels would be mixed with the
        // empty target instead of copied: red 200 at alpha 128 would darken to about 100.
        const bool scaled = source && SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE) == 0 &&
                            SDL_BlitScaled(source, nullptr, surface, nullptr) == 0;
        if (source) SDL_FreeSurface(source);
        SDL_FreeSurface(decoded);
        if (!scaled) {
            Log::Error(kTag, "cannot scale '{}' to {}x{}: {}", name, width, height, SDL_GetError());
            if (surface) SDL_FreeSurface(surface);
            return nullptr;
        }
    }
    std::shared_ptr<Sprite> sprite = SpriteOfSurface(surface, std::move(name));
    SDL_FreeSurface(surface);
    // The filter is set on the texture, not the sprite, so there is nothing to set when the sprite
    // was made without a renderer.
    if (sprite->texture)
        if (Renderer* renderer = Renderer::Current()) renderer->SetTextureFilter(*sprite->texture, filter);
    return sprite;
}

std::shared_ptr<const Sprite> Sprites::FromBytes(std::string_view bytes, std::string name) {
    return FromBytes(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), std::move(name));
}

std::shared_ptr<const Sprite> Sprites::Load(std::string_view resourcePath, SvgCheck check) {
    Cache& cache = TheCache();
    std::string key(resourcePath);
    // A hit returns the sprite as it was first loaded, whatever `check` says this time. Failures
    // are not stored, so a later call tries the file again.
    if (auto it = cache.byPath.find(key); it != cache.byPath.end()) return it->second;
    std::optional<std::filesystem::path> file = AssetFiles::Resolve(resourcePath, AssetFiles::kSpriteExtensions);
    if (!file) {
        Log::Error(kTag, "no sprite '{}' (.svg, .png or .jpg) under {}", resourcePath, AssetFiles::Root().string());
        return nullptr;
    }
    std::optional<std::string> bytes = AssetFiles::ReadFile(*file);
    if (!bytes) {
        Log::Error(kTag, "cannot read sprite file {}", file->string());
        return nullptr;
    }
    std::shared_ptr<const Sprite> sprite =
        FromBytes(std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()), key, check);
    if (!sprite) {
        // FromBytes has already logged the cause under the resource path; this adds which file on
        // disk it was.
        Log::Error(kTag, "sprite file {} is damaged", file->string());
        return nullptr;
    }
    cache.byPath.emplace(std::move(key), sprite);
    return sprite;
}

std::shared_ptr<const Sprite> Sprites::White() {
    Cache& cache = TheCache();
    // Remaking replaces only the cached pointer; whoever holds the earlier sprite keeps that one.
    if (NeedsMaking(cache.white)) cache.white = GeneratedSprite({255, 255, 255, 255}, 1, "White");
    return cache.white;
}

std::shared_ptr<const Sprite> Sprites::SoftCircle() {
    Cache& cache = TheCache();
    if (NeedsMaking(cache.softCircle)) {
        constexpr int kSize = 64;
        // Every byte starts at 255, so the loop has only the alpha byte of each white pixel to
        // write.
        std::vector<unsigned char> rgba(kSize * kSize * 4, 255);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Distance from the centre in radii; alpha eases from 1 at the centre to 0 at the rim.
                float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                // Pixels in the corners lie more than one radius out (about 1.39 at x 0, y 0), so
                // the clamp turns their negative value into 0.
                float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // The curve is flat at both ends, which avoids a visible ring at the rim. Halfway
                // out t is 0.5 and alpha is stored as 128; at t 0.25 it is about 0.156, stored as
                // 40.
                float alpha = t * t * (3 - 2 * t);
                rgba[(y * kSize + x) * 4 + 3] = static_cast<unsigned char>(std::lround(alpha * 255));
            }
        }
        cache.softCircle = GeneratedSprite(rgba, kSize, "SoftCircle");
    }
    return cache.softCircle;
}

void Sprites::TrimUnused() {
    // A count of 1 means the cache is the sole holder. The generated sprites are not in `byPath`,
    // so they stay.
    std::erase_if(TheCache().byPath, [](const auto& entry) { return entry.second.use_count() == 1; });
}

size_t Sprites::cachedCount() { return TheCache().byPath.size(); }

// Gives up only the cache's own references: a sprite held elsewhere lives on together with its
// texture.
void Sprites::ClearCache() {
    Cache& cache = TheCache();
    cache.byPath.clear();
    cache.white.reset();
    cache.softCircle.reset();
}

const Texture* SpriteTexture(const Sprite& sprite, int drawnPixelWidth, int drawnPixelHeight, Rect* regionOut) {
    Renderer* renderer = Renderer::Current();
    if (sprite.vector && renderer && drawnPixelWidth > 0 && drawnPixelHeight > 0 && sprite.region.width > 0 &&
        sprite.region.height > 0) {
        // The larger ratio makes the raster cover both directions under uneven stretching. A 100 ×
        // 50 picture drawn at 200 × 150 has ratios 2 and 3, so it is requested with a long side of
        // 300.
        const float scale = std::max(drawnPixelWidth / sprite.region.width, drawnPixelHeight / sprite.region.height);
        // Taking off 0.01 before rounding up absorbs float error: 300.001 stays 300 instead of
        // becoming 301.
        const int longSide =
            static_cast<int>(std::ceil(std::max(sprite.region.width, sprite.region.height) * scale - 0.01f));
        if (const Texture* raster = sprite.vector->RasterFor(*renderer, longSide)) {
            if (regionOut)
                *regionOut = {0, 0, static_cast<float>(raster->width()), static_cast<float>(raster->height())};
            return raster;
        }
    }
    // Reached for bitmaps, without a renderer, for an empty size, or when no raster could be had.
    // The region is filled in even if the texture returned is null, so callers must test the
    // pointer.
    if (regionOut) *regionOut = sprite.region;
    return sprite.texture.get();
}

}  // namespace qv
