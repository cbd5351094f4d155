// Run-time options, the start-up order and the first-level rule.
#include "game/app/App.h"

#include <clocale>
#include <exception>
#include <locale>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/os/OsServices.h"
#include "engine/render/Renderer.h"
#include "game/app/StartupContent.h"
#include "game/app/StartupErrorScreen.h"
#include "game/catalogue/Info.h"
#include "game/app/PlatformTexts.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"

namespace qv {
namespace {

constexpr const char* kTag = "app";

void LoadScene(const std::string& scene, bool first) {
    if (App::loadScene()) {
        App::loadScene()(scene, first);
        return;
    }
    if (!SceneManager::IsRegistered(scene)) {
        Log::Warning(kTag, "scene {} is not available in this build; staying where we are", scene);
        return;
    }
    World::Current().scenes().Load(scene);
}

}  // namespace

void App::ApplyInvariantCulture() {
    // Numbers only: character handling keeps the environment's settings.
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
}

void App::Awake() {
    if (state().instance) {
        // The first scene loaded again: this duplicate changes nothing.
        duplicate_ = true;
        Destroy(node());
        return;
    }
    state().instance = this;
    DontDestroyOnLoad(node()->root());
    if (Renderer* renderer = Renderer::Current()) renderer->Clear(Color::Black());
    ApplyInvariantCulture();
    // One finger at a time: two fingers landing together would pick two pictures at once.
    Input::SetMultiTouchEnabled(false);
    // The shell already runs at 60 frames a second without vertical sync pacing the game, keeps
    // running in the background, draws at its only quality and starts the tweens with their
    // defaults: nothing else to set here.
}

void App::Start() {
    if (duplicate_) return;
    try {
        // Read on their own thread since the start (StartupContent::Begin) when it was begun.
        Localizing::Init(StartupContent::TakeStrings());
        PlatformTexts::Apply();
        Info::Reset();
        Info::Install(StartupContent::TakeCatalogue());
        Profile::Init();
        if (state().socialManagerInit) state().socialManagerInit();
        if (state().soundManagerInit) state().soundManagerInit();  // reads the packed music list
    } catch (const std::exception& e) {
        state().startupError = e.what();
        Log::Error(kTag, "start-up stopped: {}", e.what());
        ShowStartupError(World::Current(), state().startupError);
        return;
    }
    OpenFirstScene();
}

void App::OnDestroy() {
    if (state().instance == this) state().instance = nullptr;  // only when the program shuts down
}

std::string App::OpenFirstScene() {
    const std::shared_ptr<LevelProfile> first =
        Profile::levelsList()->levels.front();  // Info refuses an empty episode
    if (first->state() != LevelState::Uncompleted) {
        if (state().setInterstitialStartInterval) state().setInterstitialStartInterval();
        LoadScene(kLobbyScene, true);
        return kLobbyScene;
    }
    Profile::currentLevel() = first;
    Profile::levelsList()->LoadLevelInfo(first->id());
    LoadScene(kLevelScene, true);
    return kLevelScene;
}

void App::Dump(DumpFields& out) const {
    out.Add("startupError", state().startupError);
    // The profile's Blitz state, which outlives the level scenes of a run.
    out.Add("gameMode", static_cast<int>(Profile::gameMode()));
    out.Add("blitzMode", static_cast<int>(Profile::blitzMode()));
    out.Add("blitzScore", Profile::blitzScore());
    out.Add("blitzTimeReserve", Profile::blitzTimeReserve());
    out.Add("blitzLevelsCount", Profile::blitzLevelsCount());
    out.Add("unsolvedBlitzLevelsCount", static_cast<int>(Profile::unsolvedBlitzLevelIds().size()));
    out.Add("blitzPrevRecord", Profile::blitzPrevRecord());
    out.Add("blitzRecordMessageShown", Profile::blitzRecordMessageShown());
    out.Add("blitzEasyRecord", Profile::blitzEasyRecord());
    out.Add("blitzHardRecord", Profile::blitzHardRecord());
    out.Add("timesCount", Profile::timesCount());
}

}  // namespace qv
