// The user interface's frame: pointer dispatch, the layout pass, drawing and raycasts.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"

namespace qv {

// Press bookkeeping on buttons, kept out of Button's public interface.
class UiPointerDispatch {
public:
    static void Press(Button& b) { ++b.pressCount_; }
    static void Release(Button& b) { b.pressCount_ = std::max(0, b.pressCount_ - 1); }
};

namespace {

// One finger (or the mouse) as the interface follows it from press to release.
struct Pointer {
    int fingerId = 0;
    Handle<Button> button;      // pressed, interactable, not yet released
    Handle<ScrollRect> scroll;  // would scroll if the finger travels far enough
    Vec2 pressPosition;
    bool overUi = false;
    bool dragging = false;
    bool ended = false;
};

struct State {
    std::vector<Pointer> pointers;
    std::vector<Graphic*> hits;
    std::optional<Vec2> screenOverride;
    const World* world = nullptr;
    std::optional<Vec2> laidOutSize;  // the screen size of the last layout
    // What the last layout saw: the tree's version and the routines resumed by then.
    uint64_t laidOutTree = 0;
    uint64_t laidOutResumes = 0;
    bool stale = true;
    uint64_t layoutsRun = 0;
};

State& S() {
    static State state;
    return state;
}

template <typename T>
T* NearestAbove(const Graphic* hit) {
    if (!hit) return nullptr;
    for (const Node* n = hit->node(); n; n = n->parent())
        for (size_t i = 0; i < n->componentCount(); ++i) {
            Component* c = n->component(i);
            if (c->IsDestroying() || !c->enabled()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
    return nullptr;
}

bool IsWithin(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

// The scroll view under `at`: the one holding the topmost graphic there, or else one whose view
// contains the point with nothing of another view drawn over it (the space between a scroll view's
// texts, which take no clicks, still scrolls it).
ScrollRect* ScrollTargetAt(Vec2 at) {
    const Graphic* top = UiSystem::RaycastTop(at);
    if (ScrollRect* hit = NearestAbove<ScrollRect>(top); hit && hit->isActiveAndEnabled()) return hit;
    const std::vector<ScrollRect*>& views = ScrollRect::enabledScrollRects();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        ScrollRect* scroll = *it;
        const RectTransform* view = scroll->viewRect();
        if (!scroll->isActiveAndEnabled() || !view || !view->ScreenRect().Contains(at)) continue;
        if (top && !IsWithin(top->node(), scroll->node())) continue;  // something else covers it
        return scroll;
    }
    return nullptr;
}

// The front scroll view with something to scroll, for keys pressed with the pointer elsewhere.
ScrollRect* FrontScrollTarget() {
    const std::vector<ScrollRect*>& views = ScrollRect::enabledScrollRects();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        ScrollRect* scroll = *it;
        const RectTransform* view = scroll->viewRect();
        if (!scroll->isActiveAndEnabled() || !view || scroll->scrollableHeight() <= 0) continue;
        const Rect r = view->ScreenRect();
        if (ScrollTargetAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}) == scroll) return scroll;
    }
    return nullptr;
}

void ReleaseButton(Pointer& p) {
    if (Button* b = p.button.Get()) {
        UiPointerDispatch::Release(*b);
        p.button.Reset();
        b->onPointerUp.Raise();
    }
    p.button.Reset();
}

// Ends a pointer: the drag stops; a release over the pressed button clicks it.
void FinishPointer(Pointer& p, Vec2 position, bool canceled) {
    if (p.ended) return;
    p.ended = true;
    if (ScrollRect* s = p.scroll.Get(); s && p.dragging) s->EndDrag();
    p.dragging = false;
    Button* pressed = p.button.Get();
    ReleaseButton(p);
    if (!canceled && pressed && pressed->IsInteractable() && UiSystem::ButtonAt(position) == pressed)
        pressed->onClick.Raise();
}

void Press(const Touch& t) {
    State& s = S();
    for (auto& p : s.pointers)
        if (p.fingerId == t.fingerId && !p.ended) FinishPointer(p, t.position, true);
    std::erase_if(s.pointers, [&](const Pointer& p) { return p.fingerId == t.fingerId; });

    Pointer p;
    p.fingerId = t.fingerId;
    p.pressPosition = t.position;
    Graphic* top = UiSystem::RaycastTop(t.position);
    p.overUi = top != nullptr;
    Button* button = NearestAbove<Button>(top);
    // A button that cannot be used still takes the press, so nothing under it reacts.
    if (button && button->IsInteractable()) p.button = button;
    p.scroll = NearestAbove<ScrollRect>(top);
    s.pointers.push_back(p);
    if (button && button->IsInteractable()) {
        UiPointerDispatch::Press(*button);
        button->onPointerDown.Raise();
    }
}

void Move(Pointer& p, const Touch& t) {
    ScrollRect* scroll = p.scroll.Get();
    if (!scroll || !scroll->isActiveAndEnabled()) return;
    if (!p.dragging && Vec2::Distance(t.position, p.pressPosition) >= ScrollRect::kDragThreshold) {
        // The press becomes a scroll: the button under it lets go without a click.
        p.dragging = true;
        ReleaseButton(p);
        scroll->BeginDrag(t.position.y);
    }
    if (p.dragging) scroll->Drag(t.position.y);
}

Pointer* Find(int fingerId) {
    for (auto& p : S().pointers)
        if (p.fingerId == fingerId && !p.ended) return &p;
    return nullptr;
}

}  // namespace

