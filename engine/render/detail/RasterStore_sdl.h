// A picture's raster kept on disk between runs, so that a large SVG drawn at start-up (the splash
// logo) is read back instead of rasterised again. One file holds one raster, run-length coded,
// under a key of the picture's text and the size it was rasterised at; a file whose key differs,
// or that is damaged in any way, is simply not used.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace qv {

class RasterStore {
public:
    explicit RasterStore(std::filesystem::path file) : file_(std::move(file)) {}

    // The key of the raster of `svgText` fitted into a box of `side` pixels by this build's
    // rasteriser (its version is part of the key, as another version may draw differently).
    static uint64_t Key(std::string_view svgText, int side);

    // A new surface (the caller frees it) with the stored pixels when the file holds a sound
    // raster under `key`; null otherwise.
    SDL_Surface* Load(uint64_t key) const;
    // Replaces the file with `surface` (32 bits a pixel) under `key`, written whole or not at all;
    // false when it could not be written or the surface has another depth.
    bool Save(uint64_t key, SDL_Surface* surface) const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace qv
