// Every change of scene: cover the screen, close all windows, pass through the empty scene, pick
// the skin of the scene to come, load it, tell the interested services, and uncover the screen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"

namespace qv {

class ScenesFade;
class World;
struct SkinInfo;

class ScenesManager : public Component {
    QV_COMPONENT(ScenesManager)

public:
    static constexpr const char* kEmptyScene = "Empty";

    static ScenesManager* instance() { return state().instance; }
    static const std::string& currentScene() { return state().currentScene; }
    static const std::string& previousScene() { return state().previousScene; }
    // Raised after a new scene has been loaded and before the fade uncovers it.
    static Event<>& OnLoadComplete() { return state().OnLoadComplete; }
    // Where the covered moment closes every open window at once (set by the windows manager).
    static std::function<void()>& hideAllWindows() { return state().hideAllWindows; }

    Handle<ScenesFade> fade;

    // Builds the persistent node "ScenesManager" with its fade over every other canvas; null when
    // a manager exists already (the new one destroys itself).
    static ScenesManager* Create(World& world);
    // The only way to change scenes; `first` only for the start-up.
    static void LoadScene(const std::string& scene, bool first);
    // The skin for `scene` after `previous`; null keeps the present skin.
    static const SkinInfo* ChooseSkin(const std::string& scene, const std::string& previous);

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine LoadingRoutine();

    ScopedConnection showComplete_;
    bool duplicate_ = false;

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        Event<> OnLoadComplete;
        std::function<void()> hideAllWindows;
        ScenesManager* instance = nullptr;
        std::string currentScene;
        std::string previousScene;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
