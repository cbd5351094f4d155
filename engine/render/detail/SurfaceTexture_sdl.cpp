// Decoding pictures with SDL_image and uploading surfaces as textures.
#include "engine/render/detail/SurfaceTexture_sdl.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace qv {

std::shared_ptr<Texture> TextureFromSurface(Renderer& renderer, SDL_Surface* surface, std::string name) {
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        Log::Error("render", "no pixels for texture '{}'", name);
        return nullptr;
    }
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::Error("render", "cannot convert pixels of '{}': {}", name, SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> texture;
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
    if (rgba->pitch == rgba->w * 4) {
        texture = renderer.CreateTexture(pixels, rgba->w, rgba->h, std::move(name));
    } else {
        std::string packed(static_cast<size_t>(rgba->w) * rgba->h * 4, '\0');
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(pixels + static_cast<size_t>(y) * rgba->pitch, rgba->w * 4,
                        packed.data() + static_cast<size_t>(y) * rgba->w * 4);
        texture = renderer.CreateTexture(reinterpret_cast<const unsigned char*>(packed.data()), rgba->w, rgba->h,
                                         std::move(name));
    }
    SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return texture;
}

PictureFormat SniffPicture(std::span<const unsigned char> bytes) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()))
        return PictureFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return PictureFormat::Jpeg;
    // SVG is XML text: an optional declaration, comments or a doctype come before the root element.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 4096));
    if (text.find("<svg") != std::string_view::npos) return PictureFormat::Svg;
    return PictureFormat::Unknown;
}

SDL_Surface* DecodeBitmap(std::span<const unsigned char> bytes, PictureFormat format) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    return IMG_LoadTyped_RW(rw, 1, format == PictureFormat::Png ? "PNG" : "JPG");
}

namespace {

// The number in attribute `name` of the root <svg> element, 0 when absent or not a number.
double DeclaredLength(std::string_view svg, std::string_view name) {
    size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return 0;
    size_t close = svg.find('>', open);
    std::string_view tag = svg.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open);
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: preceded by a space and followed by ="..." or ='...'.
        size_t eq = at + name.size();
        if (!isspace(static_cast<unsigned char>(tag[at - 1])) || eq + 1 >= tag.size() || tag[eq] != '=' ||
            (tag[eq + 1] != '"' && tag[eq + 1] != '\''))
            continue;
        // Leading number of the value ("512", "24px"), independent of the process locale.
        std::string_view value = tag.substr(eq + 2, 32);
        double number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        return number;
    }
    return 0;
}

}  // namespace

SDL_Surface* RasteriseSvg(const std::string& svgText, int longSide, int maxSide) {
    if (longSide <= 0) {
        // Pictures from outside may declare any size: draw an oversized one at the largest side allowed.
        double declared = std::max(DeclaredLength(svgText, "width"), DeclaredLength(svgText, "height"));
        if (declared > maxSide) longSide = maxSide;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = longSide > 0 ? IMG_LoadSizedSVG_RW(rw, longSide, longSide) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return surface;
}

}  // namespace qv
