// The opaque cover (the last plain fill that hides the whole screen, from which drawing starts)
// and the backdrop (the last plain fill over most of it, under which a frame is kept).
#include <gtest/gtest.h>

#include "engine/render/Sprites.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

class UiOpaqueCoverTest : public UiFixture {};

TEST_F(UiOpaqueCoverTest, OnlyAFullScreenOpaquePlainFillCovers) {
    Node* canvas = MakeCanvas("Canvas");
    AddImage(canvas, "Below", {}, {200, 200});
    Image* fill = AddImage(canvas, "Fill", {}, {1080, 1920});
    fill->color = Color::Black();
    Image* logo = AddImage(canvas, "Logo", {}, {300, 300});  // drawn over the cover
    size_t batch = 9, item = 9;
    auto covered = [&] {
        UiSystem::Layout();
        return UiSystem::FindOpaqueCover({1080, 1920}, batch, item);
    };
    ASSERT_TRUE(covered());
    // Drawing from the cover on draws the fill and what lies above it, nothing below.
    renderer_.draws.clear();
    UiSystem::DrawFrom(renderer_, batch, item);
    ASSERT_EQ(renderer_.draws.size(), 2u);
    EXPECT_EQ(RecordingRenderer::Bounds(renderer_.draws[0]), (Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(RecordingRenderer::Bounds(renderer_.draws[1]), (Rect{390, 810, 300, 300}));
    // A black cover is what a clear to black paints; a cover of any other colour is not.
    EXPECT_TRUE(UiSystem::CoverIsBlack(batch, item));
    fill->color = Color(0, 0, 1.0f / 255);
    EXPECT_TRUE(covered());
    EXPECT_FALSE(UiSystem::CoverIsBlack(batch, item));
    fill->color = Color::Black();

    fill->color.a = 0.99f;  // the scene shows through
    EXPECT_FALSE(covered());
    fill->color.a = 1;
    fill->node()->AddComponent<CanvasGroup>()->alpha = 0.5f;  // faded by its group
    EXPECT_FALSE(covered());
    fill->node()->GetComponent<CanvasGroup>()->alpha = 1;
    EXPECT_TRUE(covered());
    RectTransform::Of(fill->node())->sizeDelta = {1080, 1900};  // a strip of the screen uncovered
    EXPECT_FALSE(covered());
    RectTransform::Of(fill->node())->sizeDelta = {1080, 1920};
    fill->sprite = Sprites::White();  // a picture may hold transparent pixels
    EXPECT_FALSE(covered());
    fill->sprite = nullptr;
    logo->node()->SetActive(false);
    EXPECT_TRUE(covered());
}

TEST_F(UiOpaqueCoverTest, ABackdropDimsMostOfTheScreenAtAnyOpacity) {
    Node* canvas = MakeCanvas("Canvas");
    Image* background = AddImage(canvas, "Background", {}, {1080, 1920});
    background->color = Color::Black();
    Image* dimmer = AddImage(canvas, "Dimmer", {0, 77}, {1080, 1766});  // a banner below stays clear
    dimmer->color = Color(0, 0, 0, 0.8f);
    AddImage(canvas, "Panel", {}, {1080, 900});  // a window's panel: less than three quarters
    size_t batch = 9, item = 9, coverBatch = 9, coverItem = 9;
    UiSystem::Layout();
    ASSERT_TRUE(UiSystem::FindBackdrop({1080, 1920}, batch, item));
    ASSERT_TRUE(UiSystem::FindOpaqueCover({1080, 1920}, coverBatch, coverItem));
    // The dimmer, not the panel over it nor the background under it.
    renderer_.draws.clear();
    UiSystem::DrawRange(renderer_, batch, item, batch, item + 1);
    ASSERT_EQ(renderer_.draws.size(), 1u);
    EXPECT_EQ(RecordingRenderer::Bounds(renderer_.draws[0]), (Rect{0, 0, 1080, 1766}));
    EXPECT_EQ(coverBatch, batch);
    EXPECT_LT(coverItem, item);

    RectTransform::Of(dimmer->node())->sizeDelta = {1080, 1300};  // too little of the screen
    UiSystem::Layout();
    ASSERT_TRUE(UiSystem::FindBackdrop({1080, 1920}, batch, item));
    EXPECT_EQ(item, coverItem) << "the background is then the last large fill";
}

}  // namespace
}  // namespace qv::test
