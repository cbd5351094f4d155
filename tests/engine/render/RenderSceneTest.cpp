// A small world scene drawn headless with the software renderer and checked at known pixels:
// tinted sprites (one from an SVG using currentColor), a flipped sprite, sorting order, a line.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldRenderer.h"
#include "engine/storage/AssetFiles.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/RenderTestSupport.h"

namespace qv {
namespace {

// 64x64: the left half filled with currentColor, the right half empty.
constexpr const char* kHalfSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<rect x="0" y="0" width="32" height="64" fill="currentColor"/></svg>)";

class RenderSceneTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        savedRoot_ = AssetFiles::Root();
        AssetFiles::SetRoot(assets_.path());
        std::filesystem::create_directories(assets_ / "Icons");
        std::ofstream(assets_ / "Icons" / "half.svg") << kHalfSquareSvg;
        // 200x200 pixels over 2x2 world units: 100 pixels a unit, world (0, 0) at pixel (100, 100).
        Node* cam = world_.CreateRoot("Camera");
        camera_ = cam->AddComponent<Camera>();
        camera_->orthographicSize = 1;
        camera_->backgroundColor = kBackground;
    }
    void TearDown() override {
        RenderFixture::TearDown();
        AssetFiles::SetRoot(savedRoot_);
    }

    SpriteRenderer* AddSprite(const char* name, std::shared_ptr<const Sprite> sprite, Vec2 at, float scale,
                              Color color, int order = 0, Node* parent = nullptr) {
        Node* n = parent ? parent->AddChild(name) : world_.CreateRoot(name);
        n->SetLocalPosition(at);
        n->SetLocalScale(scale);
        auto* r = n->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->color = color;
        r->sortingOrder = order;
        return r;
    }

    static constexpr Color kBackground{0.1f, 0.2f, 0.3f};
    Camera* camera_ = nullptr;
    test::TempDir assets_;
    std::filesystem::path savedRoot_;
};

TEST_F(RenderSceneTest, DrawsTintedSortedFlippedSpritesAndLines) {
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0}, magenta{1, 0, 1}, cyan{0, 1, 1};
    auto white = Sprites::White();  // one world unit across: a scale of 0.4 covers 40 pixels
    auto half = Sprites::Load("Icons/half");
    ASSERT_NE(half, nullptr);
    ASSERT_NE(half->vector, nullptr);

    AddSprite("Red", white, {-0.5f, 0.5f}, 0.4f, red);                   // pixels 30..70, 30..70
    AddSprite("Icon", half, {0.5f, 0.5f}, 1, green);                     // 118..182, 18..82
    AddSprite("Flipped", half, {0.5f, -0.5f}, 1, green)->flipX = true;   // 118..182, 118..182
    // Sorting order beats tree order; equal orders keep tree order.
    AddSprite("Blue", white, {-0.6f, -0.5f}, 0.4f, blue, 1);             // 20..60, 130..170
    AddSprite("Yellow", white, {-0.4f, -0.5f}, 0.4f, yellow, 0);         // 40..80, 130..170
    AddSprite("Magenta", white, {-0.6f, -0.8f}, 0.4f, magenta, 1);       // 20..60, 160..200
    Node* hidden = world_.CreateRoot("Hidden");
    AddSprite("Inactive", white, {0, -0.5f}, 0.4f, red, 9, hidden);     // 80..120, 130..170
    hidden->SetActive(false);
    world_.CreateRoot("Empty")->AddComponent<SpriteRenderer>()->sortingOrder = 10;  // no sprite
    auto* line = world_.CreateRoot("Line")->AddComponent<LineRenderer>();
    line->SetPositions({-1, 0}, {1, 0});
    line->width = 0.1f;  // 10 pixels: rows 95..105
    line->SetColor(cyan);

    WorldRenderer::Draw(renderer());

    EXPECT_TRUE(test::ColorNear(PixelAt(5, 5), kBackground));
    EXPECT_TRUE(test::ColorNear(PixelAt(50, 50), red));
    EXPECT_TRUE(test::ColorNear(PixelAt(75, 50), kBackground));
    // currentColor drawn white and tinted: pure green, not nanosvg's grey.
    EXPECT_TRUE(test::ColorNear(PixelAt(130, 50), green));
    EXPECT_TRUE(test::ColorNear(PixelAt(170, 50), kBackground));
    EXPECT_TRUE(test::ColorNear(PixelAt(130, 150), kBackground));
    EXPECT_TRUE(test::ColorNear(PixelAt(170, 150), green));
    EXPECT_TRUE(test::ColorNear(PixelAt(50, 145), blue));     // blue over the later yellow
    EXPECT_TRUE(test::ColorNear(PixelAt(70, 145), yellow));
    EXPECT_TRUE(test::ColorNear(PixelAt(30, 165), magenta));  // magenta over the earlier blue
    EXPECT_TRUE(test::ColorNear(PixelAt(100, 150), kBackground));  // inactive node
    EXPECT_TRUE(test::ColorNear(PixelAt(100, 100), cyan));
    EXPECT_TRUE(test::ColorNear(PixelAt(100, 92), kBackground));
    EXPECT_TRUE(test::ColorNear(PixelAt(100, 108), kBackground));

    // The screenshot holds the same frame; it is kept in the build tree for a look.
    const std::string shot = std::string(QUORVEL_BINARY_DIR) + "/render-scene.png";
    ASSERT_TRUE(renderer().SaveScreenshot(shot));
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kWidth);
    EXPECT_EQ(rgba->h, kHeight);
    const auto* p = static_cast<const unsigned char*>(rgba->pixels) + 50 * rgba->pitch + 50 * 4;
    EXPECT_TRUE(test::ColorNear(Color::FromBytes(p[0], p[1], p[2]), red));
    SDL_FreeSurface(rgba);
}

