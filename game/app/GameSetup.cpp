// Registers the game's scenes with the engine and opens the first one.
#include "game/app/GameSetup.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataPaths.h"
#include "game/ads/AdsManager.h"
#include "game/app/App.h"
#include "game/app/BlitzLink.h"
#include "game/app/LeaderboardTexts.h"
#include "game/consumables/ConsumablesWindows.h"
#include "game/core/DeploymentSettings.h"
#include "game/crosspromo/CrossPromoWindow.h"
#include "game/crosspromo/OrbelGames.h"
#include "game/daily/DailyLevels.h"
#include "game/input/TouchManager.h"
#include "game/level/LevelScene.h"
#include "game/lobby/LobbyScenes.h"
#include "game/purchases/PurchaseManager.h"
#include "game/scenes/ScenesFade.h"
#include "game/scenes/ScenesManager.h"
#include "game/services/SocialManager.h"
#include "game/sound/SoundManager.h"
#include "game/windows/GDPRWindow.h"
#include "game/windows/DevelopWindow.h"
#include "game/windows/SaveTroubleNotice.h"
#include "game/windows/SettingsWindowPrefabs.h"
#include "game/windows/WindowsManager.h"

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
    // Deployment settings: defaults, then the settings file, then --set pairs, then --server.
    std::vector<std::string> overrides = options.settings;
    if (options.server) overrides.push_back("serverUrl=" + *options.server);
    DeploymentSettings::SetCurrent(DeploymentSettings::Load(DataPaths::Current().ConfigDir(), overrides));
    SceneManager::Register("Empty", BuildEmptyScene);
    // The store shows each pack under the title the maker gives it in the store listing.
    PlatformSettings platform = options.platform;
    for (const ProductReward& reward : PurchaseManager::consumableRewards())
        platform.store.titles.try_emplace(reward.id, reward.title);
    AddLeaderboardTexts(platform.services);
    PlatformServices::Create(platform);
    app.AddShutdownHook([] { PlatformServices::Destroy(); });
    RegisterLevelScene();
    LinkBlitz();
    RegisterLobbyScenes();
    RegisterSettingsWindows();
    ScenesManager::Create(app.world());
    TouchManager::instance();
    App::loadScene() = [](const std::string& scene, bool first) { ScenesManager::LoadScene(scene, first); };
    // The persistent application node: the daily downloader exists before App starts the profile.
    Node* application = app.world().CreateRoot("App");
    application->AddComponent<DailyLevels>();
    SoundManager::Create(application);
    WindowsManager::CreatePersistent();
    // Told once a scene is on screen: a dialog opened while a scene change covers it would close.
    application->AddComponent<SaveTroubleNotice>()->canShow = [] {
        const ScenesManager* scenes = ScenesManager::instance();
        const std::string& scene = ScenesManager::currentScene();
        return scenes && !scene.empty() && scene != ScenesManager::kEmptyScene &&
               !(scenes->fade && scenes->fade->shown());
    };
    RegisterConsumablesWindows();
    RegisterConsentWindow();
    RegisterCrossPromoWindow();
    RegisterDevelopWindow();
    application->AddComponent<PurchaseManager>();
    application->AddComponent<AdsManager>();
    application->AddComponent<OrbelGames>();
    App::setInterstitialStartInterval() = [] { AdsManager::SetInterstitialStartInterval(); };
    App::socialManagerInit() = [] { SocialManager::Init(); };
    App::soundManagerInit() = [] { SoundManager::Init(); };
    application->AddComponent<App>();  // makes the node persistent; starts up on the first frame
    if (!app.world().scenes().Load("Empty")) {
        Log::Error("game", "the first scene could not be opened");
        return false;
    }
    return true;
}

}  // namespace qv
