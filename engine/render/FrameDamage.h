// Which parts of the screen a frame changes: the draws of each frame (a hash and the pixel bounds
// of each draw's pieces) are compared with those of the frame on screen, and the bounds of every
// draw that is not in both, in the same order, are the damage. Drawing only the damaged
// rectangles over the kept frame then gives the same pixels as drawing everything.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qv {

// Whole pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class FrameDamage {
public:
    // Starts this frame's list of draws on a screen of `width` x `height` pixels.
    void Begin(int width, int height);
    // A draw whose pixels all lie inside `pieces` (already limited to its clip and the screen).
    void AddDraw(uint64_t hash, std::span<const PixelRect> pieces);
    // A draw that may touch every pixel (a clear).
    void AddWholeScreen(uint64_t hash);

    // Compares this frame's draws with those of the frame on screen. True when only part of the
    // screen changed and that part covers at most `maxShare` of it: `regions` then holds the
    // rectangles to draw again (a screen-sized grid of small tiles, joined into rectangles).
    // False when nothing is on screen yet, the screen size changed, or too much changed.
    bool Compare(float maxShare, std::vector<PixelRect>& regions);
    // This frame's draws are what the screen shows now.
    void Commit();
    // Nothing is known about the screen (its pixels were lost or drawn by someone else).
    void Forget() { haveShown_ = false; }

    static constexpr int kTile = 8;  // pixels: small enough to follow a particle closely

private:
    struct Entry {
        uint64_t hash = 0;
        uint32_t firstPiece = 0, pieceCount = 0;
        bool wholeScreen = false;
    };
    struct Frame {
        std::vector<Entry> entries;
        std::vector<PixelRect> pieces;
        int width = 0, height = 0;
    };
    // Marks the tiles under `r`; false when it stands for the whole screen.
    void MarkTiles(const PixelRect& r);
    void MarkEntry(const Frame& frame, const Entry& e, bool& whole);
    // Joins the marked tiles into rectangles; returns how many tiles are marked.
    long CollectRegions(std::vector<PixelRect>& regions) const;

    Frame current_, shown_;
    bool haveShown_ = false;
    std::vector<uint32_t> shownOrder_;  // indices of shown_ entries sorted by (hash, index)
    std::vector<unsigned char> shownMatched_;
    std::vector<unsigned char> tiles_;
    std::vector<unsigned char> rowMarked_;  // a row of tiles with any marked
    int tilesX_ = 0, tilesY_ = 0;
    struct Open {
        int a, b, y0;
    };
    mutable std::vector<Open> open_, next_;
};

}  // namespace qv
