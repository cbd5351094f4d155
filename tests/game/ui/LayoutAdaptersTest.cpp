// Skin-coloured elements and layout adapters: opacity kept, private materials, canvas match,
// safe area, banner lift, loading percentage, rectangle sizes.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/SkinInfo.h"
#include "game/profile/Profile.h"
#include "game/ui/BackgroundImage.h"
#include "game/ui/CanvasAdjuster.h"
#include "game/ui/LoadingIndicator.h"
#include "game/ui/RectTransformAdjuster.h"
#include "game/ui/RectTransformUtils.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SkinBackgroundImage.h"
#include "game/ui/SkinImage.h"
#include "game/ui/UnscaledTimeParticle.h"
#include "tests/support/ScopedGame.h"

namespace qv::test {
namespace {

// Profile and the skinned components read skin_ through a pointer, so it lives in the fixture for
// the length of the test. canvas_ is the parent for the elements under test.
class LayoutAdaptersTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        skin_.imagesColor = Color{0.2f, 0.4f, 0.6f, 1};
        skin_.backgroundColor = Color{0.1f, 0.1f, 0.3f, 1};
        Profile::SetCurrentSkin(&skin_);
        canvas_ = MakeCanvas("Canvas");
    }
    void TearDown() override {
        // The device source is static and would otherwise carry over into the next test.
        SafeArea::SetDeviceSafeAreaSource(nullptr);
        UiFixture::TearDown();
    }
    ScopedGame game_;
    SkinInfo skin_;
    Node* canvas_ = nullptr;
};

TEST_F(LayoutAdaptersTest, SkinImageKeepsItsOpacityAndIgnoresLaterSkins) {
    Image* image = AddImage(canvas_, "Half", {0, 0}, {10, 10}, Color{1, 1, 1, 0.5f});
    image->node()->AddComponent<SkinImage>()->color = SkinColor::Images;
    Frame();
    // Colour comes from the skin and alpha from the image: the skin's own alpha of 1 does not
    // replace the 0.5.
    EXPECT_EQ(image->color, skin_.imagesColor.WithAlpha(0.5f));
    SkinInfo other;
    other.imagesColor = Color{1, 0, 0, 1};
    Profile::SetCurrentSkin(&other);
    Frame();
    // The colour is taken once. Switching the current skin does not repaint an image that is
    // already set up.
    EXPECT_EQ(image->color, skin_.imagesColor.WithAlpha(0.5f));
}

TEST_F(LayoutAdaptersTest, BackgroundImagesGetTheirOwnMaterial) {
    auto shared = std::make_shared<Material>();
    shared->SetColor("_Color", Color::White());
    BackgroundImage* images[2];
    for (int i = 0; i < 2; ++i) {
        Node* n = canvas_->AddChild("Back" + std::to_string(i));
        images[i] = n->AddComponent<BackgroundImage>();
        images[i]->material = shared;
    }
    // Only the first image is skinned. It has to swap in its own material before colouring, or the
    // second image, which shares the original, would change with it.
    images[0]->node()->AddComponent<SkinBackgroundImage>();
    Frame();
    EXPECT_NE(images[0]->material, shared);
    EXPECT_EQ(images[0]->material->GetColor("_Color"), skin_.backgroundColor);
    EXPECT_EQ(images[0]->material->GetColor("_Color2"), skin_.backgroundColor);
    EXPECT_EQ(shared->GetColor("_Color"), Color::White()) << "the shared material is untouched";
    EXPECT_EQ(images[1]->material, shared);
}

TEST_F(LayoutAdaptersTest, CanvasMatchByScreenShape) {
    struct Case {
        Vec2 screen;
        float match;
    };
    // The last two screens have the same ratio, 1.6, yet expect different matches, so the result
    // depends on more than the ratio alone.
    for (Case c : {Case{{1080, 2400}, 0}, Case{{1536, 2048}, 1}, Case{{1080, 1728}, 0}, Case{{1200, 1920}, 1}})
        EXPECT_EQ(CanvasAdjuster::MatchFor(c.screen), c.match) << c.screen.x << "x" << c.screen.y;
    UiSystem::SetScreenSize(Vec2{1536, 2048});
    canvas_->AddComponent<CanvasAdjuster>();
    Frame();
    EXPECT_EQ(canvas_->GetComponent<Canvas>()->matchWidthOrHeight, 1);
}

