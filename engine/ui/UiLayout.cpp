// The layout pass: walks every root, lays out each canvas top-down and records what to draw.
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace qv {
namespace {

// Relies on a default Affine being the identity, so that setting the two offsets makes a pure
// move.
Affine Translation(Vec2 t) {
    Affine m;
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

// The components of one node the layout cares about.
struct NodeParts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
    GridLayoutGroup* grid = nullptr;
    ContentSizeFitter* fitter = nullptr;
    ScrollRect* scroll = nullptr;
    // A flag is enough here: the clip comes from the node's own rectangle, and nothing is read
    // from the mask component.
    bool mask = false;
};

// What a component is to the layout, found by casts once and then kept on the component.
enum class Role : uint8_t { Unknown = 0, Other, Rect, Graphic, Group, Canvas, Grid, Fitter, Scroll, Mask };

// Zero (Unknown) marks a component that has not been cast yet. Other is stored too, so a component
// the layout ignores also pays for the casts once. The first cast that matches decides the role.
Role RoleOf(Component* c) {
    if (const uint8_t cached = c->cachedRole()) return static_cast<Role>(cached);
    Role role = Role::Other;
    if (dynamic_cast<RectTransform*>(c)) role = Role::Rect;
    else if (dynamic_cast<Graphic*>(c)) role = Role::Graphic;
    else if (dynamic_cast<CanvasGroup*>(c)) role = Role::Group;
    else if (dynamic_cast<Canvas*>(c)) role = Role::Canvas;
    else if (dynamic_cast<GridLayoutGroup*>(c)) role = Role::Grid;
    else if (dynamic_cast<ContentSizeFitter*>(c)) role = Role::Fitter;
    else if (dynamic_cast<ScrollRect*>(c)) role = Role::Scroll;
    else if (dynamic_cast<RectMask*>(c)) role = Role::Mask;
    c->SetCachedRole(static_cast<uint8_t>(role));
    return role;
}

// Gathers the parts in one walk over the components. The first usable one of each kind wins and
// later duplicates are ignored; a kind that is absent stays null.
NodeParts PartsOf(const Node* node) {
    NodeParts p;
    for (size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->component(i);
        if (c->IsDestroying()) continue;
        const Role role = RoleOf(c);
        if (role == Role::Other) continue;
        // The rectangle is taken before the enabled check, so a disabled RectTransform still
        // places its node, while the other kinds count only when enabled.
        if (role == Role::Rect) {
            if (!p.rect) p.rect = static_cast<RectTransform*>(c);
            continue;
        }
        if (!c->enabled()) continue;
        switch (role) {
            case Role::Graphic:
                if (!p.graphic) p.graphic = static_cast<Graphic*>(c);
                break;
            case Role::Group:
                if (!p.group) p.group = static_cast<CanvasGroup*>(c);
                break;
            case Role::Canvas:
                if (!p.canvas) p.canvas = static_cast<Canvas*>(c);
                break;
            case Role::Grid:
                if (!p.grid) p.grid = static_cast<GridLayoutGroup*>(c);
                break;
            case Role::Fitter:
                if (!p.fitter) p.fitter = static_cast<ContentSizeFitter*>(c);
                break;
            case Role::Scroll:
                if (!p.scroll) p.scroll = static_cast<ScrollRect*>(c);
                break;
            case Role::Mask: p.mask = true; break;
            default: break;
        }
    }
    return p;
}

Canvas* EnabledCanvas(const Node* node) {
    for (size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->component(i);
        if (c->IsDestroying() || !c->enabled()) continue;
        if (RoleOf(c) == Role::Canvas) return static_cast<Canvas*>(c);
    }
    return nullptr;
}

}  // namespace

UiLayout& UiLayout::Instance() {
    static UiLayout instance;
    return instance;
}

// Scales first, then turns, then moves. With scale (2, 1) and a turn of 90 degrees, the point (1,
// 0) goes to (0, 2) before the position is added.
Affine UiLayout::LocalAffine(const Node* node) {
    // Most elements are not turned: cos(+0) and sin(+0) are exactly 1 and +0, without the calls.
    const float degrees = node->localRotation();
    // Minus zero takes the slow path because sin(-0) is -0, so the shortcut gives exactly the
    // values the calls would give.
    const bool upright = degrees == 0 && !std::signbit(degrees);
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = upright ? 1.0f : std::cos(r), sn = upright ? 0.0f : std::sin(r);
    Vec3 s = node->localScale();
    Vec3 p = node->localPosition();
    return Affine{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y, 0};
}

// Batches are emptied but not removed, so their item storage is reused by the next pass; used_
// says how many are live. The list of root canvases survives, since it depends on the tree and not
// on a pass.
void UiLayout::Clear() {
    for (auto& b : batches_) b.items.clear();
    used_ = 0;
    order_.clear();
    clips_.clear();
    changed_.clear();
}

UiCanvasBatch* UiLayout::NewBatch(Canvas* canvas) {
    if (used_ == batches_.size()) batches_.emplace_back();
    UiCanvasBatch& b = batches_[used_];
    b.canvas = canvas;
    b.sortingOrder = canvas->sortingOrder;
    // Batches are made in the order the walk meets their canvases, so the index serves as the
    // tie-breaker between equal sorting orders.
    b.treeOrder = static_cast<int>(used_);
    b.items.clear();
    ++used_;
    return &b;
}

// Returns the index of the new clip. It is already cut by the outer one, so an item needs a single
// index however deeply its masks are nested. An `outer` of -1 means nothing clips from above.
int UiLayout::PushClip(const Rect& screenRect, int outer) {
    Rect r = outer >= 0 ? clips_[static_cast<size_t>(outer)].Intersect(screenRect) : screenRect;
    clips_.push_back(r);
    return static_cast<int>(clips_.size()) - 1;
}

bool UiLayout::Run(const World& world, Vec2 screen) {
    Clear();
    // Most of the tree is the world's scenery, outside any canvas: it is walked for the canvases
    // in it only when it changed.
    if (!rootsKnown_ || rootsOf_ != &world || rootsVersion_ != Node::treeVersion()) {
        rootCanvases_.clear();
        for (auto& root : world.sceneRoots()) FindRootCanvases(root.get());
        for (auto& root : world.persistentRoots()) FindRootCanvases(root.get());
        rootsOf_ = &world;
        rootsVersion_ = Node::treeVersion();
        rootsKnown_ = true;
        ++rootWalks_;
    }
    for (const auto& [node, canvas] : rootCanvases_) LayoutRootCanvas(node, canvas, screen);

    // Indices are sorted instead of the batches themselves. Sorting orders 0, 5, 0 give the
    // drawing order 0, 2, 1: the tie between the first and third falls back to tree order.
    order_.resize(used_);
    for (size_t i = 0; i < used_; ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        const UiCanvasBatch& x = batches_[a];
        const UiCanvasBatch& y = batches_[b];
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        return x.treeOrder < y.treeOrder;
    });

    // Listeners run after the walk, so that they may change the tree.
    const bool raised = !changed_.empty();
    // Each handle is resolved just before its turn, because an earlier listener may have destroyed
    // a later scroll view.
    for (size_t i = 0; i < changed_.size(); ++i)
        if (ScrollRect* s = changed_[i].Get()) s->onValueChanged.Raise(s->normalizedPosition());
    changed_.clear();
    return raised;
}

