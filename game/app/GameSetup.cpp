// Registers the game's scenes with the engine and opens the first one.
#include "game/app/GameSetup.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace qv {
namespace {

// The transit scene between two scenes: nothing but the camera's background.
void BuildEmptyScene() {
    Node* root = World::Current().CreateRoot("Empty");
    auto* camera = root->AddChild("Camera")->AddComponent<Camera>();
    camera->backgroundColor = Color::FromHex(0x1d2433);
}

}  // namespace

bool StartGame(Application& app, const GameSetupOptions& options) {
    (void)options;  // server and deployment overrides are read by the game's start-up
    SceneManager::Register("Empty", BuildEmptyScene);
    if (!app.world().scenes().Load("Empty")) {
        Log::Error("game", "the first scene could not be opened");
        return false;
    }
    return true;
}

}  // namespace qv
