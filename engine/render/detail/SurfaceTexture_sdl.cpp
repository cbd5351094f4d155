// Decoding pictures with SDL_image and uploading surfaces as textures.
#include "engine/render/detail/SurfaceTexture_sdl.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <optional>
#include <system_error>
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

// Attribute `name` of the root <svg> element, spaces allowed around '='; empty when absent.
std::string_view RootAttribute(std::string_view svg, std::string_view name) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return {};
    size_t at = open + 4;
    auto space = [](char c) { return isspace(static_cast<unsigned char>(c)) != 0; };
    while (at < svg.size() && svg[at] != '>') {
        while (at < svg.size() && space(svg[at])) ++at;
        const size_t nameStart = at;
        while (at < svg.size() && !space(svg[at]) && svg[at] != '=' && svg[at] != '>') ++at;
        const std::string_view attribute = svg.substr(nameStart, at - nameStart);
        while (at < svg.size() && space(svg[at])) ++at;
        if (at >= svg.size() || svg[at] != '=') {
            if (attribute.empty()) ++at;  // a stray '/' or similar
            continue;
        }
        ++at;
        while (at < svg.size() && space(svg[at])) ++at;
        if (at >= svg.size() || (svg[at] != '"' && svg[at] != '\'')) continue;
        const char quote = svg[at++];
        const size_t valueEnd = svg.find(quote, at);
        if (valueEnd == std::string_view::npos) return {};
        if (attribute == name) return svg.substr(at, valueEnd - at);
        at = valueEnd + 1;
    }
    return {};
}

// Reads a number (locale independent) from the front of `text`, moving past it; nothing if none.
std::optional<double> TakeNumber(std::string_view& text) {
    size_t at = 0;
    while (at < text.size() && (isspace(static_cast<unsigned char>(text[at])) || text[at] == ',')) ++at;
    if (at < text.size() && text[at] == '+') ++at;
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), number);
    if (ec != std::errc() || !std::isfinite(number)) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return number;
}

// A length in pixels at 96 dots per inch, as the SVG loader converts units; nothing for a
// percentage or a value that is not a length.
std::optional<double> LengthInPixels(std::string_view value) {
    std::optional<double> number = TakeNumber(value);
    if (!number || *number <= 0) return std::nullopt;
    while (!value.empty() && isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
    struct Unit {
        std::string_view name;
        double pixels;
    };
    static constexpr Unit kUnits[] = {{"px", 1},         {"pt", 96.0 / 72}, {"pc", 16},          {"mm", 96 / 25.4},
                                      {"cm", 96 / 2.54}, {"in", 96},        {"em", 16},          {"ex", 8}};
    if (value.empty()) return number;
    for (const Unit& unit : kUnits)
        if (value.starts_with(unit.name)) return *number * unit.pixels;
    return std::nullopt;
}

// The size the picture is drawn at when no size is asked: its width and height, else its viewBox.
struct NaturalSize {
    double width = 0, height = 0;
};

NaturalSize EstimateNaturalSize(std::string_view svg) {
    NaturalSize size;
    double boxWidth = 0, boxHeight = 0;
    std::string_view box = RootAttribute(svg, "viewBox");
    if (TakeNumber(box) && TakeNumber(box)) {
        boxWidth = TakeNumber(box).value_or(0);
        boxHeight = TakeNumber(box).value_or(0);
    }
    size.width = LengthInPixels(RootAttribute(svg, "width")).value_or(0);
    size.height = LengthInPixels(RootAttribute(svg, "height")).value_or(0);
    // A side the root element does not give is the viewBox's, as the loader takes it.
    if (size.width <= 0) size.width = boxWidth;
    if (size.height <= 0) size.height = boxHeight;
    return size;
}

// The box a picture without any readable size is fitted into.
constexpr int kUnsizedSide = 512;

int BoxSide(double estimate, int maxSide) {
    if (!(estimate > 0)) return std::min(kUnsizedSide, maxSide);
    return static_cast<int>(std::clamp(std::ceil(estimate), 1.0, static_cast<double>(maxSide)));
}

}  // namespace

std::optional<std::pair<int, int>> SvgPixelSize(std::string_view svgText, int maxSide) {
    const NaturalSize natural = EstimateNaturalSize(svgText);
    auto whole = [&](double side) { return side >= 1 && side <= maxSide && side == std::floor(side); };
    if (!whole(natural.width) || !whole(natural.height)) return std::nullopt;
    return std::pair{static_cast<int>(natural.width), static_cast<int>(natural.height)};
}

SDL_Surface* RasteriseSvg(const std::string& svgText, int longSide, int maxSide) {
    // The loader fits the picture into the box it is given, keeping the aspect ratio, so a box no
    // larger than maxSide bounds the raster whatever size the picture declares or how; a picture
    // drawn at its own size gets a box of that size, held to maxSide.
    int boxWidth = std::min(longSide, maxSide), boxHeight = boxWidth;
    if (longSide <= 0) {
        const NaturalSize natural = EstimateNaturalSize(svgText);
        boxWidth = BoxSide(natural.width, maxSide);
        boxHeight = BoxSide(natural.height, maxSide);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, boxWidth, boxHeight);
    SDL_RWclose(rw);
    if (surface && (surface->w > maxSide || surface->h > maxSide)) {
        SDL_SetError("the picture is %dx%d pixels, more than %d on a side", surface->w, surface->h, maxSide);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace qv
