// The solved level in a window on the software renderer: its particles, the pulsing prompt and the
// hand change only parts of the screen, which are drawn alone over the kept frame; each such
// frame must equal the same state drawn whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "tests/support/PartialFrameCheck.h"
#include "tests/support/OffscreenGameRun.h"

namespace qv {
namespace {

TEST(SolvedLevelPartialFrameTest, ParticlesPromptAndHandDrawnInPartsEqualWholeFrames) {
    if (!std::filesystem::exists(test::PackedAssets() / "Levels")) GTEST_SKIP() << "no packed content";
    test::OffscreenGameRun run;
    ASSERT_TRUE(run.Start());
    Application& app = run.app();
    // Solved, then past the moment the prompt fades in and the hand shows.
    ASSERT_EQ(run.Play("frames 150\npick 0\npick 1\npick 2\npick 3\npick 4\nwait 5.5\n"), 0) << run.errors();
    const test::PartialFrameStats stats = test::ExpectPartialFramesMatchWhole(app, 30);
    // The sparks and the prompt step on the ambient clock, half the frame rate: every other frame
    // is unchanged, the rest are drawn in parts.
    EXPECT_GE(stats.partialFrames, 12);
    EXPECT_LT(stats.largestShare, 0.4);
    // Nearly every spark is alone over its pixels: it is taken away and blended anew over them.
    EXPECT_GT(stats.quadsDrawnOverSaved, 12 * 40);
    std::cout << "largest share drawn: " << stats.largestShare << ", sparks blended over saved pixels "
              << stats.quadsDrawnOverSaved << "\n";
    // Many steps of sparks with nothing drawn whole between them.
    EXPECT_GT(test::ExpectChainOfFramesMatchesWhole(app, 90), 40 * 40);
    app.Shutdown();
}

}  // namespace
}  // namespace qv