// Stops at the first enabled canvas on each branch; canvases below it are met as nested ones in
// VisitElement. A disabled canvas does not stop the search, so an enabled one beneath it becomes a
// root.
void UiLayout::FindRootCanvases(Node* node) {
    if (!node->activeInHierarchy() || node->IsDestroying()) return;
    if (Canvas* canvas = EnabledCanvas(node)) {
        rootCanvases_.emplace_back(node, canvas);
        return;
    }
    for (size_t i = 0; i < node->childCount(); ++i) FindRootCanvases(node->child(i));
}

void UiLayout::LayoutRootCanvas(Node* node, Canvas* canvas, Vec2 screen) {
    const float scale = canvas->ScaleFactorFor(screen);
    // Canvas units are pixels divided by the scale: a screen of 1600 x 900 at scale 2 gives a
    // canvas of 800 x 450.
    const Vec2 size = screen / scale;
    canvas->scaleFactor_ = scale;
    canvas->size_ = size;
    canvas->root_ = true;

    Context ctx;
    ctx.batch = NewBatch(canvas);
    ctx.pixelsPerUnit = scale;
    // Canvas y grows upwards and screen y downwards, hence the negative scale and the shift by the
    // screen height. At scale 2 and height 900, canvas y 450 lands on screen y 0 and canvas y 0 on
    // 900.
    ctx.canvasToScreen = Affine{scale, 0, 0, -scale, 0, screen.y, 0};

    // The canvas covers the screen with its pivot at the centre; canvas units start at the
    // lower-left corner, so that a root canvas node's position matches canvas coordinates.
    const Affine matrix = Translation(size * 0.5f);
    const Rect rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // Only a node without a parent is moved to the canvas centre. Under a parent it keeps its
    // position, and the layout below uses `matrix` either way. The depth is preserved.
    if (!node->parent()) {
        Vec3 p = node->localPosition();
        node->SetLocalPosition({size.x * 0.5f, size.y * 0.5f, p.z});
    }
    NodeParts parts = PartsOf(node);
    if (RectTransform* rt = parts.rect) {
        rt->rect_ = rect;
        rt->canvasMatrix_ = matrix;
        rt->parentCanvasMatrix_ = Affine{};
        rt->screenMatrix_ = ctx.canvasToScreen * matrix;
        rt->writtenPosition_ = size * 0.5f;
        rt->laidOut_ = true;
    }
    if (parts.group) {
        ctx.alpha *= parts.group->alpha;
        ctx.blocksRaycasts = ctx.blocksRaycasts && parts.group->blocksRaycasts;
    }
    if (parts.mask) ctx.clip = PushClip(TransformedBounds(ctx.canvasToScreen * matrix, rect), -1);
    // Recorded before the children are visited, so that they draw over it.
    if (parts.graphic)
        ctx.batch->items.push_back(UiDrawItem{parts.graphic, parts.graphic,
                                              GraphicPlacement{ctx.canvasToScreen * matrix, rect, ctx.alpha, scale},
                                              ctx.clip, ctx.blocksRaycasts});
    for (size_t i = 0; i < node->childCount(); ++i) {
        Node* child = node->child(i);
        if (child->activeInHierarchy() && !child->IsDestroying()) VisitElement(child, matrix, rect, ctx);
    }
}

