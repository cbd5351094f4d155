// The interface drawn by the SDL software renderer: fills, group alpha, clipping, a sprite and
// texts in three scripts, checked at known pixels. Set QUORVEL_UI_SCREENSHOT=FILE.png to keep
// the frame for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace qv {
namespace {

constexpr int kWidth = 270, kHeight = 480;  // a quarter of the reference: 0.25 pixels a unit

class UiRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        context_ = CreateRenderContext("ui test", kWidth, kHeight, /*headless=*/true, /*vsync=*/false);
        ASSERT_NE(context_, nullptr);
        UiSystem::Reset();
        UiSystem::SetScreenSize(std::nullopt);  // the renderer's output size
    }
    void TearDown() override {
        world_.Clear();
        UiSystem::Reset();
        Sprites::ClearCache();
    }
    // A rectangle by its top-left corner and size in canvas units, from the canvas's top-left.
    static RectTransform* Place(Node* parent, const char* name, Vec2 topLeft, Vec2 size) {
        auto* rt = parent->AddChild(name)->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {topLeft.x, -topLeft.y};
        rt->sizeDelta = size;
        return rt;
    }
    static Image* Fill(Node* parent, const char* name, Vec2 topLeft, Vec2 size, Color color) {
        auto* image = Place(parent, name, topLeft, size)->node()->AddComponent<Image>();
        image->color = color;
        return image;
    }
    void Draw() {
        SdlRenderer& r = static_cast<SdlRenderer&>(context_->renderer());
        UiSystem::Layout();
        r.Clear(Color::FromHex(0x101820));
        UiSystem::Draw(r);
        int w = 0, h = 0;
        ASSERT_TRUE(r.ReadPixels(pixels_, w, h));
        ASSERT_EQ(w, kWidth);
        if (const char* shot = std::getenv("QUORVEL_UI_SCREENSHOT")) r.SaveScreenshot(shot);
    }
    Color At(int x, int y) const {
        const unsigned char* p = &pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    // Pixels in a screen rectangle brighter than the background in every channel.
    int Bright(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Color c = At(x, y);
                n += c.r > 0.6f && c.g > 0.6f && c.b > 0.6f;
            }
        return n;
    }

    std::unique_ptr<RenderContext> context_;
    World world_;
    std::vector<unsigned char> pixels_;
};

::testing::AssertionResult Near(Color a, Color e) {
    auto off = [](float x, float y) { return x - y > 4.0f / 255 || y - x > 4.0f / 255; };
    if (off(a.r, e.r) || off(a.g, e.g) || off(a.b, e.b))
        return ::testing::AssertionFailure() << "got (" << a.r * 255 << ", " << a.g * 255 << ", " << a.b * 255
                                             << "), expected (" << e.r * 255 << ", " << e.g * 255 << ", " << e.b * 255 << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(UiRenderTest, FillsAlphaClipSpriteAndTextsAtKnownPixels) {
    Node* root = world_.CreateRoot("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();

    Fill(root, "Red", {40, 40}, {400, 200}, Color(1, 0, 0));            // pixels 10..110 x 10..60
    Image* faded = Fill(root, "Faded", {600, 40}, {400, 200}, Color(0, 0, 1));
    faded->node()->AddComponent<CanvasGroup>()->alpha = 0.5f;           // pixels 150..250 x 10..60
    RectTransform* mask = Place(root, "Mask", {40, 320}, {400, 200});   // pixels 10..110 x 80..130
    mask->node()->AddComponent<RectMask>();
    auto* green = mask->node()->AddChild("Green")->AddComponent<RectTransform>();
    green->Stretch();
    green->SetOffsetMax({600, 0});  // reaches 150 pixels past the mask's right edge
    green->node()->AddComponent<Image>()->color = Color(0, 1, 0);
    Image* sprite = Fill(root, "Sprite", {600, 320}, {400, 200}, Color(1, 1, 0));
    sprite->sprite = Sprites::White();                                  // pixels 150..250 x 80..130

    const char* lines[] = {"Quorvel", "Уровень", "स्तर पूरा OK"};
    for (int i = 0; i < 3; ++i) {
        auto* label = Place(root, "Label", {40, 600.0f + i * 320}, {1000, 300})->node()->AddComponent<Text>();
        label->SetText(lines[i]);
        label->fontSize = 160;  // 40 pixels
        label->alignment = TextAnchor::MiddleCenter;
    }
    Draw();

    const Color background = Color::FromHex(0x101820);
    EXPECT_TRUE(Near(At(60, 35), Color(1, 0, 0)));
    EXPECT_TRUE(Near(At(5, 35), background));
    EXPECT_TRUE(Near(At(60, 62), background));  // just below the red rectangle: y grows down
    EXPECT_TRUE(Near(At(200, 35), Color::Lerp(background, Color(0, 0, 1), 0.5f)));
    EXPECT_TRUE(Near(At(100, 105), Color(0, 1, 0)));
    EXPECT_TRUE(Near(At(130, 105), background));  // clipped by the mask
    EXPECT_TRUE(Near(At(200, 105), Color(1, 1, 0)));

    // Each text row (pixels 150..225, 230..305, 310..385) has white glyphs near its centre only.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        const int top = 150 + i * 80;
        EXPECT_GT(Bright(35, top, 235, top + 75), 150);
        EXPECT_EQ(Bright(0, top, 30, top + 75), 0);
    }
}

}  // namespace
}  // namespace qv
