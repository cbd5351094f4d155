// An SVG picture kept as text and rasterised on demand at size buckets, so a sprite drawn at any
// size is sharp while a steady frame reuses the rasters it already has.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // The smallest bucket at least `pixels` long: multiples of 32 up to 256, of 128 up to 1024,
    // then of 256, at most kMaxSide.
    static int SizeBucket(int pixels);

    // A raster whose longer side is SizeBucket(longSide); null (logged once) when it cannot be made.
    const Texture* RasterFor(Renderer& renderer, int longSide);

    const std::string& svgText() const { return svgText_; }
    const std::string& name() const { return name_; }
    // Number of rasterisations so far (each is a cache miss).
    int rasterCount() const { return rasterCount_; }

private:
    struct Raster {
        int bucket = 0;
        std::shared_ptr<Texture> texture;
        uint64_t lastUse = 0;
    };
    std::string svgText_;
    std::string name_;
    std::vector<Raster> rasters_;
    uint64_t useClock_ = 0;
    int rasterCount_ = 0;
    bool failed_ = false;
};

}  // namespace qv