// The context comes by value: a batch, clip, alpha or scroll view set here reaches the descendants
// but not the siblings. The steps run in order: size, position, scroll placement, clip, graphic,
// then children, each using what the earlier ones settled.
void UiLayout::VisitElement(Node* node, const Affine& parentMatrix, const Rect& parentRect, Context ctx) {
    NodeParts parts = PartsOf(node);

    if (parts.canvas) {  // a nested canvas keeps the scale but draws with its own order
        parts.canvas->scaleFactor_ = ctx.pixelsPerUnit;
        parts.canvas->root_ = false;
        ctx.batch = NewBatch(parts.canvas);
    }
    // From here down this scroll view replaces any outer one. Its view's measures stay unknown
    // until the view node itself is visited, and content met before that is not scrolled.
    if (parts.scroll && parts.scroll->isActiveAndEnabled()) {
        ctx.scroll = parts.scroll;
        RectTransform* view = parts.scroll->viewRect();
        ctx.viewNode = view ? view->node() : node;
        ctx.viewKnown = false;
    }

    Affine matrix;
    // A node without a RectTransform hands its parent's rectangle on to its children.
    Rect rect = parentRect;
    if (RectTransform* rt = parts.rect) {
        const Vec2 anchorSpan = rt->anchorMax - rt->anchorMin;
        // The anchors take a share of the parent and sizeDelta adds to it. In a parent 800 wide,
        // anchors 0 to 1 with a sizeDelta of -40 give 760; when both anchors are equal, sizeDelta
        // is the size itself.
        Vec2 size = parentRect.size().Scaled(anchorSpan) + rt->sizeDelta;
        if (parts.fitter)
            if (LayoutElement* source = parts.fitter->source()) {
                if (parts.fitter->horizontalFit == ContentSizeFitter::Fit::PreferredSize) {
                    float w = source->PreferredWidth();
                    // A negative preference leaves the size alone. Otherwise sizeDelta is
                    // rewritten so that the formula above yields the same width: 250 in a parent
                    // of 400 with a span of 1 stores -150.
                    if (w >= 0) {
                        size.x = w;
                        rt->sizeDelta.x = w - parentRect.width * anchorSpan.x;
                    }
                }
                if (parts.fitter->verticalFit == ContentSizeFitter::Fit::PreferredSize) {
                    // The height is asked for after the width is fitted, because it depends on the
                    // final width.
                    float h = source->PreferredHeightFor(size.x);
                    if (h >= 0) {
                        size.y = h;
                        rt->sizeDelta.y = h - parentRect.height * anchorSpan.y;
                    }
                }
            }
        // The rectangle is in the node's own space with the pivot at the origin: size 200 x 100
        // with pivot (0.5, 1) starts at (-100, -100) and has its top edge at 0.
        rect = Rect{-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};

        // Whoever moved the node since the last pass (a tween, game code) moved the anchored position.
        const Vec3 nodePos = node->localPosition();
        // Before the first layout there is no written position to compare with. Afterwards the
        // difference is carried over: written at x 10 and found at 15, the anchored position gains
        // 5 and the move survives the recalculation.
        if (rt->laidOut_ && (nodePos.x != rt->writtenPosition_.x || nodePos.y != rt->writtenPosition_.y))
            rt->anchoredPosition += Vec2{nodePos.x - rt->writtenPosition_.x, nodePos.y - rt->writtenPosition_.y};

        // The pivot picks a point between the two anchors. In a parent running from -400 to 400,
        // anchors 0.25 to 0.75 with pivot 0 give -200, and with pivot 0.5 give 0.
        const Vec2 anchorPoint = parentRect.min() + parentRect.size().Scaled(
                                                        rt->anchorMin + anchorSpan.Scaled(rt->pivot));
        Vec2 local = anchorPoint + rt->anchoredPosition;
        node->SetLocalPosition({local.x, local.y, nodePos.z});
        matrix = parentMatrix * LocalAffine(node);

        if (ctx.scroll && ctx.viewKnown && ctx.scroll->content.Get() == rt)
            PlaceScrollContent(rt, rect, ctx, parentMatrix, matrix);

        // Read back after the scroll placement, which may have moved the node; otherwise the next
        // pass would take that move for an outside one and add it twice.
        const Vec3 placed = node->localPosition();
        rt->writtenPosition_ = {placed.x, placed.y};
        rt->rect_ = rect;
        rt->canvasMatrix_ = matrix;
        rt->parentCanvasMatrix_ = parentMatrix;
        rt->screenMatrix_ = ctx.canvasToScreen * matrix;
        rt->laidOut_ = true;
    } else {
        matrix = parentMatrix * LocalAffine(node);
    }
    // A nested canvas gets its size from its own rectangle, so this waits until that is known.
    if (parts.canvas) parts.canvas->size_ = rect.size();

    const Affine toScreen = ctx.canvasToScreen * matrix;
    if (parts.group) {
        ctx.alpha *= parts.group->alpha;
        ctx.blocksRaycasts = ctx.blocksRaycasts && parts.group->blocksRaycasts;
    }
    // A scroll view's view clips its content even without a mask, and one that has a mask too is
    // clipped once. The view's top and height are kept in canvas units, for PlaceScrollContent,
    // while the clip is in screen pixels.
    if (ctx.scroll && node == ctx.viewNode) {
        Rect bounds = TransformedBounds(matrix, rect);
        ctx.viewKnown = true;
        ctx.viewTop = bounds.y + bounds.height;
        ctx.viewHeight = bounds.height;
        ctx.clip = PushClip(TransformedBounds(toScreen, rect), ctx.clip);
    } else if (parts.mask) {
        ctx.clip = PushClip(TransformedBounds(toScreen, rect), ctx.clip);
    }
    if (parts.graphic)
        ctx.batch->items.push_back(UiDrawItem{parts.graphic, parts.graphic,
                                              GraphicPlacement{toScreen, rect, ctx.alpha, ctx.pixelsPerUnit},
                                              ctx.clip, ctx.blocksRaycasts});
    // Runs before the loop, so that what the grid sets on the children is used by their visits in
    // this same pass.
    if (parts.grid) parts.grid->ArrangeChildren(rect.width);

    for (size_t i = 0; i < node->childCount(); ++i) {
        Node* child = node->child(i);
        if (child->activeInHierarchy() && !child->IsDestroying()) VisitElement(child, matrix, rect, ctx);
    }
}

