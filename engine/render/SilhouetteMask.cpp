// Rasterising with the same SVG path as the game's sprites, then thresholding alpha.
#include "engine/render/SilhouetteMask.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/render/detail/SurfaceTexture_sdl.h"

namespace qv {

// Turns pictures into square on/off grids and compares them. A mask is built from SVG text, by
// rasterising it and testing alpha, or from rows of characters, and can then be measured for how
// full it is or how far it differs from another. Both builders store size × size flags row by row
// from the top, at index y * size + x, and the comparison reads them back by the same rule.
std::optional<SilhouetteMask> SilhouetteMask::FromSvg(const std::string& svgText, int size) {
    if (size <= 0) return std::nullopt;
    SDL_Surface* drawn = RasteriseSvg(svgText, size);
    if (!drawn) return std::nullopt;
    // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, which is what lets
    // the loop below read alpha at byte 3 of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return std::nullopt;
    SilhouetteMask mask;
    mask.size_ = size;
    mask.on_.assign(static_cast<size_t>(size) * static_cast<size_t>(size), false);
    // The drawn picture keeps its aspect ratio: centre it in the square box.
    const int offsetX = (size - std::min(rgba->w, size)) / 2;
    // A 32 × 20 drawing in a box of 32 gets offsetY 6, so it fills rows 6 to 25 and the rest stay
    // off.
    const int offsetY = (size - std::min(rgba->h, size)) / 2;
    SDL_LockSurface(rgba);
    for (int y = 0; y < std::min(rgba->h, size); ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < std::min(rgba->w, size); ++x)
            if (row[4 * x + 3] >= 128)
                mask.on_[static_cast<size_t>(y + offsetY) * static_cast<size_t>(size) + static_cast<size_t>(x + offsetX)] = true;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return mask;
}

// The number of rows sets the side of the square. Characters beyond that width are ignored, and
// the missing end of a short row stays off.
SilhouetteMask SilhouetteMask::FromRows(const std::vector<std::string>& rows) {
    SilhouetteMask mask;
    mask.size_ = static_cast<int>(rows.size());
    mask.on_.assign(rows.size() * rows.size(), false);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < std::min(rows.size(), rows[y].size()); ++x) mask.on_[y * rows.size() + x] = rows[y][x] == '#';
    return mask;
}

double SilhouetteMask::Coverage() const {
    // A mask without pixels would otherwise divide zero by zero.
    if (on_.empty()) return 0;
    return static_cast<double>(std::count(on_.begin(), on_.end(), true)) / static_cast<double>(on_.size());
}

int SilhouetteMask::Differing(const SilhouetteMask& other, int maxShift) const {
    if (size_ != other.size_) return -1;
    // Rows as bit sets (the masks are small), padded by the shift on every side.
    const int padded = size_ + 2 * maxShift;
    // Each padded row must fit one 64-bit word: size 24 with a shift of 2 needs 28 bits.
    if (padded > 64) return -1;
    const auto rowsOf = [&](const SilhouetteMask& m) {
        std::vector<uint64_t> rows(static_cast<size_t>(padded), 0);
        for (int y = 0; y < m.size_; ++y)
            for (int x = 0; x < m.size_; ++x)
                if (m.on_[static_cast<size_t>(y) * static_cast<size_t>(m.size_) + static_cast<size_t>(x)])
                    rows[static_cast<size_t>(y + maxShift)] |= uint64_t{1} << (x + maxShift);
        return rows;
    };
    const std::vector<uint64_t> mine = rowsOf(*this), theirs = rowsOf(other);
    int best = -1;
    for (int dy = -maxShift; dy <= maxShift; ++dy)
        for (int dx = -maxShift; dx <= maxShift; ++dx) {
            int count = 0;
            for (int y = 0; y < padded; ++y) {
                const int from = y + dy;
                uint64_t row = from >= 0 && from < padded ? theirs[static_cast<size_t>(from)] : 0;
                // The padding means no set bit is lost in a shift, so pixels pushed outside the
                // box still count as differences.
                row = dx >= 0 ? row >> dx : row << -dx;
                count += std::popcount(mine[static_cast<size_t>(y)] ^ row);
            }
            if (best < 0 || count < best) best = count;
        }
    return best;
}

}  // namespace qv