void UiSystem::SetScreenSize(std::optional<Vec2> size) { S().screenOverride = size; }

Vec2 UiSystem::ScreenSize() {
    if (S().screenOverride) return *S().screenOverride;
    if (Renderer* r = Renderer::Current()) {
        Vec2 size = r->outputSize();
        if (size.x > 0 && size.y > 0) return size;
    }
    return Canvas::kReferenceResolution;
}

void UiSystem::Reset() {
    State& s = S();
    s.pointers.clear();
    s.hits.clear();
    s.world = nullptr;
    s.laidOutSize.reset();
    s.stale = true;
    UiLayout::Instance().Clear();
}

void UiSystem::MarkLayoutStale() { S().stale = true; }

uint64_t UiSystem::layoutsRun() { return S().layoutsRun; }

namespace {
// Whether the last layout still holds at the start of a frame: the same world and screen, no
// node or component added, moved, removed, activated or enabled since, no routine resumed since
// (one that waits for the end of the frame runs after the last layout), nothing marked stale
// from outside, and no input for the interface to dispatch against it. Everything else that
// changes rectangles (updates, tweens) runs between this pass and the layout after it.
bool LayoutIsCurrent(World* world) {
    const State& s = S();
    return world && world == s.world && !s.stale && s.laidOutSize && *s.laidOutSize == UiSystem::ScreenSize() &&
           s.laidOutTree == Node::treeVersion() && s.laidOutResumes == world->routines().resumes() && Input::idle() &&
           s.pointers.empty();
}
}  // namespace

void UiSystem::Layout() {
    World* world = World::TryCurrent();
    State& s = S();
    if (world != s.world) {  // another world: nothing of the last one is valid
        s.pointers.clear();
        s.world = world;
    }
    if (!world) {
        UiLayout::Instance().Clear();
        return;
    }
    const Vec2 size = ScreenSize();
    const bool changed = s.laidOutSize && !(*s.laidOutSize == size);
    s.laidOutSize = size;
    ++s.layoutsRun;
    bool raised = UiLayout::Instance().Run(*world, size);
    if (changed) {
        OnScreenSizeChange.Raise();
        UiLayout::Instance().Run(*world, size);  // with what the handlers refitted
        raised = true;
    }
    // Listeners raised after the pass (a scroll view's, a screen size's) may have changed what it
    // placed: the next input pass lays out again.
    s.laidOutTree = Node::treeVersion();
    s.laidOutResumes = world->routines().resumes();
    s.stale = raised;
}

