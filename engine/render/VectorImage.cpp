// SVG rasters by size bucket, and at the exact size of a still picture.
#include "engine/render/VectorImage.h"

#include <algorithm>
#include <future>

#include "engine/core/CloseRequest.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/os/SharedLibrary.h"
#include "engine/render/OpaqueInterior.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlImageOnDemand.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/RasterStore_sdl.h"
#include "engine/render/detail/SurfaceTexture_sdl.h"

namespace qv {
namespace {

// nanosvg paints currentColor grey; white lets the vertex colour tint the picture exactly.
std::string WhiteCurrentColor(std::string text) {
    static constexpr std::string_view kCurrent = "currentColor";
    for (size_t at = text.find(kCurrent); at != std::string::npos; at = text.find(kCurrent, at + 7))
        text.replace(at, kCurrent.size(), "#ffffff");
    return text;
}

}  // namespace

VectorImage::VectorImage(std::string svgText, std::string name)
    : svgText_(WhiteCurrentColor(std::move(svgText))), name_(std::move(name)) {
    rasters_.reserve(kMaxRasters);
}

struct VectorImage::StoreRead {
    std::future<RasterStore::Stored> result;
    // The raster read, now that it is wanted (waiting for the read if it still runs).
    RasterStore::Stored Take() { return result.get(); }
};

VectorImage::~VectorImage() = default;

void VectorImage::KeepFirstRasterIn(std::filesystem::path file) {
    storeFile_ = std::move(file);
    // Any raster the file holds: whether its key is this picture's at the size it is drawn at is
    // known only then.
    storeRead_ = std::make_unique<StoreRead>();
    storeRead_->result = std::async(std::launch::async, [store = RasterStore(storeFile_)] { return store.Read(); });
}

int VectorImage::SizeBucket(int pixels) {
    if (pixels <= 32) return 32;
    auto roundUp = [](int v, int step) { return (v + step - 1) / step * step; };
    int bucket = pixels <= 256 ? roundUp(pixels, 32) : pixels <= 1024 ? roundUp(pixels, 128) : roundUp(pixels, 256);
    return std::min(bucket, kMaxSide);
}

int VectorImage::RasterSize(int longSide) {
    // A size asked for over several frames is a still picture: it gets a raster of exactly that
    // size, which the renderer copies pixel for pixel instead of scaling it every frame. Sizes
    // that keep changing (an animation) share the buckets' rasters.
    const uint64_t frame = Time::frameCount();
    if (longSide != requestedSize_) {
        requestedSize_ = longSide;
        requestedSince_ = frame;
    }
    const bool still = frame >= requestedSince_ + kStillFrames;
    if (still && longSide > 0 && longSide <= kMaxExactSide) return longSide;
    return SizeBucket(longSide);
}

bool VectorImage::throughStore() const {
    return !storeFile_.empty() && (rasterCount_ == 0 || storedRasterStale_);
}

std::shared_ptr<Texture> VectorImage::StoredTexture(Renderer& renderer, int bucket) {
    if (!throughStore() || storedRasterStale_) return nullptr;
    const uint64_t key = RasterStore::Key(svgText_, bucket);
    RasterStore::Stored stored = storeRead_ ? storeRead_->Take() : RasterStore(storeFile_).Read(key);
    storeRead_.reset();
    // The renderer takes RGBA pixels; the rasteriser's are, and another file is not this picture's.
    if (!stored || stored.key != key || stored.format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    TexelRect interior;
    std::shared_ptr<Texture> texture = renderer.backend().CreateFilledTexture(
        stored.width, stored.height, name_, [&](uint32_t* pixels, int pitch) {
            stored.Fill(pixels, pitch);
            interior = OpaqueWhiteInterior(pixels, stored.width, stored.height, pitch);
        });
    if (!texture) return nullptr;
    texture->SetOpaqueWhiteInterior(interior);
    storedRasterMadeBy_ = stored.madeBy;
    return texture;
}

SDL_Surface* VectorImage::MakeRaster(int bucket) {
    SDL_Surface* surface = RasteriseSvg(svgText_, bucket);
    if (!throughStore()) return surface;
    storedRasterStale_ = false;
    if (surface && !RasterStore(storeFile_).Save(RasterStore::Key(svgText_, bucket), surface))
        Log::Warning("render", "cannot keep the raster of '{}' in {}", name_, storeFile_.string());
    return surface;
}

const Texture* VectorImage::RasterFor(Renderer& renderer, int longSide) {
    // A raster read back from the store was made by the SDL_image of an earlier run. Once the
    // library is open (the first frame goes without it), one that another version made is made
    // again, and stored in its place.
    if (storedRasterMadeBy_ != 0 && SdlImageLibrary().ready()) {
        if (storedRasterMadeBy_ != RasterStore::RasteriserVersion()) {
            rasters_.clear();
            storedRasterStale_ = true;
        }
        storedRasterMadeBy_ = 0;
    }
    const int wanted = RasterSize(longSide);
    // The first raster of a picture is made at the size it is first drawn at: most pictures never
    // change size, and one that does moves on to the buckets.
    const bool first = rasters_.empty() && longSide > 0 && longSide <= kMaxExactSide;
    const int bucket = first ? longSide : wanted;
    const bool exact = bucket == longSide && bucket != SizeBucket(longSide);
    ++useClock_;
    const uint64_t frame = Time::frameCount();
    // A raster of exactly the size asked for is the best there is, whatever made it.
    Raster* found = nullptr;
    for (Raster& r : rasters_)
        if (r.bucket == longSide || (r.bucket == bucket && !found)) found = &r;
    if (found) {
        found->lastUse = useClock_;
        found->lastFrame = frame;
        return found->texture.get();
    }
    // A still picture's exact raster replaces the rasters it no longer draws with.
    if (exact) std::erase_if(rasters_, [&](const Raster& r) { return r.lastFrame < frame; });
    if (failed_) return nullptr;
    if (CloseRequest::Seen()) return nullptr;  // the window is closing: the raster would never be seen
    std::shared_ptr<Texture> texture = StoredTexture(renderer, bucket);
    if (!texture) {
        SDL_Surface* surface = MakeRaster(bucket);
        if (!surface) {
            Log::Error("render", "cannot rasterise SVG '{}' at {} px: {}", name_, bucket, SDL_GetError());
            failed_ = true;
            return nullptr;
        }
        texture = TextureFromSurface(renderer, surface, name_);
        if (texture && surface->format->BytesPerPixel == 4 && surface->format->Amask != 0 && !SDL_MUSTLOCK(surface))
            texture->SetOpaqueWhiteInterior(OpaqueWhiteInterior(static_cast<const uint32_t*>(surface->pixels),
                                                                surface->w, surface->h, surface->pitch / 4));
        SDL_FreeSurface(surface);
    }
    if (!texture) return nullptr;
    ++rasterCount_;
    if (static_cast<int>(rasters_.size()) < kMaxRasters) {
        rasters_.push_back({bucket, std::move(texture), useClock_, frame});
        return rasters_.back().texture.get();
    }
    auto oldest = std::min_element(rasters_.begin(), rasters_.end(),
                                   [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
    *oldest = {bucket, std::move(texture), useClock_, frame};
    return oldest->texture.get();
}

}  // namespace qv
