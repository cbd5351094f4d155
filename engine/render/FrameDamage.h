// Which parts of the screen a frame changes: the draws of each frame (a hash and the pixel bounds
// of each draw's pieces) are compared with those of the frame on screen, and the bounds of every
// draw that is not in both, in the same order, are the damage. Drawing only the damaged
// rectangles over the kept frame then gives the same pixels as drawing everything. Overlay quads
// (sparks, a fading prompt) may instead be taken away and drawn anew over pixels saved from under them (see SaveUnderPlan).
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

// How a frame's overlay quads are shown when little else moved around them: the pixels saved
// from under the shown frame's quads are put back (last saved first), the regions are drawn
// without the quads that are blended over saved pixels, and those are then blended in draw order,
// each after saving the pixels under it. A quad is drawn in the regions instead when a later draw
// of its frame would cross it there (a draw of another kind, or a quad drawn in the regions), and
// a region redraws every quad of the shown frame that saved nothing.
struct SaveUnderPlan {
    // The rectangles saved under the shown frame's quads, in the order they were saved.
    std::vector<PixelRect> savedRects;
    // For each overlay quad of this frame, in draw order: blended over saved pixels (1) or drawn
    // in the regions (0).
    std::vector<unsigned char> drawOver;
    // Where the blocks put back and the quads blended anew change the screen (tiles joined into
    // rectangles), to show besides the regions.
    std::vector<PixelRect> shown;
    int drawnOver = 0;  // quads of this frame blended over saved pixels
    void Clear();
};

class FrameDamage {
public:
    // Starts this frame's list of draws on a screen of `width` x `height` pixels.
    void Begin(int width, int height);
    // A draw whose pixels all lie inside `pieces` (already limited to its clip and the screen).
    void AddDraw(uint64_t hash, std::span<const PixelRect> pieces);
    // Adds the draw `hash` with the pieces of the shown frame's draw in the same place, when that
    // one has the same hash on a screen of the same size (a draw that did not change has the same
    // pieces); false, adding nothing, otherwise.
    bool AddUnchangedDraw(uint64_t hash);
    // A draw that may touch every pixel (a clear).
    void AddWholeScreen(uint64_t hash);
    // Overlay quads (particles, a fading prompt): one rectangle for each quad (empty for one that
    // draws nothing), in the order they are drawn.
    void AddOverlayQuads(uint64_t hash, std::span<const PixelRect> quads);

    // Compares this frame's draws with those of the frame on screen. True when only part of the
    // screen changed and that part covers at most `maxShare` of it: `regions` then holds the
    // rectangles to draw again (a screen-sized grid of small tiles, joined into rectangles).
    // False when nothing is on screen yet, the screen size changed, or too much changed.
    // With `plan`, overlay quads that changed are left out of the regions where they can be taken
    // away and drawn anew over saved pixels (see SaveUnderPlan); the quads of this frame the plan
    // blends over saved pixels count as saved once this frame is committed.
    bool Compare(float maxShare, std::vector<PixelRect>& regions, SaveUnderPlan* plan = nullptr);
    // This frame's draws are what the screen shows now.
    void Commit();
    // Nothing is known about the screen (its pixels were lost or drawn by someone else).
    void Forget() { haveShown_ = false; }
    // No pixels are kept from under the shown frame's overlay quads (the frame was drawn otherwise).
    void ForgetSavedUnder();

    static constexpr int kTile = 8;  // pixels: small enough to follow a particle closely

private:
    struct Entry {
        uint64_t hash = 0;
        uint32_t firstPiece = 0, pieceCount = 0;
        bool wholeScreen = false;
        bool overlay = false;  // each piece one overlay quad
    };
    struct Frame {
        std::vector<Entry> entries;
        std::vector<PixelRect> pieces;
        // For the pieces of overlay quads: drawn over pixels saved from under them.
        std::vector<unsigned char> savedUnder;
        int width = 0, height = 0;
    };
    // Marks the tiles under `r`; false when it stands for the whole screen.
    void MarkTiles(const PixelRect& r);
    void MarkEntry(const Frame& frame, const Entry& e, bool& whole);
    // Joins the marked tiles into rectangles; returns how many tiles are marked.
    long CollectRegions(std::vector<PixelRect>& regions) const;
    void ClearTiles();
    // For each piece of `frame`: whether it is an overlay quad that a later draw crosses.
    void FindCrossedQuads(const Frame& frame, std::vector<unsigned char>& crossed);
    // Decides which overlay quads of this frame are blended over saved pixels; marks the tiles of
    // the others and of the shown frame's quads that saved nothing.
    void PlanSaveUnder(SaveUnderPlan& plan);

    Frame current_, shown_;
    bool haveShown_ = false;
    std::vector<uint32_t> shownOrder_;  // indices of shown_ entries sorted by (hash, index)
    struct AboveDraw {
        PixelRect box;  // around its pieces
        uint32_t firstPiece, pieceCount;
        bool wholeScreen;
    };
    std::vector<AboveDraw> above_;  // draws after the ones looked at
    std::vector<unsigned char> currentCrossed_;
    std::vector<PixelRect> later_;  // quads drawn in the regions after the one looked at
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
