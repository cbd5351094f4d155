// Creating, listing, showing, hiding and destroying windows; the back key.
#include "game/windows/WindowsManager.h"

#include <algorithm>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/ScenesManager.h"
#include "game/windows/StandardWindows.h"
#include "game/windows/Window.h"

namespace qv {
namespace {

// Keeps one manager object that creates windows from their resources by type name and tracks them
// until they are destroyed. The static calls forward to the instance that Awake registers, and
// cope without one. Three collections share the work: windows maps a type to its current instance,
// openedWindows lists the shown ones in order of showing, and retiredWindows_ holds those still
// hiding after a new instance took their type. A hide takes a window off the opened list at once;
// only DestroyWindow, at the end of the hide, forgets it. Each change of the list recomputes which
// window is covered.
const std::vector<Window*> kNoWindows;

Node* AddLayer(Node* parent, const char* name, int sortingOrder) {
    Node* layer = parent->AddChild(name);
    RectTransform::Of(layer)->Stretch();
    layer->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return layer;
}

// Narrow phones match the reference width, squat tablets its height.
float MatchFor(Vec2 screen) {
    // A screen without height would divide by zero below. By example, 1080 by 2340 (0.46) matches
    // the width and 1536 by 2048 (0.75) the height. Between the limits the pixel height decides:
    // 1080 by 1920 gives 1, while 720 by 1280, with the same aspect, gives 0.
    if (screen.y <= 0) return 0;
    const float aspect = screen.x / screen.y;
    if (aspect < 0.5625f) return 0;
    if (aspect > 0.7f) return 1;
    return screen.y >= 1920 ? 1.0f : 0.0f;
}

}  // namespace

// Calling it again returns the existing manager, after registering the standard windows once more.
// The canvas and layers are assigned inside the activation batch, since Awake already uses
// windowsCanvas. The result is the instance that Awake registers, so Awake has to run by the end
// of the batch.
WindowsManager* WindowsManager::CreatePersistent() {
    RegisterStandardWindows();
    if (state().instance) return state().instance;
    World& world = World::Current();
    world.BeginActivationBatch();
    Node* root = world.CreateRoot("WindowsManager");
    RectTransform::Of(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kWindowsSortingOrder;
    auto* manager = root->AddComponent<WindowsManager>();
    manager->windowsCanvas = canvas;
    manager->windowsLayer = AddLayer(root, "WindowsLayer", kWindowsSortingOrder);
    manager->dialogsLayer = AddLayer(root, "DialogsLayer", kDialogsSortingOrder);
    world.DontDestroyOnLoad(root);
    world.EndActivationBatch();
    // The scene manager closes every window at once when its fade covers the screen.
    ScenesManager::hideAllWindows() = [] { HideAllWindows(true); };
    return state().instance;
}

void WindowsManager::Awake() {
    // The first manager stays registered. The second one does no work until it is gone: Update and
    // OnDestroy both check that they run on the registered instance.
    if (state().instance && state().instance != this) {
        Log::Warning("windows", "a second windows manager destroys itself");
        Destroy(node());
        return;
    }
    state().instance = this;
    UpdateCanvasMatch();
}

void WindowsManager::OnDestroy() {
    if (state().instance == this) state().instance = nullptr;
}

void WindowsManager::UpdateCanvasMatch() {
    if (windowsCanvas) windowsCanvas->matchWidthOrHeight = MatchFor(UiSystem::ScreenSize());
}

void WindowsManager::Update() {
    if (state().instance != this) return;
    // Repeated every frame, so the scaling follows a rotated or resized screen.
    UpdateCanvasMatch();
    if (Input::backPressed() && !openedWindows.empty()) {
        // The frame is noted before the window reacts, because the click may close the last window
        // at once; isBackKeyFree would otherwise offer the same press to the scene behind. It is
        // noted even when the window ignores the press.
        backKeyTakenFrame_ = Time::frameCount();
        openedWindows.back()->OnOutsideClick();
    }
}

// ---- static operations

Window* WindowsManager::ShowWindow(const std::string& type, bool immediate) {
    if (!state().instance) {
        Log::Error("windows", "cannot show \"{}\": there is no windows manager", type);
        return nullptr;
    }
    return state().instance->_ShowWindow(type, WindowKind::Window, immediate);
}

Window* WindowsManager::ShowDialog(const std::string& type, bool immediate) {
    if (!state().instance) {
        Log::Error("windows", "cannot show \"{}\": there is no windows manager", type);
        return nullptr;
    }
    return state().instance->_ShowWindow(type, WindowKind::Dialog, immediate);
}

void WindowsManager::HideWindow(Window* window, bool immediate) {
    if (!window) return;
    // Without a manager the window still hides, but OnWindowHide is not raised.
    if (!state().instance) {
        window->Hide(immediate);
        return;
    }
    state().instance->_HideWindow(window, immediate);
}

void WindowsManager::HideAllWindows(bool immediate) {
    if (!state().instance) {
        state().OnAllWindowsHide.Raise(immediate);
        return;
    }
    // Hiding runs callbacks and may destroy windows, which changes openedWindows, so the loop goes
    // over a copy of handles and skips those that have died. The windows are hidden directly, so
    // listeners get a single OnAllWindowsHide and no OnWindowHide for each.
    std::vector<Handle<Window>> listed(state().instance->openedWindows.begin(),
                                       state().instance->openedWindows.end());
    for (Handle<Window>& h : listed)
        if (Window* w = h.Get()) w->Hide(immediate);
    // Only the windows listed at the start go; one opened by a handler meanwhile stays listed.
    if (state().instance)
        for (Handle<Window>& h : listed)
            if (Window* w = h.Get()) state().instance->RemoveListed(w);
    state().OnAllWindowsHide.Raise(immediate);
}

void WindowsManager::DestroyWindow(Window* window) {
    if (!window) return;
    // The lists hold the window as a plain pointer, so it is taken out of them before its node is
    // destroyed.
    if (state().instance) state().instance->Forget(window);
    Destroy(window->node());
}

bool WindowsManager::IsWindowOpened(std::string_view type) { return GetOpenedWindow(type) != nullptr; }

// A window that is hiding is already off the list, so it is not found here even while still
// visible.
Window* WindowsManager::GetOpenedWindow(std::string_view type) {
    for (Window* w : GetOpenedWindows())
        if (w->type == type) return w;
    return nullptr;
}

// This is the live list, not a copy. Showing or hiding a window while iterating over it
// invalidates the iteration.
const std::vector<Window*>& WindowsManager::GetOpenedWindows() {
    return state().instance ? state().instance->openedWindows : kNoWindows;
}

int WindowsManager::openedWindowsCount() { return static_cast<int>(GetOpenedWindows().size()); }

// It looks at the tracked windows and not at the opened list, so a window still playing its hide
// animation counts as open until it is destroyed.
bool WindowsManager::isAllWindowsClosed() {
    return !state().instance ||
           (state().instance->windows.empty() && state().instance->retiredWindows_.empty());
}

bool WindowsManager::isBackKeyFree() {
    if (!Input::backPressed() || !isAllWindowsClosed()) return false;
    return !state().instance || state().instance->backKeyTakenFrame_ != Time::frameCount();
}

// ---- the instance's work

Window* WindowsManager::_CreateWindow(const std::string& type, WindowKind kind) {
    // A living instance of the type is reused and stays in the layer it was created in; the kind
    // matters only for a new one.
    auto it = windows.find(type);
    if (it != windows.end() && it->second) return it->second.Get();

    Node* parent = kind == WindowKind::Dialog ? dialogsLayer : windowsLayer;
    if (!parent) parent = node();
    Node* root = Prefabs::Instantiate(kResourcePrefix + type, parent);
    if (!root) {
        Log::Error("windows", "cannot show \"{}\": there is no window resource \"{}{}\"", type,
                   kResourcePrefix, type);
        return nullptr;
    }
    root->SetName(type);
    auto* window = root->GetComponent<Window>();
    if (!window) {
        Log::Error("windows", "cannot show \"{}\": its resource has no Window at its root", type);
        Destroy(root);
        return nullptr;
    }
    window->type = type;
    windows[type] = window;
    return window;
}

Window* WindowsManager::_ShowWindow(const std::string& type, WindowKind kind, bool immediate) {
    auto it = windows.find(type);
    if (it != windows.end()) {
        Window* existing = it->second.Get();
        if (!existing) {
            windows.erase(it);
        } else if (!existing->shown()) {
            // Hiding: let it finish on its own and open a fresh instance in its place.
            retiredWindows_.emplace_back(existing);
            RemoveListed(existing);
            // With the entry gone, _CreateWindow below makes a new instance. The old one stays in
            // retiredWindows_, which keeps isAllWindowsClosed false until its hide has ended.
            windows.erase(it);
        }
    }
    Window* window = _CreateWindow(type, kind);
    if (!window) return nullptr;
    // Taking it out first prevents a double entry and moves a window shown again to the end: with
    // A and B listed, showing A gives B, A.
    RemoveListed(window);
    openedWindows.push_back(window);
    UpdateCovers();
    window->node()->SetAsLastSibling();
    // Handlers run by Show may destroy the window, so the event is raised only if it still lives.
    // It is also raised for a window that was shown already.
    Handle<Window> alive(window);
    window->Show(immediate, false);
    if (alive) state().OnWindowShow.Raise(window, immediate);
    return window;
}

void WindowsManager::_HideWindow(Window* window, bool immediate) {
    // An immediate hide may destroy the window within the call, hence the handle for the event.
    // RemoveListed only compares the pointer with the entries.
    Handle<Window> alive(window);
    window->Hide(immediate);
    RemoveListed(window);
    if (alive) state().OnWindowHide.Raise(window, immediate);
}

void WindowsManager::RemoveListed(const Window* window) {
    auto it = std::find(openedWindows.begin(), openedWindows.end(), window);
    if (it != openedWindows.end()) openedWindows.erase(it);
    // Runs even when the window was not listed. After a hide it uncovers the next window at once,
    // while the hidden one is still animating.
    UpdateCovers();
}

void WindowsManager::UpdateCovers() {
    // The one drawn on top: the latest dialog, or without one the latest window (the dialogs layer
    // draws above the windows layer whatever the order of showing).
    const Window* top = nullptr;
    bool topIsDialog = false;
    for (Window* w : openedWindows) {
        const bool dialog = dialogsLayer && w->node()->parent() == dialogsLayer;
        // A dialog always takes the place, a plain window only while no dialog has been met. For
        // dialog D1, window W, dialog D2 in that order, W is passed over and D2 ends on top;
        // without D2 it would be D1.
        if (!top || dialog || !topIsDialog) {
            top = w;
            topIsDialog = topIsDialog || dialog;
        }
    }
    for (Window* w : openedWindows) w->SetCovered(w != top);
}

void WindowsManager::Forget(Window* window) {
    std::erase(openedWindows, window);
    UpdateCovers();
    auto it = windows.find(window->type);
    // The type may already belong to a newer instance. When a retired "HintWindow" ends its hide
    // while a fresh one is open, the entry points to the fresh one and must stay; only this
    // window's own entry or a dead one is erased.
    if (it != windows.end() && (it->second.Get() == window || !it->second)) windows.erase(it);
    std::erase_if(retiredWindows_, [window](const Handle<Window>& h) { return !h || h.Get() == window; });
}

void WindowsManager::Dump(DumpFields& out) const {
    std::string opened = "[";
    for (size_t i = 0; i < openedWindows.size(); ++i) {
        if (i) opened += ",";
        opened += DumpFields::Quote(openedWindows[i]->type);
    }
    opened += "]";
    out.AddRaw("openedWindows", opened);
    // Windows still hiding are counted here though they are missing from openedWindows, so the
    // count can be larger than that list.
    out.Add("windowsCount", static_cast<int>(windows.size() + retiredWindows_.size()));
    out.Add("isAllWindowsClosed", windows.empty() && retiredWindows_.empty());
}

}  // namespace qv
