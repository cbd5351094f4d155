// The start-up component of the first scene: process-wide run-time options, the managers brought
// up in a fixed order, then the first real scene (the lobby for a returning player, else the
// first easy level).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/core/GameState.h"

namespace qv {

class App : public Component {
    QV_COMPONENT(App)

public:
    static constexpr const char* kLobbyScene = "Lobby";
    static constexpr const char* kLevelScene = "Level";

    static App* instance() { return state().instance; }

    // Steps of the start-up that other subsystems provide; each is skipped while unset.
    // game-services sign-in, music and effects, the returning player's interstitial wait
    static std::function<void()>& socialManagerInit() { return state().socialManagerInit; }
    static std::function<void()>& soundManagerInit() { return state().soundManagerInit; }
    static std::function<void()>& setInterstitialStartInterval() {
        return state().setInterstitialStartInterval;
    }
    // Opens a scene behind a fade; `first` starts from opaque black. Unset: the engine's scene
    // manager loads the scene when it is registered.
    static std::function<void(const std::string& scene, bool first)>& loadScene() {
        return state().loadScene;
    }

    // "." as decimal separator and no grouping for every number the game parses or formats,
    // whatever the process locale.
    static void ApplyInvariantCulture();

    // Looks at the first level of the easy episode: done (Completed or Skipped) opens the lobby
    // after switching the interstitial wait; otherwise that level becomes the current level, its
    // description is read, and the level scene opens. Returns the scene asked for.
    static std::string OpenFirstScene();

    // Empty when the start-up went through; otherwise why it stopped.
    static const std::string& startupError() { return state().startupError; }

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool duplicate_ = false;

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        std::function<void()> socialManagerInit;  // game-services sign-in
        std::function<void()> soundManagerInit;  // music and effects
        std::function<void()> setInterstitialStartInterval;  // returning player's wait
        std::function<void(const std::string& scene, bool first)> loadScene;
        App* instance = nullptr;
        std::string startupError;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
