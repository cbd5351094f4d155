// A window that ends with its process instead of being destroyed gives the display back the
// desktop's mode: only exclusive fullscreen, which sets a mode of its own, is left.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/render/RenderContext.h"

namespace qv {
namespace {

struct ModeCase {
    const char* name;
    Uint32 fullscreen;  // as the window is before the restore
    Uint32 after;       // its fullscreen flags after it
};

TEST(DisplayModeTest, OnlyExclusiveFullscreenIsLeft) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const ModeCase cases[] = {
        {"exclusive fullscreen", SDL_WINDOW_FULLSCREEN, 0},
        {"the desktop's fullscreen", SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP},
        {"windowed", 0, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = CreateRenderContext("display mode test", 90, 160, /*headless=*/false, /*vsync=*/false,
                                           RendererChoice::Software);
        ASSERT_NE(context, nullptr);
        SDL_Window* window = context->nativeWindow();
        ASSERT_EQ(SDL_SetWindowFullscreen(window, c.fullscreen), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, c.fullscreen);
        context->RestoreDisplayMode();
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, c.after);
    }
}

}  // namespace
}  // namespace qv
