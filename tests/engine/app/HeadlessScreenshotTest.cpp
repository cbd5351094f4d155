// The whole shell headless: a scene with sprites, an SVG icon, a line and texts in three scripts,
// drawn by the software renderer and checked at known pixels of the saved screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "tests/support/TestTempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace qv {
namespace {

// The fill names no colour of its own, so the sprite's tint decides what is seen. Radius 11 in a
// box of 24 leaves the corners transparent, and one of them is sampled below.
constexpr const char* kCircleSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="12" cy="12" r="11" fill="currentColor"/></svg>)";

struct Pixel {
    int r, g, b;
};

// Reads one pixel of any byte-based format and lets SDL turn it into 0 to 255 channels, so the
// checks do not depend on how the PNG was loaded. There is no bounds check: x and y must lie
// inside the surface.
Pixel At(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    // The pitch is the length of a row in bytes and may include padding, so it cannot be replaced
    // by width times pixel size.
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    // Copies only the bytes the pixel has; a three-byte pixel leaves the rest of the zeroed value
    // alone and does not read past the end of the last row.
    std::memcpy(&value, row, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// Counts pixels in a box that are much brighter than the dark background.
int BrightPixels(SDL_Surface* s, const Rect& box) {
    int count = 0;
    // The edges are cut to whole pixels and the far ones are left out: a box at y 600 with height
    // 40 covers rows 600 to 639.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            Pixel p = At(s, x, y);
            // All three channels must pass, so white glyphs count while the pure red, green, blue
            // and yellow shapes do not.
            if (p.r > 180 && p.g > 180 && p.b > 180) ++count;
        }
    return count;
}

// Adds a white text in a strip anchored across the canvas at half its height and shifted by y.
// Returns the node, so that the caller can ask for its place on the screen later.
Node* AddText(Node* canvas, const char* name, const char* text, float y) {
    RectTransform* rt = UiBuilder::AddRect(canvas, name, {0, 0.5f}, {1, 0.5f}, {0, y}, {0, 140});
    Text* t = UiBuilder::AddText(rt->node(), 96);
    t->SetText(text);
    t->color = Color::White();
    return rt->node();
}

TEST(HeadlessScreenshotTest, SceneWithSpritesLineSvgAndThreeScripts) {
    // Declared before the application, so the directory is removed only after the application is
    // destroyed.
    test::TempDir temp;
    const auto& dir = temp.path();
    AppOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    options.dataDir = dir / "data";
    Application app(options);
    ASSERT_TRUE(app.Init());

    World& world = app.world();
    Node* root = world.CreateRoot("Scene");
    auto* camera = root->AddChild("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;  // 960 px / 10 units: 96 px a unit
    camera->backgroundColor = Color::FromHex(0x1d2433);

    Node* red = root->AddChild("Red");
    auto* redSprite = red->AddComponent<SpriteRenderer>();
    redSprite->sprite = Sprites::White();
    redSprite->color = Color(1, 0, 0);
    // The window's centre is pixel (270, 480) and y grows upwards in the world: the red centre
    // falls at 270 - 1.5 * 96 = 126 across and 480 - 3 * 96 = 192 down, its square on columns 78
    // to 174.
    red->SetLocalPosition({-1.5f, 3, 0});
    red->SetLocalScale(1.0f / redSprite->sprite->worldSize().x);  // one unit wide

    Node* blue = root->AddChild("Blue");  // overlaps the red square's right half, drawn above it
    auto* blueSprite = blue->AddComponent<SpriteRenderer>();
    blueSprite->sprite = Sprites::White();
    blueSprite->color = Color(0, 0, 1);
    blueSprite->sortingOrder = 5;
    blue->SetLocalPosition({-1.0f, 3, 0});
    // Half a unit is 48 pixels, so the blue square spans columns 150 to 198.
    blue->SetLocalScale(0.5f / blueSprite->sprite->worldSize().x);
    redSprite->sortingOrder = 1;

    Node* icon = root->AddChild("Icon");
    auto* iconSprite = icon->AddComponent<SpriteRenderer>();
    iconSprite->sprite = Sprites::FromBytes(std::string_view(kCircleSvg), "circle");
    // Stops here if the SVG gave no sprite, since its size is read through the pointer below.
    ASSERT_TRUE(iconSprite->sprite);
    iconSprite->color = Color(0, 1, 0);
    icon->SetLocalPosition({1.5f, 3, 0});
    // Scaled by height to 1.2 units, about 115 pixels, which makes the circle's radius 11 / 24 of
    // that, about 53 pixels.
    icon->SetLocalScale(1.2f / iconSprite->sprite->worldSize().y);

    auto* line = root->AddChild("Line")->AddComponent<LineRenderer>();
    // Height 1 in the world is row 480 - 96 = 384; the width of 0.2 gives the line about 19 pixels
    // around it.
    line->SetPositions({-2, 1, 0}, {2, 1, 0});
    line->width = 0.2f;
    line->SetColor(Color(1, 1, 0));

    Node* canvas = world.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Of(canvas);
    Node* latin = AddText(canvas, "Latin", "Quorvel", -150);
    Node* cyrillic = AddText(canvas, "Cyrillic", "Привет", -400);
    Node* devanagari = AddText(canvas, "Devanagari", "नमस्ते", -650);

    for (int i = 0; i < 3; ++i) app.RunFrame();
    std::string error;
    auto png = (dir / "scene.png").string();
    ASSERT_TRUE(app.SaveScreenshot(png, error)) << error;

    // The saved file is read back rather than the renderer's memory, so writing the PNG is tested
    // too.
    SDL_Surface* shot = IMG_Load(png.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    struct Expect {
        int x, y;
        Pixel color;
        const char* what;
    };
    // The points follow from 96 pixels a unit and must move with the scene. The last is 55 pixels
    // across and up from the circle's centre, about 78 away: inside the icon's square but beyond
    // the radius of 53.
    for (const Expect& e : std::initializer_list<Expect>{
             {270 - 168, 192, {255, 0, 0}, "red square, left half"},
             {270 - 96, 192, {0, 0, 255}, "blue square drawn above the red one"},
             {270 + 144, 192, {0, 255, 0}, "SVG circle tinted green"},
             {270, 384, {255, 255, 0}, "yellow line"},
             {10, 10, {0x1d, 0x24, 0x33}, "background"},
             {270 + 144 + 55, 192 - 55, {0x1d, 0x24, 0x33}, "outside the circle's curve"},
         }) {
        Pixel p = At(shot, e.x, e.y);
        // Each channel may differ by 8 levels: a background red of 29 passes from 21 to 37.
        EXPECT_NEAR(p.r, e.color.r, 8) << e.what;
        EXPECT_NEAR(p.g, e.color.g, 8) << e.what;
        EXPECT_NEAR(p.b, e.color.b, 8) << e.what;
    }
    for (Node* n : {latin, cyrillic, devanagari}) {
        // The box comes from the layout in screen pixels, because the canvas offsets are not
        // pixels: 650 below the centre would be row 1130 of a window 960 high.
        Rect box = RectTransform::Of(n)->ScreenRect();
        EXPECT_GT(BrightPixels(shot, box), 150) << n->name() << " shows glyphs";
    }
    EXPECT_EQ(BrightPixels(shot, Rect{0, 600, 540, 40}), 0) << "nothing drawn between the texts";
    SDL_FreeSurface(shot);
    app.Shutdown();
}

}  // namespace
}  // namespace qv
