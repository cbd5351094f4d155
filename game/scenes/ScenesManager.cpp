// Scene changes behind the fade.
#include "game/scenes/ScenesManager.h"

#include "engine/app/Resources.h"
#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/render/VectorImage.h"
#include "engine/storage/AssetFiles.h"
#include "engine/storage/DataPaths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/Info.h"
#include "game/catalogue/SpecialSkinIndex.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesFade.h"

namespace qv {
namespace {

// Runs each scene change as a chain of events behind the fade. LoadScene records the scene names
// and shows the cover; the cover's completion event closes the windows and starts LoadingRoutine.
// That routine passes through the empty scene, picks a skin, loads the target, raises
// OnLoadComplete and hides the cover. The names, the instance pointer and the hooks live in the
// shared game state, while the fade connection belongs to the manager that Awake accepted.
const SkinInfo* Special(SpecialSkinIndex index) {
    const size_t i = static_cast<size_t>(index);
    return i < Info::specialSkins.size() ? &Info::specialSkins[i] : nullptr;
}

}  // namespace

void ScenesManager::Awake() {
    // The first manager wins: a later one destroys its own node and returns before connecting to a
    // fade, so a single cover never starts two loads.
    if (state().instance && state().instance != this) {
        duplicate_ = true;
        Destroy(node());
        return;
    }
    state().instance = this;
    Node* root = node()->root();
    // The whole root is kept, since the routine must survive the scene it unloads.
    World::Current().DontDestroyOnLoad(root);
    if (ScenesFade* f = fade.Get())
        showComplete_ = f->OnShowComplete.Connect([this] {
            // Windows close only once the cover is complete, so the player does not see them
            // vanish.
            if (state().hideAllWindows) state().hideAllWindows();
            StartRoutine(LoadingRoutine());
        });
}

// The persistent scene manager with its fade over everything else.
ScenesManager* ScenesManager::Create(World& world) {
    // The batch holds activation back until the tree is wired. Awake reads `fade` to connect its
    // event, so `manager->fade` must be set before the batch ends.
    world.BeginActivationBatch();
    Node* root = world.CreateRoot("ScenesManager");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;
    root->AddComponent<RectTransform>();
    Node* fadeNode = root->AddChild("Fade");
    RectTransform::Of(fadeNode)->Stretch();
    auto* fade = fadeNode->AddComponent<ScenesFade>();
    Node* fillNode = fadeNode->AddChild("Fill");
    RectTransform::Of(fillNode)->Stretch();
    fade->fillGroup = fillNode->AddComponent<CanvasGroup>();
    fade->fill = fillNode->AddComponent<Image>();
    // The fill starts inactive and is switched on by Show; the picture is switched off by the
    // fade's own Awake.
    fillNode->SetActive(false);
    // The start picture is the lobby logo when the content has one.
    if (AssetFiles::Resolve("Windows/Icons/logo", AssetFiles::kSpriteExtensions)) {
        Node* pictureNode = fadeNode->AddChild("Image");
        RectTransform::Of(pictureNode)->Stretch();
        auto* picture = pictureNode->AddComponent<Image>();
        // Drawn screen-wide on the first frame: its raster is kept for the next start, which then
        // draws it without SDL_image (so it is found readable only when drawn).
        picture->sprite = Sprites::Load("Windows/Icons/logo", SvgCheck::WhenDrawn);
        if (picture->sprite && picture->sprite->vector)
            picture->sprite->vector->KeepFirstRasterIn(DataPaths::Current().CacheDir() / "splash-logo.raster");
        picture->preserveAspect = true;
        picture->raycastTarget = false;
        fade->image = picture;
    }
    auto* manager = root->AddComponent<ScenesManager>();
    manager->fade = fade;
    world.EndActivationBatch();
    // Awake has run by now, so the instance tells whether this manager was accepted or gave way to
    // an existing one.
    return state().instance == manager ? manager : nullptr;
}


void ScenesManager::OnDestroy() {
    // The comparison keeps a rejected duplicate from clearing the pointer to the manager in use.
    if (state().instance == this) state().instance = nullptr;
}

void ScenesManager::LoadScene(const std::string& scene, bool first) {
    // The order matters: the old current name must be saved before it is overwritten, as
    // ChooseSkin needs both.
    state().previousScene = state().currentScene;
    state().currentScene = scene;
    ScenesManager* manager = state().instance;
    ScenesFade* f = manager ? manager->fade.Get() : nullptr;
    if (!f) {
        Log::Error("scenes", "no scene manager with a fade to load \"{}\"", scene);
        return;
    }
    f->Show(first);
}

// Fixed scenes are matched first, then the scene being left, and a random skin is the last resort.
// In Normal mode page 0 of the level list gives LevelsEasy and page 1 or higher LevelsHard;
// without a stored list the page counts as 0.
const SkinInfo* ScenesManager::ChooseSkin(const std::string& scene, const std::string& previous) {
    if (scene == "Lobby" || scene == "About") return Special(SpecialSkinIndex::Lobby);
    if (scene == "LevelsList") {
        if (Profile::gameMode() == GameMode::Normal) {
            const int page = Profile::levelsList() ? Profile::levelsList()->pageIndex : 0;
            return Special(page == 0 ? SpecialSkinIndex::LevelsEasy : SpecialSkinIndex::LevelsHard);
        }
        if (Profile::gameMode() == GameMode::Theme) return Special(SpecialSkinIndex::Themes);
        return nullptr;
    }
    if (scene == "ThemesList") return Special(SpecialSkinIndex::Themes);
    if (scene == "OrbelGames") return Special(SpecialSkinIndex::OrbelGames);
    if (previous == "Level") return Profile::nextSkin();
    if (Info::skins.empty()) return nullptr;
    // The size is passed as the upper bound, so this relies on Range excluding it: with 5 skins
    // the index must be 0 to 4.
    return &Info::skins[static_cast<size_t>(Random::Range(0, static_cast<int>(Info::skins.size())))];
}

Routine ScenesManager::LoadingRoutine() {
    World& world = World::Current();
    world.scenes().Load(kEmptyScene);
    // Resources no longer referenced go with their last user (shared ownership), so the empty
    // scene is all it takes to let the old scene's memory go before the next one loads.
    if (const SkinInfo* skin = ChooseSkin(state().currentScene, state().previousScene))
        Profile::SetCurrentSkin(skin);
    // The skin is set while the screen is covered. The cover itself took its colour from the
    // previous skin in Show, and the next one will use this skin.
    co_await EndOfFrame();
    co_await EndOfFrame();
    auto operation = world.scenes().LoadAsync(state().currentScene);
    auto loaded = [&operation] { return operation->isDone(); };
    // With no operation the wait is skipped, but the routine still goes on to Hide, so the cover
    // does not stay up for good.
    if (operation) co_await Until(loaded);
    co_await NextFrame();
    state().OnLoadComplete.Raise();
    if (ScenesFade* f = fade.Get()) f->Hide();
}

void ScenesManager::Dump(DumpFields& out) const {
    out.Add("currentScene", state().currentScene);
    out.Add("previousScene", state().previousScene);
    out.Add("currentLevel", Profile::currentLevel() ? Profile::currentLevel()->id() : std::string());
    out.Add("gameMode", static_cast<int>(Profile::gameMode()));
}

}  // namespace qv
