// Saving and putting back blocks of a pixel plane.
#include "engine/render/SavedUnder.h"

#include <algorithm>
#include <cstring>

namespace qv {

void SavedUnder::Save(const PixelPlane& plane, const PixelRect& rect) {
    // The first block after a Clear fixes the plane size that Restore checks; later blocks must
    // come from the same plane.
    if (rects_.empty()) {
        planeWidth_ = plane.width;
        planeHeight_ = plane.height;
    }
    const PixelRect r = rect.Intersect({0, 0, plane.width, plane.height});
    // A rectangle wholly off the plane is still recorded, as an empty one, so rects() has one
    // entry for each call.
    const PixelRect kept = r.empty() ? PixelRect{} : r;
    rects_.push_back(kept);
    offsets_.push_back(used_);
    if (kept.empty()) return;
    const size_t rowPixels = static_cast<size_t>(kept.x1 - kept.x0);
    const size_t at = used_;
    used_ += rowPixels * static_cast<size_t>(kept.y1 - kept.y0);
    // Grown, never shrunk: a steady frame's blocks write into memory already there.
    if (pixels_.size() < used_) pixels_.resize(std::max(used_, pixels_.size() * 2));
    // Taken after the resize, which may move the storage. A 3 x 2 block saved after 10 pixels
    // starts at 10 and leaves used_ at 16.
    uint32_t* out = pixels_.data() + at;
    for (int y = kept.y0; y < kept.y1; ++y, out += rowPixels)
        std::memcpy(out, plane.pixels + static_cast<size_t>(y) * plane.pitch + kept.x0, rowPixels * sizeof(uint32_t));
}

bool SavedUnder::Restore(const PixelPlane& plane) {
    const bool fits = rects_.empty() || (plane.width == planeWidth_ && plane.height == planeHeight_);
    if (fits) {
        // Where two blocks overlap, the later one holds pixels with the earlier quad already
        // blended in. Putting it back first lets the earlier block then write the untouched
        // pixels.
        for (size_t i = rects_.size(); i-- > 0;) {
            const PixelRect& r = rects_[i];
            if (r.empty()) continue;
            const size_t rowPixels = static_cast<size_t>(r.x1 - r.x0);
            const uint32_t* in = pixels_.data() + offsets_[i];
            for (int y = r.y0; y < r.y1; ++y, in += rowPixels)
                std::memcpy(plane.pixels + static_cast<size_t>(y) * plane.pitch + r.x0, in, rowPixels * sizeof(uint32_t));
        }
    }
    // Blocks are forgotten on a size mismatch too, so they cannot be written into a later frame.
    Clear();
    return fits;
}

void SavedUnder::Clear() {
    rects_.clear();
    offsets_.clear();
    used_ = 0;
}

}  // namespace qv