// Moves a scroll view's content to where its ScrollRect wants it, now that the content's size
// is known, and records the offset the ScrollRect reports.
void UiLayout::PlaceScrollContent(RectTransform* rt, const Rect& rect, Context& ctx, const Affine& parentMatrix,
                                  Affine& matrix) {
    ScrollRect* s = ctx.scroll;
    const Rect bounds = TransformedBounds(matrix, rect);
    // How far the content's top lies above the view's top: 0 when scrolled to the start, growing
    // as the content moves up.
    const float offset = bounds.y + bounds.height - ctx.viewTop;
    // Zero when the content fits in the view. Content 1000 high in a view of 400 can scroll by
    // 600.
    const float scrollable = std::max(0.0f, bounds.height - ctx.viewHeight);
    float wanted = offset;
    // A requested normalized position wins over a target offset and stops the glide. It counts
    // from the bottom, so 1 is the top: with 600 to scroll, 0.25 becomes an offset of 450.
    if (s->pendingNormalized_) {
        wanted = (1 - Mathf::Clamp01(*s->pendingNormalized_)) * scrollable;
        s->pendingNormalized_.reset();
        s->velocity_ = 0;
    } else if (s->targetOffset_) {
        wanted = *s->targetOffset_;
    }
    // Dropped even when the normalized request won, so that an old target cannot act in a later
    // pass.
    s->targetOffset_.reset();
    // Applies without any request as well: if the content shrinks until only 300 can scroll, an
    // offset of 600 is pulled back to 300.
    if (s->movementType == ScrollRect::MovementType::Clamped) wanted = Mathf::Clamp(wanted, 0, scrollable);
    if (wanted != offset) {
        // The canvas-space move, expressed in the units of the content's parent.
        const Vec2 move = parentMatrix.Inverse().ApplyVector({0, wanted - offset});
        // The move goes into the anchored position, from which the next pass computes the place
        // again, and into the node, from which the matrix is rebuilt now. Both have to change
        // together.
        rt->anchoredPosition += move;
        Vec3 p = rt->node()->localPosition();
        rt->node()->SetLocalPosition({p.x + move.x, p.y + move.y, p.z});
        // Written through the reference, so that the caller stores the moved matrix and the
        // children are laid out from it.
        matrix = parentMatrix * LocalAffine(rt->node());
    }
    s->offset_ = wanted;
    s->scrollable_ = scrollable;
    s->viewHeight_ = ctx.viewHeight;
    s->pixelsPerUnit_ = ctx.pixelsPerUnit;
    const bool first = !s->known_;
    // Starts the previous offset at the current one, so that the first placement does not look
    // like movement.
    if (first) s->prevOffset_ = wanted;
    s->known_ = true;
    // The first placement is the starting value, not a change.
    const float normalized = s->normalizedPosition();
    // Only noted here; Run raises the listeners once the walk is over.
    if (normalized != s->lastReported_ && !first) changed_.emplace_back(s);
    s->lastReported_ = normalized;
}

}  // namespace qv
