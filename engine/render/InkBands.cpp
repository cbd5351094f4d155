// Ink extents of a picture, band by band.
#include "engine/render/InkBands.h"

#include <algorithm>

namespace qv {

// Narrows one span per band by scanning its rows inward from both edges, stopping at the extent
// already found; unusable input gives the same empty result as a picture with nothing to leave
// out.
InkSpans InkBands(const unsigned char* rgba, int width, int height, int pitch) {
    InkSpans bands;
    if (!rgba || width <= 0 || height <= 0 || pitch < width) return bands;
    bool saves = false;  // some band leaves out a column
    for (int top = 0; top < height; top += Texture::kInkBandRows) {
        InkSpan span{width, 0};
        const int bottom = std::min(height, top + Texture::kInkBandRows);
        for (int y = top; y < bottom; ++y) {
            const unsigned char* alpha = rgba + static_cast<size_t>(y) * pitch * 4 + 3;
            int x0 = 0;
            while (x0 < span.x0 && alpha[x0 * 4] == 0) ++x0;
            // Reached only while the band has no ink yet; after ink at columns 3 to 5 (span 3, 6),
            // a transparent row stops at 3 and 6 and changes nothing.
            if (x0 == width) continue;  // a transparent row
            int x1 = width;
            while (x1 > span.x1 && alpha[(x1 - 1) * 4] == 0) --x1;
            span.x0 = std::min(span.x0, x0);
            span.x1 = std::max(span.x1, x1);
        }
        if (span.x0 >= span.x1) span = {};
        saves = saves || span.x0 > 0 || span.x1 < width;
        bands.push_back(span);
    }
    if (!saves) bands.clear();
    return bands;
}

}  // namespace qv
