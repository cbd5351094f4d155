// A headless world for the level scene: fixture catalogue, strings, skins and a background, the
// engine's frame hooks, captured effects, and helpers to open a level and tap its pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/CircleCollider.h"
#include "engine/render/WorldPointer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/ScopedGame.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/Info.h"
#include "game/daily/DailyLevels.h"
#include "game/level/Level.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelScene.h"
#include "game/level/RecordMessages.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "game/sound/SoundManager.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {

// Drives the level scene one frame at a time: a test opens a level, advances time or taps, then
// looks at the live Level and the sound names recorded so far. SetUp clears the process-wide
// state, writes the content, initialises the managers and then adds the hooks that world frames
// run. TearDown resets the input, UI, tween and resource state again, since the fixture does not
// own it. Taps enter through Input and reach the pictures through the pointer hooks instead of
// calling them directly.
class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FreshPreferences();
        // A fixed seed gives every test the same random sequence, so a layout or choice drawn from
        // it repeats from run to run.
        Random::Seed(1);
        Time::Reset();
        Time::SetTimeScale(1);
        Input::Reset();
        UiSystem::Reset();
        UiSystem::SetScreenSize(Vec2{1080, 1920});
        TweenManager::Instance().Clear();
        test::FreshLanguage();
        // Must come before the Init calls, so that whatever resources they load are the ones
        // written here and not the copied fixtures.
        WriteContent();
        Localizing::Init();
        Info::Init();
        Profile::Init();
        RegisterLevelScene();
        // Finished resource loads are polled first, then the UI takes the frame's input, then the
        // world pointer does.
        world_.AddHook(FrameHook::Early, [] {
            Resources::Poll();
            UiSystem::ProcessInput();
            WorldPointer::ProcessInput();
        });
        WorldPointer::SetOverUiPredicate([](Vec2 p) { return UiSystem::IsPointerOverUI(p); });
        TweenManager::InstallHook(world_);
        world_.AddHook(FrameHook::Layout, [] { UiSystem::Layout(); });
        SoundManager::SetEffectsSink([this](const std::string& name) { sounds_.push_back(name); });
    }
    void TearDown() override {
        world_.Clear();
        TweenManager::Instance().Clear();
        // The sink captures this fixture, so it is removed before the fixture is destroyed.
        SoundManager::SetEffectsSink(nullptr);
        UiSystem::Reset();
        UiSystem::SetScreenSize(std::nullopt);
        Input::Reset();
        Resources::Clear();
        Info::Reset();
        test::FreshLanguage();
        Time::SetTimeScale(1);
    }

    // Levels "1" (5 pictures: the second flipped and halved), "2" (6), "3" (7); one skin with a
    // background of two layers; the strings the level shows.
    void WriteContent() {
        // A level's file lies at the episode's path plus its own: "Levels/Easy" and "1" give
        // "Levels/Easy/1", written below.
        sandbox_.Write("Levels/levels", R"({"eps": [
            {"id": "easy", "p": "Levels/Easy", "t": {"en": "Easy"}, "lvs": [
              {"id": "1", "p": "1", "t": {"en": "Small to big"}},
              {"id": "2", "p": "2", "t": {"en": "Six"}},
              {"id": "3", "p": "3", "t": {"en": "Seven"}}]},
            {"id": "hard", "p": "Levels/Hard", "t": {"en": "Hard"}, "lvs": [{"id": "h1", "p": "h1"}]}],
          "ths": []})");
        sandbox_.Write("Levels/Easy/1", R"({"ims": [{"p": "a"}, {"p": "b", "f": "h", "s": 0.5, "fs": 1},
            {"k": "c", "p": "circle", "c": "FF8000"}, {"p": "d", "minA": -45, "maxA": -45}, {"p": "e"}]})");
        sandbox_.Write(
            "Levels/Easy/2",
            R"({"ims": [{"p": "a"}, {"p": "b"}, {"p": "c"}, {"p": "d"}, {"p": "e"}, {"p": "f"}]})");
        sandbox_.Write("Levels/Easy/3",
                      R"({"ims": [{"p": "a"}, {"p": "b"}, {"p": "c"}, {"p": "d"}, {"p": "e"}, {"p": "f"}, {"p": "g"}]})");
        const char* special = R"({"backgroundColor": "101010"})";
        // Five identical special skins, then two ordinary ones that share the "hills" background
        // and differ in their colours. OpenLevel uses the first ordinary one.
        sandbox_.Write("skins", std::string(R"({"specialSkins": [)") + special + "," + special + "," +
                                    special + "," + special + "," + special +
                                    R"(], "skins": [
            {"background": "hills", "backgroundColor": "203040", "imagesColor": "FFFFFF", "selectionColor": "FFCC00"},
            {"background": "hills", "backgroundColor": "402010", "imagesColor": "EEEEEE", "selectionColor": "00CCFF"}]})");
        sandbox_.Write("Backgrounds/hills", R"({"bottom": {"shapes": [{"type": "polygon", "color": "304050",
            "points": [-13, 1, 13, 1, 13, -6, -13, -6]}]},
            "layers": [{"shapes": [{"type": "circle", "color": "405060", "x": 0, "y": -6, "r": 3}]},
                       {"shapes": [{"type": "polygon", "color": "506070", "points": [-13, -5, 0, -3, 13, -5, 13, -16, -13, -16]}]}]})");
        std::string strings = R"({"languages": ["en"], "strings": [
            {"key": "Tutorial_Message1", "en": "Tap the pictures in order: {0}"},
            {"key": "Tutorial_Message2", "en": "Now the next one"},
            {"key": "Tutorial_Message3", "en": "Go on to the end"},
            {"key": "Tutorial_Message4", "en": "Find the order yourself"},
            {"key": "Level_RecordMessage", "en": "New record!"},
            {"key": "Level_TouchToContinue", "en": "Tap to continue"})";
        // The array is still open here, so each entry starts with a comma; the first adds key
        // "Level_FinishMessage0" with the text "Well done 0", the last is number 39, and the write
        // below closes the JSON.
        for (int i = 0; i < 40; ++i) strings += R"(, {"key": "Level_FinishMessage)" + std::to_string(i) + R"(", "en": "Well done )" + std::to_string(i) + R"("})";
        sandbox_.Write("strings", strings + "]}");
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Input::BeginFrame();
            world_.Frame(1.0f / 60);
        }
    }
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 1.4 seconds is 84 frames.
    void Seconds(float s) { Frame(static_cast<int>(s * 60 + 0.5f)); }

    // Opens a level of the catalogue in the level scene, in `mode`, and waits for its slide-in.
    Level* OpenLevel(const std::string& id, GameMode mode = GameMode::Normal, bool waitForSlideIn = true) {
        // Mode, level and skin are set before the scene loads, so they are in place when its
        // components start. The skin is a pointer into Info::skins, so Info must stay loaded while
        // it is in use.
        Profile::gameMode() = mode;
        Profile::currentLevel() = Profile::levelsList()->LoadLevelInfo(id);
        Profile::SetCurrentSkin(&Info::skins[0]);
        // A failed load is recorded but the function goes on, as gtest's ASSERT macros cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(world_.scenes().Load("Level"));
        Frame(2);
        if (waitForSlideIn) Seconds(1.4f);
        return Level::instance();
    }

    // The index must lie within the open level's images; a negative one would turn into a huge
    // position.
    LevelImage* Picture(int index) { return Level::instance()->images[static_cast<size_t>(index)].Get(); }
    std::vector<int> SelectedIndexes() {
        std::vector<int> out;
        for (auto& h : Level::instance()->selectedImages) out.push_back(h->index);
        return out;
    }

    // Press and release fall in separate frames, so the Early hook sees each on its own; one tap
    // therefore advances the game by two frames.
    void TapAt(Vec2 point) {
        Input::BeginFrame();
        Input::PressPointer(0, point);
        world_.Frame(1.0f / 60);
        Input::BeginFrame();
        Input::ReleasePointer(0, point);
        world_.Frame(1.0f / 60);
    }
    // Taps the picture with chain index `index` where it stands on the screen.
    void Pick(int index) { TapAt(Picture(index)->circleCollider->ScreenRect().center()); }

    ScopedGame game_;  // first: the managers' state outlives the world and its components
    AssetSandbox sandbox_;
    // Declared after the sandbox and so destroyed before it: the assets folder is still there
    // while the world goes away.
    World world_;
    std::vector<std::string> sounds_;
};

}  // namespace qv::test
