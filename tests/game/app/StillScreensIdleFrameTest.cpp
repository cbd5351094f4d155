// The game's still screens in a window: a frame that looks like the one on screen is not drawn,
// allocates nothing and makes no texture.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/OffscreenGame.h"
#include "tests/support/ScopedGame.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// The game's still screens: every frame that looks like the one on screen (between the levels
// list's flashes, all of them elsewhere) allocates nothing and makes no texture.
TEST(StillScreensIdleFrameTest, StillScreensOfTheGameAllocateNothing) {
    if (!std::filesystem::exists(test::PackedAssets() / "Levels")) GTEST_SKIP() << "no packed content";
    const std::string lobby =
        "frames 150\nkey escape\nwait 1\ntap WindowsManager/WindowsLayer/PauseWindow/Container/Content/ExitButton\n"
        "wait 2\nkey escape\nwait 2\nexpect-scene Lobby\n";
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
        test::ScopedGame game;
        test::TempDir temp;
        Application app(test::OffscreenGameOptions(540, 960, temp.path()));
        ASSERT_TRUE(app.Init());
        ASSERT_TRUE(test::StartGameWithoutServer(app));
        std::ostringstream errors;
        ScriptRunner runner(app.world(), app, errors);
        ASSERT_EQ(runner.Run(screen.script), 0) << errors.str();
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
