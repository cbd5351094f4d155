// A close request that comes while a window frame is being drawn: the frame's remaining draws are
// not made, and the loop ends with it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldDrawable.h"
#include "tests/support/OffscreenApp.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Draws a row of squares, one pixel lower each frame; in the drawing pass of frame `closingFrame`
// the window is asked to close after `closeAfter` of them, as a window manager's close button
// would while the frame is long.
class SquareRow : public WorldDrawable {
    QV_COMPONENT(SquareRow)
public:
    static constexpr int kSquares = 10;
    int closingFrame = 2;
    int closeAfter = 3;
    int frame = 0;

    void Update() override { ++frame; }
    void Draw(Renderer& renderer, const Camera&) override {
        const Texture* white = Sprites::White()->texture.get();
        for (int i = 0; i < kSquares; ++i) {
            if (renderer.drawsPixels() && frame == closingFrame && i == closeAfter) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            // Turned, so that each is a triangle draw of its own.
            const Vec2 c{20.0f + 30 * i, 100.0f + frame};
            const Vec2 corners[4] = {{c.x - 10, c.y + 3}, {c.x + 3, c.y + 10}, {c.x + 10, c.y - 3}, {c.x - 3, c.y - 10}};
            renderer.DrawQuad(white, corners, Rect{0, 0, 1, 1}, Color(1, 0.5f, 0, 1));
        }
    }
};

TEST(CloseDuringFrameTest, TheRestOfTheFrameIsNotDrawn) {
    test::TempDir temp;
    AppOptions options = test::OffscreenSoftwareOptions(360, 200, temp.path());
    options.closeCheck = {};  // looks before every draw: the count below does not depend on time
    options.partialFrames = false;  // each square one draw, not one for each region it meets
    Application app(options);
    ASSERT_TRUE(app.Init());
    Node* root = app.world().CreateRoot("Scene");
    root->AddChild("Camera")->AddComponent<Camera>()->orthographicSize = 5;
    auto* row = root->AddChild("Row")->AddComponent<SquareRow>();
    int frames = 0;
    app.afterFrame = [&] { ++frames; };

    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(row->frame, 2);
    auto& sdl = static_cast<SdlRenderer&>(*Renderer::Current());
    EXPECT_EQ(sdl.drawCallsThisFrame(), row->closeAfter) << "squares drawn after the close request";
}

}  // namespace
}  // namespace qv