void UiSystem::ProcessInput() {
    State& s = S();
    std::erase_if(s.pointers, [](const Pointer& p) { return p.ended; });
    if (!LayoutIsCurrent(World::TryCurrent())) Layout();

    const std::vector<Touch>& touches = Input::touches();
    // Index loop: handlers may open windows or change the scene, never the touch list.
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch t = touches[i];
        switch (t.phase) {
            case TouchPhase::Began: Press(t); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (Pointer* p = Find(t.fingerId)) Move(*p, t);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (Pointer* p = Find(t.fingerId)) FinishPointer(*p, t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    // Fingers that vanished without an end (input reset) are let go without a click.
    for (auto& p : s.pointers) {
        if (p.ended) continue;
        bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (!present) FinishPointer(p, p.pressPosition, true);
    }

    if (const float wheel = Input::scrollDelta(); wheel != 0)
        if (ScrollRect* scroll = ScrollTargetAt(Input::pointerPosition())) scroll->Scroll(wheel);
    // The keys move the scroll view under the pointer, else the front one: an arrow a wheel step,
    // a page key a view height, Home and End to the top and the bottom.
    auto pressed = [](Key key) { return Input::GetKeyDown(key) ? 1.0f : 0.0f; };
    const float keySteps = pressed(Key::Up) - pressed(Key::Down);
    const float pages = pressed(Key::PageUp) - pressed(Key::PageDown);
    const float ends = pressed(Key::Home) - pressed(Key::End);
    if (keySteps != 0 || pages != 0 || ends != 0) {
        ScrollRect* scroll = ScrollTargetAt(Input::pointerPosition());
        if (!scroll) scroll = FrontScrollTarget();
        if (scroll && ends != 0) {
            scroll->SetNormalizedPosition(ends > 0 ? 1.0f : 0.0f);
        } else if (scroll) {
            scroll->Scroll(keySteps);
            scroll->ScrollPages(pages);
        }
    }
}

void UiSystem::Draw(Renderer& renderer) { DrawFrom(renderer, 0, 0); }

namespace {
// The last plain fill covering at least `share` of the screen's area (1: the whole screen), opaque
// or (with `anyAlpha`) of any visible opacity.
bool FindScreenFill(Vec2 screen, bool anyAlpha, float share, size_t& batch, size_t& item) {
    const UiLayout& layout = UiLayout::Instance();
    for (size_t b = layout.batchCount(); b-- > 0;) {
        const auto& items = layout.batch(b).items;
        for (size_t i = items.size(); i-- > 0;) {
            const UiDrawItem& d = items[i];
            Graphic* g = d.handle.Get();
            if (!g || g->IsDestroying() || !g->isActiveAndEnabled() || d.clip >= 0) continue;
            if (!(anyAlpha ? g->PaintsPlainly(d.placement) : g->PaintsOpaquely(d.placement))) continue;
            const Affine& m = d.placement.toScreen;
            if (m.b != 0 || m.c != 0) continue;  // turned: not an upright fill
            const Rect& r = d.placement.rect;
            const Vec3 a = m.Apply({r.x, r.y, 0}), c = m.Apply({r.x + r.width, r.y + r.height, 0});
            const float covered = std::max(0.0f, std::min(std::max(a.x, c.x), screen.x) - std::max(std::min(a.x, c.x), 0.0f)) *
                                  std::max(0.0f, std::min(std::max(a.y, c.y), screen.y) - std::max(std::min(a.y, c.y), 0.0f));
            if (covered >= share * screen.x * screen.y) {
                batch = b;
                item = i;
                return true;
            }
        }
    }
    return false;
}
}  // namespace

bool UiSystem::FindOpaqueCover(Vec2 screen, size_t& batch, size_t& item) {
    return FindScreenFill(screen, false, 1.0f, batch, item);
}

bool UiSystem::CoverIsBlack(size_t batch, size_t item) {
    const UiLayout& layout = UiLayout::Instance();
    if (batch >= layout.batchCount() || item >= layout.batch(batch).items.size()) return false;
    const Graphic* g = layout.batch(batch).items[item].handle.Get();
    // An opaque cover paints its own colour (a plain fill), whatever its alpha adds up to.
    return g && g->color.r == 0 && g->color.g == 0 && g->color.b == 0;
}

bool UiSystem::FindBackdrop(Vec2 screen, size_t& batch, size_t& item) {
    // A dimmer may leave a banner below it uncovered; three quarters of the screen still mark a window.
    return FindScreenFill(screen, true, 0.75f, batch, item);
}

void UiSystem::DrawFrom(Renderer& renderer, size_t firstBatch, size_t firstItem) {
    DrawRange(renderer, firstBatch, firstItem, UiLayout::Instance().batchCount(), 0);
}

void UiSystem::DrawRange(Renderer& renderer, size_t firstBatch, size_t firstItem, size_t endBatch, size_t endItem) {
    const UiLayout& layout = UiLayout::Instance();
    int clip = -1;
    for (size_t b = firstBatch; b < layout.batchCount() && b <= endBatch; ++b) {
        const auto& items = layout.batch(b).items;
        const size_t end = b == endBatch ? std::min(endItem, items.size()) : items.size();
        for (size_t i = b == firstBatch ? firstItem : 0; i < end; ++i) {
            const UiDrawItem& item = items[i];
            Graphic* g = item.handle.Get();
            if (!g || g->IsDestroying() || !g->isActiveAndEnabled()) continue;
            if (item.clip != clip) {
                clip = item.clip;
                renderer.SetClip(clip >= 0 ? std::optional<Rect>(layout.clip(clip)) : std::nullopt);
            }
            g->DrawGraphic(renderer, item.placement);
        }
    }
    if (clip >= 0) renderer.SetClip(std::nullopt);
}

void UiSystem::Raycast(Vec2 screenPoint, std::vector<Graphic*>& hits) {
    hits.clear();
    const UiLayout& layout = UiLayout::Instance();
    for (size_t b = layout.batchCount(); b-- > 0;) {
        const auto& items = layout.batch(b).items;
        for (size_t i = items.size(); i-- > 0;) {
            const UiDrawItem& item = items[i];
            if (!item.blocksRaycasts) continue;
            Graphic* g = item.handle.Get();
            if (!g || g->IsDestroying() || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (item.clip >= 0 && !layout.clip(item.clip).Contains(screenPoint)) continue;
            const Vec3 local = item.placement.toScreen.Inverse().Apply({screenPoint.x, screenPoint.y, 0});
            if (item.placement.rect.Contains({local.x, local.y})) hits.push_back(g);
        }
    }
}

std::vector<Graphic*> UiSystem::Raycast(Vec2 screenPoint) {
    std::vector<Graphic*> hits;
    Raycast(screenPoint, hits);
    return hits;
}

Graphic* UiSystem::RaycastTop(Vec2 screenPoint) {
    std::vector<Graphic*>& hits = S().hits;
    Raycast(screenPoint, hits);
    return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::IsPointerOverUI(Vec2 screenPoint) { return RaycastTop(screenPoint) != nullptr; }

bool UiSystem::TookTouch(int fingerId) {
    for (const auto& p : S().pointers)
        if (p.fingerId == fingerId) return p.overUi;
    return false;
}

Button* UiSystem::ButtonAt(Vec2 screenPoint) { return NearestAbove<Button>(RaycastTop(screenPoint)); }

}  // namespace qv
