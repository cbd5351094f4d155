// A GPU texture owned by the renderer backend; shared by sprites through std::shared_ptr.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Texture;

namespace qv {

// How a texture is sampled when drawn larger or smaller than its pixels.
enum class TextureFilter { Linear, Nearest };

// A rectangle of texture pixels (texels); empty when its width or height is not positive.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const TexelRect&) const = default;
};

// The columns [x0, x1) of a band of texture rows that hold any pixel that is not fully
// transparent; empty (x1 <= x0) when the band holds none.
struct InkSpan {
    int x0 = 0, x1 = 0;
    bool empty() const { return x1 <= x0; }
    bool operator==(const InkSpan&) const = default;
};

using InkSpans = std::vector<InkSpan>;

class Texture {
public:
    // Rows of texels per band of `inkBands()`.
    static constexpr int kInkBandRows = 8;

    Texture(SDL_Texture* native, int width, int height, std::string name)
        : native_(native), width_(width), height_(height), name_(std::move(name)), serial_(++lastSerial_) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Unique for the whole run, unlike the address, which a later texture may reuse.
    uint64_t serial() const { return serial_; }
    // The serial of the texture made last: textures made between two readings are their difference.
    static uint64_t lastSerial() { return lastSerial_; }
    // The SDL texture; null once the renderer that made
    // it is gone, because the backend frees its textures with it.
    SDL_Texture* native() const { return alive() ? native_ : nullptr; }
    bool alive() const { return !hasOwner_ || !owner_.expired(); }

    // The part of the texture whose pixels are all opaque white (empty when unknown): drawn
    // unscaled with a colour, it shows that colour exactly, so renderers may fill it instead.
    const TexelRect& opaqueWhiteInterior() const { return opaqueWhiteInterior_; }
    void SetOpaqueWhiteInterior(TexelRect interior) { opaqueWhiteInterior_ = interior; }
    // Where each band of `kInkBandRows` rows, from the top, has pixels that are not fully
    // transparent (empty when unknown): a blended copy leaves the screen as it was everywhere else,
    // so renderers may copy only these parts.
    const std::vector<InkSpan>& inkBands() const {
        if (findInkBands_ && alive()) inkBands_ = std::exchange(findInkBands_, nullptr)();
        return inkBands_;
    }
    void SetInkBands(std::vector<InkSpan> bands) {
        inkBands_ = std::move(bands);
        findInkBands_ = nullptr;
    }
    // As SetInkBands, with the bands worked out by `find` when they are first asked for: a
    // picture drawn only in other ways (the splash logo's first frame) never scans its pixels.
    void SetInkBandsFinder(std::function<InkSpans()> find) {
        inkBands_.clear();
        findInkBands_ = std::move(find);
    }

    // Ties the texture to the lifetime token of the renderer that created it: once the token is
    // gone the native texture counts as freed and is neither drawn nor destroyed again.
    void SetOwner(std::weak_ptr<void> owner) {
        owner_ = std::move(owner);
        hasOwner_ = true;
    }

private:
    SDL_Texture* native_;
    int width_;
    int height_;
    std::string name_;
    std::weak_ptr<void> owner_;
    bool hasOwner_ = false;
    TexelRect opaqueWhiteInterior_;
    mutable std::vector<InkSpan> inkBands_;
    mutable std::function<InkSpans()> findInkBands_;
    uint64_t serial_;
    static inline uint64_t lastSerial_ = 0;
};

}  // namespace qv