TEST_F(RenderSceneTest, RotatedSpriteAndLocalSpaceLineFollowTheirNode) {
    // A 0.8 x 0.2 bar rotated 90 degrees stands upright: it covers column 100 from row 60 to 140.
    Node* parent = world_.CreateRoot("Parent");
    parent->SetLocalRotation(90);
    AddSprite("Bar", Sprites::White(), {}, 1, {1, 0, 0}, 0, parent)->node()->SetLocalScale({0.8f, 0.2f, 1});
    // A local-space line in a node moved right by 0.7: from (0.7, -0.9) to (0.7, 0.9) in the world.
    Node* mover = world_.CreateRoot("Mover");
    mover->SetLocalPosition({0.7f, 0});
    auto* line = mover->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions({0, -0.9f}, {0, 0.9f});
    line->width = 0.06f;
    line->startColor = {1, 1, 1};
    line->endColor = {0, 0, 0};

    WorldRenderer::Draw(renderer());

    EXPECT_TRUE(test::ColorNear(PixelAt(100, 65), {1, 0, 0}));
    EXPECT_TRUE(test::ColorNear(PixelAt(100, 135), {1, 0, 0}));
    EXPECT_TRUE(test::ColorNear(PixelAt(115, 100), kBackground));
    EXPECT_TRUE(test::ColorNear(PixelAt(100, 55), kBackground));
    // The colour runs from the start (bottom, white) to the end (top, black): grey in the middle.
    EXPECT_TRUE(test::ColorNear(PixelAt(170, 100), {0.5f, 0.5f, 0.5f}, 8.0f / 255));
    EXPECT_GT(PixelAt(170, 180).r, 0.85f);
    EXPECT_LT(PixelAt(170, 20).r, 0.15f);
}

TEST_F(RenderSceneTest, WithoutACameraOnlyClearsToBlack) {
    camera_->SetEnabled(false);
    AddSprite("Red", Sprites::White(), {}, 1, {1, 0, 0});
    WorldRenderer::Draw(renderer());
    EXPECT_TRUE(test::ColorNear(PixelAt(100, 100), Color::Black()));
}

}  // namespace
}  // namespace qv
