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
#include <vector>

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
    // One run of equal pixels, in rows top to bottom.
    struct Run {
        uint32_t length;
        uint32_t pixel;
    };
    // A raster as the file holds it.
    struct Stored {
        uint64_t key = 0;
        int madeBy = 0;
        uint32_t format = 0;  // SDL's pixel format
        int width = 0;
        int height = 0;
        std::vector<Run> runs;  // empty when the file holds no sound raster

        explicit operator bool() const { return !runs.empty(); }
        // Writes the pixels into rows of `pitch` pixels.
        void Fill(uint32_t* pixels, int pitch) const;
        // A new surface with the pixels (the caller frees it); null when it cannot be made.
        SDL_Surface* ToSurface() const;
    };
    // The raster the file holds under `key`, or under any key when none is given; an empty one
    // when there is no sound one. Safe to call on any thread.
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
