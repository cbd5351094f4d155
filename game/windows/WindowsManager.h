// The one windows manager: creates windows by name from the registered "Windows/" prefabs, keeps
// the windows that exist and the ones that are open (the last is the topmost), shows and hides them,
// and gives the back key to the topmost window. It lives on a persistent root with two canvases:
// the windows layer and, drawn above it, the dialogs layer.
//
// Rules kept beyond the bare show/hide steps, so that no list entry ever refers to a destroyed
// window:
// - A window is listed at most once: asking for a listed window moves it to the top of the list.
// - Asking for a window that is playing its hide animation (or whose OnHideComplete handlers are
//   running) retires that instance: it finishes its hide, raises its own OnHideComplete and is
//   destroyed, while a fresh instance is created from the prefab, shown and listed. Openers
//   configure the new instance as usual; the old one keeps none of their handlers.
// - HideAllWindows removes only the windows that were listed when it began: a window opened by a
//   handler during the sweep stays listed, as it stays shown.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"
#include "game/windows/WindowKind.h"

namespace qv {

class Canvas;
class Node;
class Window;

class WindowsManager : public Component {
    QV_COMPONENT(WindowsManager)

public:
    static constexpr const char* kResourcePrefix = "Windows/";
    // Canvas orders of the two layers; the scene fade is expected above both.
    static constexpr int kWindowsSortingOrder = 100;
    static constexpr int kDialogsSortingOrder = 200;

    static Event<Window*, bool>& OnWindowShow() { return state().OnWindowShow; }
    static Event<Window*, bool>& OnWindowHide() { return state().OnWindowHide; }
    static Event<bool>& OnAllWindowsHide() { return state().OnAllWindowsHide; }

    static WindowsManager*& instance() { return state().instance; }

    Canvas* windowsCanvas = nullptr;
    Node* windowsLayer = nullptr;
    Node* dialogsLayer = nullptr;

    // Builds the manager on a persistent root "WindowsManager" with its canvas and two layers and
    // registers the standard windows' prefabs. Returns the registered manager (the existing one
    // when there is one already).
    static WindowsManager* CreatePersistent();

    // Shows the window of that name in the windows layer or the dialogs layer and returns it for
    // configuration in the same frame. Null, with an error logged, for a name without a prefab
    // (or a prefab without a Window at its root), and when there is no manager.
    static Window* ShowWindow(const std::string& type, bool immediate);
    static Window* ShowDialog(const std::string& type, bool immediate);
    static void HideWindow(Window* window, bool immediate);
    static void HideAllWindows(bool immediate);
    // Forgets and destroys the instance; called by the window when its hide has ended.
    static void DestroyWindow(Window* window);

    static bool IsWindowOpened(std::string_view type);
    static Window* GetOpenedWindow(std::string_view type);
    static const std::vector<Window*>& GetOpenedWindows();
    static int openedWindowsCount();
    // No window exists at all, counting the ones still playing their hide animation.
    static bool isAllWindowsClosed();
    // The back key was pressed this frame, no window exists and the manager did not give this press
    // to a window: scene components act on the back key only then.
    static bool isBackKeyFree();

    // Drops every reference to `window` (its object is going away).
    void Forget(Window* window);

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Window* _CreateWindow(const std::string& type, WindowKind kind);
    Window* _ShowWindow(const std::string& type, WindowKind kind, bool immediate);
    void _HideWindow(Window* window, bool immediate);
    void RemoveListed(const Window* window);
    // Every opened window but the one drawn on top is covered (hidden under it).
    void UpdateCovers();
    void UpdateCanvasMatch();

    // Name -> the current instance of that name, open or hiding.
    std::map<std::string, Handle<Window>, std::less<>> windows;
    // Instances replaced by a fresh one while they were hiding; each goes when its hide ends.
    std::vector<Handle<Window>> retiredWindows_;
    std::vector<Window*> openedWindows;
    uint64_t backKeyTakenFrame_ = UINT64_MAX;

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        Event<Window*, bool> OnWindowShow;
        Event<Window*, bool> OnWindowHide;
        Event<bool> OnAllWindowsHide;
        WindowsManager* instance = nullptr;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
