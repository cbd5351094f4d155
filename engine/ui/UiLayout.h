// The layout pass and what it leaves behind: per canvas, the graphics to draw in order with their
// placement, alpha, raycast blocking and clip. Internal to the user-interface module.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Graphic.h"

namespace qv {

class Canvas;
class RectTransform;
class ScrollRect;
class World;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Handle<Graphic> handle;  // raycasts may come after the graphic was destroyed
    GraphicPlacement placement;
    int clip = -1;  // index into UiLayout::clips, -1 for none
    bool blocksRaycasts = true;
};

struct UiCanvasBatch {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    int treeOrder = 0;
    std::vector<UiDrawItem> items;
};

class UiLayout {
public:
    static UiLayout& Instance();

    // Lays out every canvas of `world` for a screen of `screen` pixels. True when it raised a
    // scroll view's listeners afterwards (which may have changed what it placed).
    bool Run(const World& world, Vec2 screen);
    void Clear();

    // Batches in drawing order (back to front).
    size_t batchCount() const { return order_.size(); }
    const UiCanvasBatch& batch(size_t drawIndex) const { return batches_[order_[drawIndex]]; }
    const Rect& clip(int index) const { return clips_[static_cast<size_t>(index)]; }

    // The local affine of a node's own position, rotation and scale.
    static Affine LocalAffine(const Node* node);
    // How many times the tree has been walked for its root canvases (only when it changed).
    uint64_t rootWalks() const { return rootWalks_; }

private:
    struct Context {
        UiCanvasBatch* batch = nullptr;
        Affine canvasToScreen;
        float pixelsPerUnit = 1;
        float alpha = 1;
        bool blocksRaycasts = true;
        int clip = -1;
        ScrollRect* scroll = nullptr;
        const Node* viewNode = nullptr;
        bool viewKnown = false;
        float viewTop = 0;
        float viewHeight = 0;
    };

    void FindRootCanvases(Node* node);
    void LayoutRootCanvas(Node* node, Canvas* canvas, Vec2 screen);
    void VisitElement(Node* node, const Affine& parentMatrix, const Rect& parentRect, Context ctx);
    UiCanvasBatch* NewBatch(Canvas* canvas);
    int PushClip(const Rect& screenRect, int outer);
    void PlaceScrollContent(RectTransform* rt, const Rect& rect, Context& ctx, const Affine& parentMatrix,
                            Affine& matrix);

    std::vector<UiCanvasBatch> batches_;
    size_t used_ = 0;
    std::vector<size_t> order_;
    std::vector<Rect> clips_;
    std::vector<Handle<ScrollRect>> changed_;
    // The outermost enabled canvases in tree order, as of `rootsVersion_` of `rootsOf_`.
    std::vector<std::pair<Node*, Canvas*>> rootCanvases_;
    const World* rootsOf_ = nullptr;
    uint64_t rootsVersion_ = 0;
    bool rootsKnown_ = false;
    uint64_t rootWalks_ = 0;
};

}  // namespace qv
