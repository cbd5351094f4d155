// The game's still screens in a window: a frame that looks like the one on screen is not drawn,
// allocates nothing and makes no texture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/OffscreenGameRun.h"

namespace qv {
namespace {

// The game's still screens: every frame that looks like the one on screen (between the levels
// list's flashes, all of them elsewhere) allocates nothing and makes no texture.
TEST(StillScreensIdleFrameTest, StillScreensOfTheGameAllocateNothing) {
    if (!std::filesystem::exists(test::PackedAssets() / "Levels")) GTEST_SKIP() << "no packed content";
    const std::string& lobby = test::kFirstLevelToLobby;
    struct Screen {
        const char* name;
        std::string script;
    };
    const Screen screens[] = {
        {"pause window", "frames 150\nkey escape\nwait 1\n"},
        {"lobby", lobby},
        {"settings", lobby + "tap **/SettingsButton\nwait 2\n"},
        {"store", lobby + "tap **/StoreButton\nwait 2\n"},
        {"levels list", lobby + "tap **/EasyButton\nwait 3\n"},
        {"about", lobby + "tap **/AboutButton\nwait 2\n"},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        test::OffscreenGameRun run;
        ASSERT_TRUE(run.Start());
        Application& app = run.app();
        ASSERT_EQ(run.Play(screen.script), 0) << run.errors();
        app.SetDrawEveryFrame(true);
        for (int i = 0; i < 10; ++i) app.RunFrame();  // the first picture in the window
        int idle = 0;
        for (int i = 0; i < 240; ++i) {  // four seconds: a whole cycle of the levels list's flash
            const test::Counts counts = test::CountFrame(app);
            if (!app.lastFrameIdle()) continue;
            ++idle;
            EXPECT_EQ(counts.allocations, 0) << "frame " << i;
            EXPECT_EQ(counts.textures, 0u) << "frame " << i;
        }
        EXPECT_GE(idle, 180) << "a still screen is mostly not drawn";
        app.Shutdown();
    }
}

}  // namespace
}  // namespace qv
