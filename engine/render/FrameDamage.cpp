// Matching a frame's draws with the shown frame's and turning the difference into rectangles.
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace qv {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void FrameDamage::Begin(int width, int height) {
    current_.entries.clear();
    current_.pieces.clear();
    current_.width = width;
    current_.height = height;
}

void FrameDamage::AddDraw(uint64_t hash, std::span<const PixelRect> pieces) {
    Entry e;
    e.hash = hash;
    e.firstPiece = static_cast<uint32_t>(current_.pieces.size());
    for (const PixelRect& p : pieces)
        if (!p.empty()) current_.pieces.push_back(p);
    e.pieceCount = static_cast<uint32_t>(current_.pieces.size()) - e.firstPiece;
    current_.entries.push_back(e);
}

void FrameDamage::AddWholeScreen(uint64_t hash) {
    Entry e;
    e.hash = hash;
    e.firstPiece = static_cast<uint32_t>(current_.pieces.size());
    e.wholeScreen = true;
    current_.entries.push_back(e);
}

void FrameDamage::Commit() {
    std::swap(shown_, current_);
    haveShown_ = true;
}

void FrameDamage::MarkTiles(const PixelRect& r) {
    const PixelRect c = r.Intersect({0, 0, current_.width, current_.height});
    if (c.empty()) return;
    const int tx0 = c.x0 / kTile, tx1 = (c.x1 - 1) / kTile;
    const int ty0 = c.y0 / kTile, ty1 = (c.y1 - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty) {
        std::memset(&tiles_[static_cast<size_t>(ty) * tilesX_ + tx0], 1, static_cast<size_t>(tx1 - tx0 + 1));
        rowMarked_[static_cast<size_t>(ty)] = 1;
    }
}

void FrameDamage::MarkEntry(const Frame& frame, const Entry& e, bool& whole) {
    if (e.wholeScreen) {
        whole = true;
        return;
    }
    for (uint32_t i = 0; i < e.pieceCount; ++i) MarkTiles(frame.pieces[e.firstPiece + i]);
}

bool FrameDamage::Compare(float maxShare, std::vector<PixelRect>& regions) {
    regions.clear();
    if (!haveShown_ || shown_.width != current_.width || shown_.height != current_.height) return false;
    if (current_.width <= 0 || current_.height <= 0) return false;
    tilesX_ = (current_.width + kTile - 1) / kTile;
    tilesY_ = (current_.height + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
    rowMarked_.assign(static_cast<size_t>(tilesY_), 0);

    // An order-kept matching: each draw of this frame takes the first shown draw with the same
    // hash after the one matched last. A pixel covered only by matched draws is then covered by
    // the same draws in the same order as on screen, so it cannot have changed; every unmatched
    // draw, old or new, marks its pieces as damaged.
    const size_t shownCount = shown_.entries.size();
    shownOrder_.resize(shownCount);
    std::iota(shownOrder_.begin(), shownOrder_.end(), 0u);
    std::sort(shownOrder_.begin(), shownOrder_.end(), [&](uint32_t a, uint32_t b) {
        const uint64_t ha = shown_.entries[a].hash, hb = shown_.entries[b].hash;
        return ha != hb ? ha < hb : a < b;
    });
    shownMatched_.assign(shownCount, 0);
    bool whole = false;
    int64_t last = -1;
    for (const Entry& e : current_.entries) {
        const auto it = std::lower_bound(shownOrder_.begin(), shownOrder_.end(), e.hash, [&](uint32_t i, uint64_t h) {
            const uint64_t hi = shown_.entries[i].hash;
            return hi != h ? hi < h : static_cast<int64_t>(i) <= last;
        });
        if (it != shownOrder_.end() && shown_.entries[*it].hash == e.hash) {
            shownMatched_[*it] = 1;
            last = *it;
            continue;
        }
        MarkEntry(current_, e, whole);
    }
    for (size_t i = 0; i < shownCount; ++i)
        if (!shownMatched_[i]) MarkEntry(shown_, shown_.entries[i], whole);
    if (whole) return false;

    const long marked = CollectRegions(regions);
    if (static_cast<float>(marked) > maxShare * static_cast<float>(tiles_.size())) {
        regions.clear();
        return false;
    }
    return true;
}

long FrameDamage::CollectRegions(std::vector<PixelRect>& regions) const {
    // Runs of marked tiles in each row; a run with the same ends as one in the row above extends
    // that rectangle downwards, so a blob becomes one rectangle or a few. Rows with nothing marked
    // and nothing open above are passed over whole (most of the screen, most frames).
    const int w = current_.width, h = current_.height;
    auto emit = [&](const Open& o, int y1) {
        regions.push_back({o.a * kTile, o.y0 * kTile, std::min(o.b * kTile, w), std::min(y1 * kTile, h)});
    };
    long marked = 0;
    open_.clear();
    for (int ty = 0; ty <= tilesY_; ++ty) {
        const bool rowMarked = ty < tilesY_ && rowMarked_[static_cast<size_t>(ty)];
        if (!rowMarked && open_.empty()) continue;
        next_.clear();
        size_t k = 0;  // open_ is in order of a
        const unsigned char* row = rowMarked ? &tiles_[static_cast<size_t>(ty) * tilesX_] : nullptr;
        for (int tx = 0; row && tx < tilesX_;) {
            const void* found = std::memchr(row + tx, 1, static_cast<size_t>(tilesX_ - tx));
            if (!found) break;
            tx = static_cast<int>(static_cast<const unsigned char*>(found) - row);
            const int a = tx;
            while (tx < tilesX_ && row[tx]) ++tx;
            const int b = tx;
            marked += b - a;
            while (k < open_.size() && open_[k].a < a) emit(open_[k++], ty);
            if (k < open_.size() && open_[k].a == a && open_[k].b == b) {
                next_.push_back(open_[k++]);
            } else {
                if (k < open_.size() && open_[k].a == a) emit(open_[k++], ty);
                next_.push_back({a, b, ty});
            }
        }
        while (k < open_.size()) emit(open_[k++], ty);
        std::swap(open_, next_);
    }
    return marked;
}

}  // namespace qv
