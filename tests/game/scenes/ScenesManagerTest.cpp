// Scene changes: the first load's black start, the skin chosen per scene, OnLoadComplete once per
// change, a second LoadScene while covering.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/catalogue/SpecialSkinIndex.h"
#include "tests/support/LevelTestSupport.h"
#include "game/scenes/ScenesFade.h"

namespace qv::test {
namespace {

// Runs scene changes frame by frame: LoadScene covers the screen through ScenesFade, the scene is
// switched, OnLoadComplete is raised while the screen is still covered, and then the fade
// withdraws. The fixture's handler records the active scene and the cover at that moment, since
// both may differ once the frames have run on. Tests call UntilUncovered between changes, except
// where two overlapping calls are the point.
class ScenesManagerTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // SetUp runs for each test while registrations may outlast one, so a name is registered
        // only if it is still unknown.
        if (!SceneManager::IsRegistered("Empty")) SceneManager::Register("Empty", [] { World::Current().CreateRoot("Empty"); });
        for (const char* name : {"Lobby", "LevelsList"})
            if (!SceneManager::IsRegistered(name)) SceneManager::Register(name, [name] { World::Current().CreateRoot(name); });
        manager_ = ScenesManager::Create(world_);
        loads_ = ScenesManager::OnLoadComplete().Connect([this] {
            ++loadCount_;
            sceneAtLoad_ = world_.scenes().activeSceneName();
            coveredAtLoad_ = fade()->shown();
        });
    }
    ScenesFade* fade() { return manager_->fade.Get(); }
    // Runs frames until the fade is hidden again (at most `limit` seconds).
    void UntilUncovered(float limit = 5) {
        // Waits for both signs of an open screen, the hidden state and a zero alpha. The limit
        // counts 60 frames a second, 300 by default, so a stuck fade ends in a failed check and
        // not in an endless loop.
        for (int i = 0; i < static_cast<int>(limit * 60) && (fade()->shown() || fade()->alphaFactor > 0); ++i) Frame();
    }

    ScenesManager* manager_ = nullptr;
    ScopedConnection loads_;
    int loadCount_ = 0;
    std::string sceneAtLoad_;
    bool coveredAtLoad_ = false;
};

TEST_F(ScenesManagerTest, FirstLoadStartsBlackAndRaisesLoadCompleteOnce) {
    ASSERT_NE(manager_, nullptr);
    Profile::currentLevel() = Profile::levelsList()->LoadLevelInfo("1");
    ScenesManager::LoadScene("Level", true);
    EXPECT_TRUE(fade()->shown());
    // No frame has run since LoadScene, so the full cover comes from the call itself.
    EXPECT_EQ(fade()->alphaFactor, 1) << "covered at once";
    EXPECT_EQ(fade()->fill->color, Color::Black());
    UntilUncovered();
    EXPECT_EQ(loadCount_, 1);
    EXPECT_EQ(sceneAtLoad_, "Level");
    EXPECT_TRUE(coveredAtLoad_) << "raised before the screen uncovers";
    EXPECT_EQ(ScenesManager::currentScene(), "Level");
    EXPECT_EQ(ScenesManager::previousScene(), "");
    EXPECT_NE(Level::instance(), nullptr);
    EXPECT_EQ(fade()->colorFactor, 0) << "the first uncovering darkens the picture for good";
    EXPECT_FALSE(fade()->fill->node()->activeSelf());
}

TEST_F(ScenesManagerTest, SkinPerScene) {
    Profile::currentLevel() = Profile::levelsList()->LoadLevelInfo("1");
    Profile::SetCurrentSkin(&Info::skins[0]);
    ScenesManager::LoadScene("Level", false);
    // The colour is checked before any frame runs, while the old skin is still current.
    EXPECT_EQ(fade()->fill->color, Info::skins[0].backgroundColor) << "the fade takes the colour of the skin left";
    UntilUncovered();
    // Taken as found: the test fixes only the step from this skin to the next, not which one the
    // first load gives.
    const SkinInfo* first = Profile::currentSkin();
    ScenesManager::LoadScene("Level", false);
    UntilUncovered();
    EXPECT_EQ(Profile::currentSkin(), Info::GetNextSkin(first)) << "level to level: the next skin of the cycle";
    EXPECT_EQ(loadCount_, 2);

    ScenesManager::LoadScene("Lobby", false);
    UntilUncovered();
    EXPECT_EQ(Profile::currentSkin(), &Info::specialSkins[static_cast<size_t>(SpecialSkinIndex::Lobby)]);
    // Page 1 of the list is the hard episode, which has its own special skin.
    Profile::levelsList()->pageIndex = 1;
    ScenesManager::LoadScene("LevelsList", false);
    UntilUncovered();
    EXPECT_EQ(Profile::currentSkin(), &Info::specialSkins[static_cast<size_t>(SpecialSkinIndex::LevelsHard)]);
    // In Blitz and Daily the levels list keeps the skin it was given.
    for (GameMode mode : {GameMode::Blitz, GameMode::Daily}) {
        Profile::gameMode() = mode;
        // Differs from the special skin left by the load above, so a skin chosen by the manager
        // would show.
        Profile::SetCurrentSkin(&Info::skins[1]);
        ScenesManager::LoadScene("LevelsList", false);
        UntilUncovered();
        EXPECT_EQ(Profile::currentSkin(), &Info::skins[1]);
    }
    // Two loads of Level, one of Lobby, one of LevelsList and two in the loop.
    EXPECT_EQ(loadCount_, 6);
}

TEST_F(ScenesManagerTest, ASecondCallWhileCoveringDoesNotRestartAndTheLaterNameWins) {
    Profile::SetCurrentSkin(&Info::skins[0]);
    ScenesManager::LoadScene("Lobby", false);
    // Five frames leave the cover partly drawn, so the next call arrives in the middle of it.
    Frame(5);
    const float alpha = fade()->alphaFactor;
    EXPECT_GT(alpha, 0);
    ScenesManager::LoadScene("LevelsList", false);
    // A restarted fade would fall back below the alpha already reached.
    EXPECT_GE(fade()->alphaFactor, alpha);
    UntilUncovered();
    EXPECT_EQ(loadCount_, 1);
    EXPECT_EQ(sceneAtLoad_, "LevelsList");
    // The first name counts as the previous scene although no load was completed for it.
    EXPECT_EQ(ScenesManager::previousScene(), "Lobby");
}

TEST_F(ScenesManagerTest, ADuplicateManagerGoesAway) {
    EXPECT_EQ(ScenesManager::Create(world_), nullptr);
    // Gives the refused duplicate a frame to disappear before the roots are counted.
    Frame();
    int managers = 0;
    for (auto& root : world_.persistentRoots()) managers += root->GetComponent<ScenesManager>() ? 1 : 0;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(ScenesManager::instance(), manager_);
}

}  // namespace
}  // namespace qv::test
