// The levels list in a window, left alone: between the flashes of the level to play the frames
// look like the one on screen, so none is drawn, and a flash changes the picture only on the
// ambient clock's steps, as ambient frames that keep the window loop at rest; a wheel step moves
// the list, which then settles again. The flash's frames drawn in parts equal whole ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ButtonBlinker.h"
#include "tests/support/OffscreenGameRun.h"
#include "tests/support/PartialFrameCheck.h"

namespace qv {
namespace {

struct DrawnFrames {
    int count = 0;
    int longestRun = 0;  // most drawn frames in a row
    int ambient = 0;     // drawn frames changed only by ambient animations
};

// Runs `frames` frames of 1/60 second and counts those that were drawn.
DrawnFrames RunFrames(Application& app, int frames) {
    DrawnFrames drawn;
    int run = 0;
    for (int i = 0; i < frames; ++i) {
        app.RunFrame();
        run = app.lastFrameIdle() ? 0 : run + 1;
        drawn.count += app.lastFrameIdle() ? 0 : 1;
        drawn.ambient += app.lastFrameKind() == FramePacing::Frame::AmbientChanged ? 1 : 0;
        drawn.longestRun = std::max(drawn.longestRun, run);
    }
    return drawn;
}

Node* FindInScene(World& world, const std::string& root, const std::string& path) {
    for (const auto& r : world.sceneRoots())
        if (r->name() == root) return r->Find(path);
    return nullptr;
}

// A real game in an offscreen window, opened on the easy levels list.
class LevelsListIdleFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(test::PackedAssets() / "Levels")) GTEST_SKIP() << "no packed content";
        ASSERT_TRUE(run_.Start());
        ASSERT_EQ(run_.Play(test::kFirstLevelToLobby + "tap **/EasyButton\nwait 3\nexpect-scene LevelsList\n"), 0)
            << run_.errors();
    }

    test::OffscreenGameRun run_;
};

TEST_F(LevelsListIdleFrameTest, StillListDrawsOnlyTheFlashesOnTheAmbientClock) {
    Application& app = run_.app();
    // The level to play blinks: a flash of half a second every three and a half.
    Node* first = FindInScene(app.world(), "LevelsList", "SafeArea/Content/ScrollRect/ScrollContent/PresetLevelsGroup/LevelItem0");
    ASSERT_NE(first, nullptr);
    const auto* blinker = first->GetComponent<ButtonBlinker>();
    ASSERT_NE(blinker, nullptr);
    ASSERT_TRUE(blinker->isActive);
    app.SetDrawEveryFrame(true);
    RunFrames(app, 10);  // the first picture in the window

    // Two whole cycles: two flashes of 30 frames, each changing every other frame (15 steps, its
    // showing and its hiding may fall between steps); nothing else.
    constexpr int kMostPerFlash = 15 + 2;
    const DrawnFrames still = RunFrames(app, 420);
    EXPECT_GT(still.count, 0) << "the flash is drawn";
    EXPECT_LE(still.count, 2 * kMostPerFlash);
    EXPECT_LE(still.longestRun, 2);
    // Only a flash's showing and hiding may fall between two steps, where the loop would count them
    // as changes of their own; at rest, where each frame spans a step, none does.
    EXPECT_GE(still.ambient, still.count - 2 * 2);

    // A wheel step scrolls the list; once it stands still again only the flashes are drawn.
    Node* scrollNode = FindInScene(app.world(), "LevelsList", "SafeArea/Content/ScrollRect");
    ASSERT_NE(scrollNode, nullptr);
    auto* scroll = scrollNode->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const float before = scroll->offset();
    scroll->Scroll(-1);
    const DrawnFrames scrolled = RunFrames(app, 5);
    EXPECT_GT(scrolled.count, scrolled.ambient) << "the list's own move counts as a change";
    EXPECT_NE(scroll->offset(), before);
    RunFrames(app, 60);
    const DrawnFrames settled = RunFrames(app, 420);
    EXPECT_LE(settled.count, 2 * kMostPerFlash);
    EXPECT_LE(settled.longestRun, 2);
    app.Shutdown();
}

// The flash's frames are drawn in parts, its tinted, faded and scaled tile blended straight into
// the window's surface over a clear put off until the list's backdrop paints it: each must equal
// the same frame drawn whole.
TEST_F(LevelsListIdleFrameTest, FlashFramesDrawnInPartsEqualWholeFrames) {
    Application& app = run_.app();
    app.SetDrawEveryFrame(true);
    RunFrames(app, 10);
    // A whole cycle: one flash of 15 steps.
    const test::PartialFrameStats stats = test::ExpectPartialFramesMatchWhole(app, 220);
    EXPECT_GE(stats.partialFrames, 10) << "the flash is drawn in parts";
    EXPECT_LT(stats.largestShare, 0.1) << "only around the tile";
    app.Shutdown();
}

}  // namespace
}  // namespace qv
