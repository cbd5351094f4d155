// Pixels of the screen kept from under small translucent quads (particles) just before each was
// blended, in the order they were blended: putting them back in the reverse order takes the quads
// away again, pixel for pixel, so quads that move can be drawn anew without drawing again what
// lies under them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/FrameDamage.h"

namespace qv {

// 32-bit pixels in memory: rows of `pitch` words, `width` x `height` of them.
struct PixelPlane {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
};

class SavedUnder {
public:
    // Keeps the pixels of `rect` (limited to the plane), which the caller is about to draw over.
    void Save(const PixelPlane& plane, const PixelRect& rect);
    // Puts back every block, last saved first, and forgets them. False, with nothing written, when
    // the plane is not the size of the one they were saved from.
    bool Restore(const PixelPlane& plane);
    void Clear();
    // The rectangles kept, in the order they were saved.
    const std::vector<PixelRect>& rects() const { return rects_; }

private:
    std::vector<PixelRect> rects_;
    std::vector<size_t> offsets_;    // each block's first pixel in pixels_
    std::vector<uint32_t> pixels_;   // the blocks' rows, one after another
    size_t used_ = 0;                // pixels of pixels_ holding blocks
    int planeWidth_ = 0, planeHeight_ = 0;  // the plane they were saved from
};

}  // namespace qv
