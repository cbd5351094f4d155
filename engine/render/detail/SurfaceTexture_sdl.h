// SDL surfaces to engine textures, and picture decoding; for engine sources that use SDL directly
// (the user interface's text rendering turns SDL_ttf surfaces into textures with this).
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

class Renderer;
class Texture;

// A texture with the surface's pixels, whatever its pixel format; null (logged) when it fails.
// The surface stays owned by the caller.
std::shared_ptr<Texture> TextureFromSurface(Renderer& renderer, SDL_Surface* surface, std::string name);

enum class PictureFormat { Unknown, Png, Jpeg, Svg };
// Recognises PNG and JPEG by their signatures and SVG by an <svg element near the start.
PictureFormat SniffPicture(std::span<const unsigned char> bytes);

// Decodes PNG or JPEG bytes into a new surface (the caller frees it); null with SDL_image's error.
SDL_Surface* DecodeBitmap(std::span<const unsigned char> bytes, PictureFormat format);
// Rasterises SVG text at its own size (`longSide` <= 0: its width and height in any unit, else its
// viewBox) or so that its longer side is `longSide` pixels, keeping the aspect ratio. Neither side
// of the raster ever exceeds `maxSide`: a larger picture is drawn smaller, and a raster that would
// still be larger is refused. The caller frees the surface; null with SDL_image's error.
// The size in pixels SVG text is rasterised at when no size is asked, when its width and height
// (or its viewBox) are whole numbers of pixels no larger than `maxSide`; nothing otherwise.
std::optional<std::pair<int, int>> SvgPixelSize(std::string_view svgText, int maxSide);
SDL_Surface* RasteriseSvg(const std::string& svgText, int longSide, int maxSide = 4096);

}  // namespace qv
