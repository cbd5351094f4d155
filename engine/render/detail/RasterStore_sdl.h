// A picture's raster kept on disk between runs, so that a large SVG drawn at start-up (the splash
// logo) is read back instead of rasterised again. One file holds one raster, run-length coded,
// under a key of the picture's text and the size it was rasterised at, with the version of the
// SDL_image that made it; a file whose key differs, or that is damaged in any way, is simply not
// used. The version is not part of the key: reading the raster back must not need SDL_image, which
// the first frame does without; the picture checks it once the library is open (VectorImage).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qv {

class RasterStore {
public:
    explicit RasterStore(std::filesystem::path file) : file_(std::move(file)) {}

    // The key of the raster of `svgText` fitted into a box of `side` pixels.
    static uint64_t Key(std::string_view svgText, int side);
    // The version of the SDL_image in use (SDL_VERSIONNUM), which may draw differently from
    // another; 0 without the library. Opens it.
    static int RasteriserVersion();

    // A new surface (the caller frees it) with the stored pixels when the file holds a sound
    // raster under `key`; null otherwise. `madeBy`, when given, gets the version that made it.
    SDL_Surface* Load(uint64_t key, int* madeBy = nullptr) const;
    // The raster the file holds under `key`, or under any key when none is given, with its key
    // and maker; a null surface (the caller frees any other) when there is no sound one. Safe to
    // call on any thread.
    struct Stored {
        SDL_Surface* surface = nullptr;
        uint64_t key = 0;
        int madeBy = 0;
    };
    Stored Read(std::optional<uint64_t> key = std::nullopt) const;
    // Replaces the file with `surface` (32 bits a pixel) under `key`, made by SDL_image `madeBy`,
    // written whole or not at all; false when it could not be written or the surface has another
    // depth.
    bool Save(uint64_t key, SDL_Surface* surface, int madeBy = RasteriserVersion()) const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace qv
