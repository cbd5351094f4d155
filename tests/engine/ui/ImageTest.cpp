// Images: plain fills, sprite regions, native size, preserved aspect; and the fields the
// interface components show in the automation dump.
#include <gtest/gtest.h>

#include "engine/core/DumpFields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

class ImageTest : public UiFixture {
protected:
    // A 200x100 sprite cut from the right half of a 400x100 texture.
    std::shared_ptr<Sprite> MakeSprite() {
        std::vector<unsigned char> rgba(400 * 100 * 4, 255);
        auto s = std::make_shared<Sprite>();
        s->texture = renderer_.CreateTexture(rgba.data(), 400, 100, "sheet");
        s->region = {200, 0, 200, 100};
        s->name = "Windows/Icons/star";
        return s;
    }
};

TEST_F(ImageTest, PlainFillHasNoTextureAndCarriesTheGroupAlpha) {
    Node* root = MakeCanvas("Canvas");
    Image* image = AddImage(root, "Fill", {}, {200, 100}, Color(1, 0, 0, 0.8f));
    root->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Idle();
    ASSERT_EQ(renderer_.draws.size(), 1u);
    EXPECT_EQ(renderer_.draws[0].texture, nullptr);
    EXPECT_TRUE(RectNear(RecordingRenderer::Bounds(renderer_.draws[0]), {440, 910, 200, 100}));
    EXPECT_NEAR(renderer_.draws[0].vertices[0].color.a, 0.4f, 1e-6f);
    image->color.a = 0;  // fully transparent: nothing submitted
    Idle();
    EXPECT_TRUE(renderer_.draws.empty());
}

TEST_F(ImageTest, SpriteRegionNativeSizeAndPreservedAspect) {
    Node* root = MakeCanvas("Canvas");
    Image* image = AddImage(root, "Icon", {}, {300, 300});
    image->sprite = MakeSprite();
    Idle();
    ASSERT_EQ(renderer_.draws.size(), 1u);
    const auto& d = renderer_.draws[0];
    EXPECT_EQ(d.texture, image->sprite->texture.get());
    // Lower-left corner samples the region's bottom-left in normalized, v-down coordinates.
    EXPECT_EQ(d.vertices[0].uv, (Vec2{0.5f, 1}));
    EXPECT_EQ(d.vertices[2].uv, (Vec2{1, 0}));
    EXPECT_TRUE(RectNear(RecordingRenderer::Bounds(d), {390, 810, 300, 300}));

    image->preserveAspect = true;  // 2:1 inside a square: full width, centred vertically
    Idle();
    EXPECT_TRUE(RectNear(RecordingRenderer::Bounds(renderer_.draws[0]), {390, 885, 300, 150}));

    image->SetNativeSize();
    Idle();
    EXPECT_TRUE(RectNear(image->rectTransform()->ScreenRect(), {440, 910, 200, 100}));
    // Stretched anchors collapse to their lower corner, so the size is the native one.
    image->rectTransform()->SetAnchors({0, 0}, {1, 1});
    image->SetNativeSize();
    Idle();
    EXPECT_TRUE(RectNear(image->rectTransform()->ScreenRect(), {-100, 1870, 200, 100}));
}

TEST_F(ImageTest, ComponentsExposeTheirStateToTheDump) {
    Node* root = MakeCanvas("Canvas");
    Image* image = AddImage(root, "Icon", {}, {100, 100});
    image->sprite = MakeSprite();
    auto* button = image->node()->AddComponent<Button>();
    button->interactable = false;
    auto* text = AddRect(root, "Label", {0, 0}, {1, 1}, {}, {})->node()->AddComponent<Text>();
    text->SetText("Hello \"world\"");
    auto* scroll = root->AddComponent<ScrollRect>();
    Idle();

    auto dump = [](const Component& c) {
        DumpFields f;
        c.Dump(f);
        return f.members();
    };
    EXPECT_NE(dump(*image).find("\"sprite\":\"Windows/Icons/star\""), std::string::npos);
    EXPECT_NE(dump(*button).find("\"interactable\":false"), std::string::npos);
    EXPECT_NE(dump(*text).find("\"text\":\"Hello \\\"world\\\"\""), std::string::npos);
    EXPECT_NE(dump(*scroll).find("\"normalizedPosition\":1"), std::string::npos);
    EXPECT_NE(dump(*image->rectTransform()).find("\"screenRect\":[490,910,100,100]"), std::string::npos);
    EXPECT_EQ(text->TypeName(), "Text");
}

}  // namespace
}  // namespace qv::test