TEST_F(LayoutAdaptersTest, SafeAreaOnALongScreenAndAnEmptyReport) {
    UiSystem::SetScreenSize(Vec2{1080, 2340});
    RectTransform* panel = AddRect(canvas_, "Safe", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* safe = panel->node()->AddComponent<SafeArea>();
    Frame();
    EXPECT_TRUE(safe->isLong);
    EXPECT_NEAR(panel->anchorMin.y, 85.0f / 2340, 1e-6f);
    EXPECT_NEAR(panel->anchorMax.y, 1, 1e-6f);
    // The source is asked again in later frames: replacing it is enough, without adding the
    // component anew. A zero-sized report must not collapse the panel.
    SafeArea::SetDeviceSafeAreaSource([] { return Rect{0, 0, 0, 0}; });
    Frame();
    EXPECT_NEAR(panel->anchorMin.y, 85.0f / 2340, 1e-6f) << "an empty area keeps the anchors";
    SafeArea::SetDeviceSafeAreaSource([] { return Rect{0, 100, 1080, 2140}; });
    Frame();
    // On a long screen the bottom is set to 85 pixels and the height shortened by as much.
    EXPECT_NEAR(panel->anchorMin.y, 85.0f / 2340, 1e-6f);
    // The height becomes 2140 - 85 = 2055 and starts at 85, so the top edge lands at 2140. The
    // reported bottom of 100 plays no part.
    EXPECT_NEAR(panel->anchorMax.y, 2140.0f / 2340, 1e-6f);
}

TEST_F(LayoutAdaptersTest, BannerLiftsTheBottomEdge) {
    RectTransform* panel = AddRect(canvas_, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel->node()->AddComponent<RectTransformAdjuster>();
    Frame();
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 0}));
    AdsManager::OnBannerCreated(168);
    AdsManager::OnBannerLoaded();
    // No frame runs between the banner calls and the checks: the edge moves within the call, both
    // up and back down.
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 168}));
    AdsManager::HideBanner();
    EXPECT_EQ(panel->offsetMin(), (Vec2{0, 0}));
    // The banner's height in reference units: width ratio on narrow screens, height ratio otherwise.
    EXPECT_EQ(AdsManager::BannerHeightFor(150, {1080, 2160}), 150);
    // Here the height ratio applies: 150 * 1920 / 2048 = 140.625, rounded to 141. The width ratio
    // would have given about 105.
    EXPECT_EQ(AdsManager::BannerHeightFor(150, {1536, 2048}), 141);
}

TEST_F(LayoutAdaptersTest, LoadingIndicatorShowsWholePercent) {
    RectTransform* r = AddRect(canvas_, "Loading", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
    auto* text = r->node()->AddComponent<Text>();
    auto* indicator = r->node()->AddComponent<LoadingIndicator>();
    indicator->value = text;
    indicator->SetProgress(0.426f);
    // The fraction is cut off and not rounded: 42.6 shows as 42.
    EXPECT_EQ(text->text(), "42%");
    indicator->SetProgress(1.2f);
    EXPECT_EQ(text->text(), "100%");
    // A foreign text makes a second write visible. Progress 1.2 was limited to 100, so the
    // following 1.0 counts as the same value.
    text->SetText("changed");
    indicator->SetProgress(1.0f);
    EXPECT_EQ(text->text(), "changed") << "the same value does not write again";
}

TEST_F(LayoutAdaptersTest, SetSizeKeepsThePivotAndCornersLand) {
    RectTransform* r = AddRect(canvas_, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {0, 1});
    Frame();
    RectTransformUtils::SetSize(r, {400, 300});
    Frame();
    EXPECT_EQ(RectTransformUtils::GetSize(r), (Vec2{400, 300}));
    EXPECT_EQ(r->anchoredPosition, (Vec2{100, 50})) << "the pivot (upper-left) stays";
    // Positions are measured from the centre of a 1080 by 1920 canvas, so this is its lower-left
    // corner. ScreenRect counts y downwards, which puts the box's lower edge at 1920.
    RectTransformUtils::SetLeftBottomPosition(r, {-540, -960});
    Frame();
    const Rect screen = r->ScreenRect();
    EXPECT_NEAR(screen.x, 0, 0.01f);
    EXPECT_NEAR(screen.y + screen.height, 1920, 0.01f);
}

TEST_F(LayoutAdaptersTest, ParticlesMoveOnRealTimeAtTimeScaleZero) {
    Node* n = world_.CreateRoot("Sparks");
    auto* p = n->AddComponent<ParticleSystem>();
    p->emissionRate = 60;
    n->AddComponent<UnscaledTimeParticle>();
    // With scaled time the emitter would stand still and hold no particles, so the count below can
    // only come from real time.
    Time::SetTimeScale(0);
    Idle(30);
    EXPECT_GT(p->particleCount(), 10);
    // The time scale is global, so it is set back for later tests.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace qv::test
