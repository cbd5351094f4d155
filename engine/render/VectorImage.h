// An SVG picture kept as text and rasterised on demand at size buckets, so a sprite drawn at any
// size is sharp while a steady frame reuses the rasters it already has; a picture that stays at
// one size gets a raster of exactly that size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace qv {

class Renderer;
class Texture;

class VectorImage {
public:
    // Rasters kept per picture; the least recently used goes when another size is needed.
    static constexpr int kMaxRasters = 4;
    static constexpr int kMaxSide = 4096;

    // `svgText` as read from the file; `currentColor` is drawn white so that tints colour it.
    VectorImage(std::string svgText, std::string name);
    ~VectorImage();
    VectorImage(const VectorImage&) = delete;
    VectorImage& operator=(const VectorImage&) = delete;

    // The smallest bucket at least `pixels` long: multiples of 32 up to 256, of 128 up to 1024,
    // then of 256, at most kMaxSide.
    static int SizeBucket(int pixels);

    // Frames a size must be asked for before it counts as still, and the largest exact raster.
    static constexpr uint64_t kStillFrames = 3;
    static constexpr int kMaxExactSide = 2048;

    // A raster whose longer side is SizeBucket(longSide), or exactly longSide for the picture's
    // first raster and once that size has been asked for over kStillFrames frames (up to
    // kMaxExactSide); null (logged once) when it cannot be made.
    const Texture* RasterFor(Renderer& renderer, int longSide);

    // The picture's first raster is read from `file` when a run before made it at the same size,
    // and written there when it is made (the splash logo, drawn large on the first frame). One
    // that another version of SDL_image made is made again once the library is open. The file is
    // read from now on, on a thread of its own, so that the first frame finds it read.
    void KeepFirstRasterIn(std::filesystem::path file);

    const std::string& svgText() const { return svgText_; }
    const std::string& name() const { return name_; }
    // Number of rasterisations so far (each is a cache miss).
    int rasterCount() const { return rasterCount_; }

private:
    int RasterSize(int longSide);
    // Whether the raster about to be made goes through the store file: the first one, or one
    // made again in place of a stale one.
    bool throughStore() const;
    // The texture of the stored raster at `bucket`, when the store holds this picture's; null otherwise.
    std::shared_ptr<Texture> StoredTexture(Renderer& renderer, int bucket);
    // A new raster (the caller frees it), kept in the store when it goes through it.
    SDL_Surface* MakeRaster(int bucket);
    struct Raster {
        int bucket = 0;
        std::shared_ptr<Texture> texture;
        uint64_t lastUse = 0;
        uint64_t lastFrame = 0;  // the frame it was last drawn in
    };
    std::string svgText_;
    std::string name_;
    std::vector<Raster> rasters_;
    uint64_t useClock_ = 0;
    int rasterCount_ = 0;
    bool failed_ = false;
    int requestedSize_ = -1;  // the size asked for last, and the frame since which it has been
    uint64_t requestedSince_ = 0;
    std::filesystem::path storeFile_;
    struct StoreRead;                         // the store file being read, until the first raster
    std::unique_ptr<StoreRead> storeRead_;
    int storedRasterMadeBy_ = 0;     // the SDL_image version of a raster read from the store, until checked
    bool storedRasterStale_ = false;  // that version was not the one in use: make and store it again
};

}  // namespace qv
