// Matching a frame's draws with the shown frame's and turning the difference into rectangles.
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace qv {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void SaveUnderPlan::Clear() {
    savedRects.clear();
    drawOver.clear();
    shown.clear();
    drawnOver = 0;
}

void FrameDamage::Begin(int width, int height) {
    current_.entries.clear();
    current_.pieces.clear();
    current_.savedUnder.clear();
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

bool FrameDamage::AddUnchangedDraw(uint64_t hash) {
    const size_t at = current_.entries.size();
    if (!haveShown_ || at >= shown_.entries.size() || shown_.width != current_.width || shown_.height != current_.height)
        return false;
    const Entry& same = shown_.entries[at];
    if (same.hash != hash || same.wholeScreen || same.overlay) return false;
    Entry e = same;
    e.firstPiece = static_cast<uint32_t>(current_.pieces.size());
    current_.pieces.insert(current_.pieces.end(), shown_.pieces.begin() + same.firstPiece,
                           shown_.pieces.begin() + same.firstPiece + same.pieceCount);
    current_.entries.push_back(e);
    return true;
}

void FrameDamage::AddWholeScreen(uint64_t hash) {
    Entry e;
    e.hash = hash;
    e.firstPiece = static_cast<uint32_t>(current_.pieces.size());
    e.wholeScreen = true;
    current_.entries.push_back(e);
}

void FrameDamage::AddOverlayQuads(uint64_t hash, std::span<const PixelRect> quads) {
    Entry e;
    e.hash = hash;
    e.firstPiece = static_cast<uint32_t>(current_.pieces.size());
    e.pieceCount = static_cast<uint32_t>(quads.size());
    e.overlay = true;
    current_.pieces.insert(current_.pieces.end(), quads.begin(), quads.end());
    current_.entries.push_back(e);
}

void FrameDamage::ForgetSavedUnder() { std::fill(shown_.savedUnder.begin(), shown_.savedUnder.end(), 0); }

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

bool FrameDamage::Compare(float maxShare, std::vector<PixelRect>& regions, SaveUnderPlan* plan) {
    regions.clear();
    if (plan) plan->Clear();
    current_.savedUnder.assign(current_.pieces.size(), 0);
    if (!haveShown_ || shown_.width != current_.width || shown_.height != current_.height) return false;
    if (current_.width <= 0 || current_.height <= 0) return false;
    tilesX_ = (current_.width + kTile - 1) / kTile;
    tilesY_ = (current_.height + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
    rowMarked_.assign(static_cast<size_t>(tilesY_), 0);

    // An order-kept matching: each draw of this frame takes the first shown draw with the same
    // hash after the one matched last. A pixel covered only by matched draws is then covered by
    // the same draws in the same order as on screen, so it cannot have changed; every unmatched
    // draw, old or new, marks its pieces as damaged. With a plan, overlay quads take no part: the plan
    // decides where each of their quads goes.
    const bool apart = plan != nullptr;
    const size_t shownCount = shown_.entries.size();
    auto takesPart = [&](const Entry& e) { return !apart || !e.overlay; };
    // The shown draws sorted by (hash, index), made only when a draw is not the next shown one:
    // most frames repeat most draws in place, and then the next one is the match.
    bool sorted = false;
    auto sortShown = [&] {
        shownOrder_.clear();
        for (uint32_t i = 0; i < shownCount; ++i)
            if (takesPart(shown_.entries[i])) shownOrder_.push_back(i);
        std::sort(shownOrder_.begin(), shownOrder_.end(), [&](uint32_t a, uint32_t b) {
            const uint64_t ha = shown_.entries[a].hash, hb = shown_.entries[b].hash;
            return ha != hb ? ha < hb : a < b;
        });
        sorted = true;
    };
    shownMatched_.assign(shownCount, 0);
    bool whole = false;
    int64_t last = -1;
    size_t next = 0;  // the first shown draw after `last` that takes part
    for (const Entry& e : current_.entries) {
        if (!takesPart(e)) continue;
        while (next < shownCount && !takesPart(shown_.entries[next])) ++next;
        if (next < shownCount && shown_.entries[next].hash == e.hash) {
            shownMatched_[next] = 1;
            last = static_cast<int64_t>(next++);
            continue;
        }
        if (!sorted) sortShown();
        const auto it = std::lower_bound(shownOrder_.begin(), shownOrder_.end(), e.hash, [&](uint32_t i, uint64_t h) {
            const uint64_t hi = shown_.entries[i].hash;
            return hi != h ? hi < h : static_cast<int64_t>(i) <= last;
        });
        if (it != shownOrder_.end() && shown_.entries[*it].hash == e.hash) {
            shownMatched_[*it] = 1;
            last = *it;
            next = *it + 1;
            continue;
        }
        MarkEntry(current_, e, whole);
    }
    for (size_t i = 0; i < shownCount; ++i)
        if (!shownMatched_[i] && takesPart(shown_.entries[i])) MarkEntry(shown_, shown_.entries[i], whole);
    if (whole) return false;
    if (plan) PlanSaveUnder(*plan);

    const long marked = CollectRegions(regions);
    if (static_cast<float>(marked) > maxShare * static_cast<float>(tiles_.size())) {
        regions.clear();
        if (plan) plan->Clear();
        std::fill(current_.savedUnder.begin(), current_.savedUnder.end(), 0);
        return false;
    }
    if (plan && (plan->drawnOver > 0 || !plan->savedRects.empty())) {
        // The blocks put back and the quads blended anew change the screen only under them.
        ClearTiles();
        for (const PixelRect& r : plan->savedRects) MarkTiles(r);
        for (size_t i = 0; i < current_.pieces.size(); ++i)
            if (current_.savedUnder[i]) MarkTiles(current_.pieces[i]);
        CollectRegions(plan->shown);
    }
    return true;
}

void FrameDamage::FindCrossedQuads(const Frame& frame, std::vector<unsigned char>& crossed) {
    // Walks the draws from the last: every draw after a quad is in `above_` when the quad is
    // reached (overlay quads do not count: saved pixels stack under them). Each draw is
    // looked at through the box around its pieces first.
    crossed.assign(frame.pieces.size(), 0);
    above_.clear();
    const PixelRect screen{0, 0, frame.width, frame.height};
    for (size_t k = frame.entries.size(); k-- > 0;) {
        const Entry& e = frame.entries[k];
        if (e.wholeScreen) {
            above_.push_back({screen, 0, 0, true});
            continue;
        }
        if (!e.overlay) {
            if (e.pieceCount == 0) continue;
            PixelRect box = frame.pieces[e.firstPiece];
            for (uint32_t i = e.firstPiece + 1; i < e.firstPiece + e.pieceCount; ++i) {
                const PixelRect& p = frame.pieces[i];
                box = {std::min(box.x0, p.x0), std::min(box.y0, p.y0), std::max(box.x1, p.x1), std::max(box.y1, p.y1)};
            }
            above_.push_back({box, e.firstPiece, e.pieceCount, false});
            continue;
        }
        for (uint32_t i = e.firstPiece; i < e.firstPiece + e.pieceCount; ++i) {
            const PixelRect& quad = frame.pieces[i];
            crossed[i] = std::any_of(above_.begin(), above_.end(), [&](const AboveDraw& a) {
                if (!a.box.Overlaps(quad)) return false;
                if (a.wholeScreen) return true;
                for (uint32_t j = a.firstPiece; j < a.firstPiece + a.pieceCount; ++j)
                    if (frame.pieces[j].Overlaps(quad)) return true;
                return false;
            });
        }
    }
}

void FrameDamage::PlanSaveUnder(SaveUnderPlan& plan) {
    // Every block saved under the shown frame goes back; where a quad of the shown frame saved
    // nothing, a region redraws it (and whatever went back there). A quad of this frame is
    // blended over saved pixels after the regions are drawn without it, so no draw that comes
    // after it may cross it: neither a later draw of another kind nor a later quad that is drawn
    // in the regions. Walking the quads from the last settles each in one pass.
    for (const Entry& e : shown_.entries) {
        if (!e.overlay) continue;
        for (uint32_t i = e.firstPiece; i < e.firstPiece + e.pieceCount; ++i) {
            const bool saved = i < shown_.savedUnder.size() && shown_.savedUnder[i];
            if (saved) {
                plan.savedRects.push_back(shown_.pieces[i]);
            } else {
                MarkTiles(shown_.pieces[i]);
            }
        }
    }
    FindCrossedQuads(current_, currentCrossed_);
    later_.clear();
    for (size_t k = current_.entries.size(); k-- > 0;) {
        const Entry& e = current_.entries[k];
        if (!e.overlay) continue;
        for (uint32_t i = e.firstPiece + e.pieceCount; i-- > e.firstPiece;) {
            const PixelRect& r = current_.pieces[i];
            const bool drawOver = !r.empty() && !currentCrossed_[i] &&
                                  std::none_of(later_.begin(), later_.end(), [&](const PixelRect& b) { return b.Overlaps(r); });
            current_.savedUnder[i] = drawOver;
            if (drawOver || r.empty()) continue;
            later_.push_back(r);
            MarkTiles(r);
        }
    }
    for (const Entry& e : current_.entries) {
        if (!e.overlay) continue;
        for (uint32_t i = e.firstPiece; i < e.firstPiece + e.pieceCount; ++i) {
            plan.drawOver.push_back(current_.savedUnder[i]);
            plan.drawnOver += current_.savedUnder[i];
        }
    }
}

void FrameDamage::ClearTiles() {
    std::fill(tiles_.begin(), tiles_.end(), 0);
    std::fill(rowMarked_.begin(), rowMarked_.end(), 0);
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
