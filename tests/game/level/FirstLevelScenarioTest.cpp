// A new player with the packed content: the start-up opens "Level" with the first easy level behind
// the black start, the player picks the pictures in chain order, and "LevelsList.Info" stores the
// level as completed and every other level as not.
#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "game/app/App.h"
#include "game/sound/SoundManager.h"
#include "tests/support/LevelTestSupport.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {
namespace {

TEST(FirstLevelScenarioTest, FreshProfileSolvesTheFirstLevel) {
    ScopedAssetsRoot packed(std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets");
    // Checked before any global state is touched, so a skipped run has nothing to put back.
    if (!AssetFiles::Resolve("Levels/levels", AssetFiles::kTextExtensions)) GTEST_SKIP() << "no packed content";
    ScopedGame game;
    FreshPreferences();
    Random::Seed(1);
    Time::Reset();
    UiSystem::Reset();
    UiSystem::SetScreenSize(Vec2{1080, 1920});
    TweenManager::Instance().Clear();
    test::FreshLanguage();
    Localizing::Init();
    Info::Init();
    Profile::Init();
    RegisterLevelScene();
    // The scene registry is shared by the whole process, so "Empty" is registered only if no
    // earlier test did it.
    if (!SceneManager::IsRegistered("Empty")) SceneManager::Register("Empty", [] { World::Current().CreateRoot("Empty"); });
    // Lives outside the block because the sound sink holds a reference to it while the world is
    // running and being cleared.
    std::vector<std::string> sounds;
    {
        World world;
        // Finished loads are collected before the interface and then the world pointer read the
        // input of the same frame.
        world.AddHook(FrameHook::Early, [] {
            Resources::Poll();
            UiSystem::ProcessInput();
            WorldPointer::ProcessInput();
        });
        WorldPointer::SetOverUiPredicate([](Vec2 p) { return UiSystem::IsPointerOverUI(p); });
        TweenManager::InstallHook(world);
        world.AddHook(FrameHook::Layout, [] { UiSystem::Layout(); });
        SoundManager::SetEffectsSink([&](const std::string& name) { sounds.push_back(name); });
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                Input::BeginFrame();
                world.Frame(1.0f / 60);
            }
        };
        ScenesManager::Create(world);
        // Joins the app's scene hook to the real scene manager, so the level scene is really built
        // here and not just recorded.
        App::loadScene() = [](const std::string& scene, bool first) {
            ScenesManager::LoadScene(scene, first);
        };
        EXPECT_EQ(App::OpenFirstScene(), "Level");
        // 150 frames of 1/60 s are 2.5 s of game time, enough for the scene to open and the black
        // start to pass.
        frames(150);
        ASSERT_NE(Level::instance(), nullptr);
        EXPECT_EQ(Profile::currentLevel()->id(), Profile::levelsList()->levels[0]->id());
        const size_t n = Level::instance()->images.size();
        for (size_t k = 0; k < n; ++k) {
            // Read anew for each picture, so the tap lands where that picture is at that moment.
            const Vec2 p = Level::instance()->images[k]->circleCollider->ScreenRect().center();
            Input::BeginFrame();
            Input::PressPointer(0, p);
            world.Frame(1.0f / 60);
            Input::BeginFrame();
            Input::ReleasePointer(0, p);
            world.Frame(1.0f / 60);
        }
        EXPECT_TRUE(Level::instance()->completed);
        EXPECT_EQ(sounds.back(), "correct");
        // Compared as exact text. With two levels a and b it would be
        // {"lvs":[{"id":"a","s":1,},{"id":"b","s":0,}]}; the comma before each closing brace is
        // part of the stored form.
        std::string expected = R"({"lvs":[)";
        for (size_t i = 0; i < Profile::levelsList()->levels.size(); ++i)
            expected += std::string(i ? "," : "") + R"({"id":")" + Profile::levelsList()->levels[i]->id() +
                        R"(","s":)" + (i == 0 ? "1" : "0") + ",}";
        expected += "]}";
        EXPECT_EQ(Preferences::Instance().GetString("LevelsList.Info"), expected);
        world.Clear();
        TweenManager::Instance().Clear();
    }
    // The sink refers to the local list of sounds, so it has to be taken out before the function
    // returns.
    SoundManager::SetEffectsSink(nullptr);
    App::loadScene() = nullptr;
    Info::Reset();
    test::FreshLanguage();
    UiSystem::Reset();
    UiSystem::SetScreenSize(std::nullopt);
    Resources::Clear();
}

}  // namespace
}  // namespace qv::test
