// A window on the software renderer draws a frame that changes a little only where it changed,
// over the frame it keeps: the result must equal drawing the whole frame, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/PartialFrameCheck.h"
#include "tests/support/OffscreenApp.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Turns its node a little every frame.
class Spinner : public Component {
    QV_COMPONENT(Spinner)
protected:
    void Update() override { node()->SetLocalRotation(node()->localRotation() + 1.5f); }
};

// Fades its group up and down, as a pulsing prompt does.
class Pulse : public Component {
    QV_COMPONENT(Pulse)
public:
    CanvasGroup* group = nullptr;
protected:
    void Update() override {
        phase_ += 0.05f;
        group->alpha = 0.6f + 0.4f * std::sin(phase_);
    }
private:
    float phase_ = 0;
};

// A still picture, a turning one (drawn as triangles) and particles flying over both (scaled
// copies of a soft circle), one emitter at each side, each under a soft disc whose transparent
// corners they pass; a pulsing label over a still panel.
void BuildMovingScene(World& world) {
    Node* root = world.CreateRoot("Scene");
    auto* camera = root->AddChild("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color(0.1f, 0.3f, 0.4f);
    for (float x : {-1.2f, 1.2f}) {
        Node* still = root->AddChild("Still");
        auto* sprite = still->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprites::White();
        sprite->color = Color(0.9f, 0.8f, 0.2f, 0.8f);
        still->SetLocalPosition({x, 1.5f, 0});
        still->SetLocalScale(1.4f / sprite->sprite->worldSize().x);
        auto* particles = root->AddChild("Sparks")->AddComponent<ParticleSystem>();
        particles->node()->SetLocalPosition({x, 1.5f, 0});
        particles->emissionRate = 20;
        particles->lifetime = 0.8f;
        particles->startSpeed = 1.3f;
        particles->startSize = 0.35f;
        particles->endSizeFactor = 0.3f;
        particles->startColor = Color(1, 0.7f, 0.3f, 1);
        particles->maxParticles = 30;
        particles->sortingOrder = 5;
        Node* cover = root->AddChild("Cover");
        auto* disc = cover->AddComponent<SpriteRenderer>();
        disc->sprite = Sprites::SoftCircle();
        disc->color = Color(0.2f, 0.4f, 0.9f, 0.9f);
        disc->sortingOrder = 6;
        cover->SetLocalPosition({x, 1.5f, 0});
        cover->SetLocalScale(0.7f / disc->sprite->worldSize().x);
    }
    Node* turning = root->AddChild("Turning");
    auto* turningSprite = turning->AddComponent<SpriteRenderer>();
    turningSprite->sprite = Sprites::White();
    turningSprite->color = Color(0.3f, 0.9f, 0.5f, 0.7f);
    turning->SetLocalPosition({0, -1.5f, 0});
    turning->SetLocalScale(0.8f / turningSprite->sprite->worldSize().x);
    turning->AddComponent<Spinner>();
    // A pulsing label over a still panel, in the interface.
    Node* canvas = world.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Of(canvas);
    Node* panel = canvas->AddChild("Panel");
    RectTransform::Of(panel)->sizeDelta = {300, 90};
    RectTransform::Of(panel)->anchoredPosition = {0, -220};
    panel->AddComponent<Image>()->color = Color(0, 0, 0, 0.4f);
    Node* label = panel->AddChild("Label");
    RectTransform::Of(label)->sizeDelta = {300, 90};
    auto* text = label->AddComponent<Text>();
    text->SetText("Tap to continue");
    text->fontSize = 36;
    auto* pulse = label->AddComponent<Pulse>();
    pulse->group = label->AddComponent<CanvasGroup>();
}

TEST(PartialFrameTest, FramesDrawnInPartsEqualWholeFrames) {
    // A window the size of the game area, and one wider than the widest aspect allowed, whose game
    // area sits between bars: its regions are offset in the window's pixels.
    struct Case {
        int width, height;
        float maxAspect;
    };
    for (const Case c : {Case{360, 640, 0.75f}, Case{480, 640, 0.5625f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        test::TempDir temp;
        AppOptions options = test::OffscreenSoftwareOptions(c.width, c.height, temp.path());
        options.seed = 3;
        options.maxAspect = c.maxAspect;
        Application app(options);
        ASSERT_TRUE(app.Init());
        BuildMovingScene(app.world());
        const test::PartialFrameStats stats = test::ExpectPartialFramesMatchWhole(app, 40);
        // Nearly every frame changes only a little: the first is whole, the rest in parts.
        EXPECT_GE(stats.partialFrames, 35);
        EXPECT_LT(stats.largestShare, 0.4);
        EXPECT_GT(stats.largestShare, 0.0);
        // Once clear of the discs, particles are taken away and blended anew over saved pixels,
        // frame after frame.
        EXPECT_GT(test::ExpectChainOfFramesMatchesWhole(app, 30), 150);
    }
}

TEST(PartialFrameTest, ACutThroughALargeScaledCopyIsDrawnWhole) {
    // A screen-wide scaled picture is copied as SDL scales it, not through a kept copy; a region
    // cutting it would sample it differently, so such frames are drawn whole.
    test::TempDir temp;
    AppOptions options = test::OffscreenSoftwareOptions(600, 800, temp.path());
    Application app(options);
    ASSERT_TRUE(app.Init());
    World& world = app.world();
    auto* camera = world.CreateRoot("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 4;  // 100 pixels a unit
    Node* backdrop = world.CreateRoot("Backdrop");
    auto* sprite = backdrop->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprites::SoftCircle();
    sprite->color = Color(0.8f, 0.6f, 0.2f);
    backdrop->SetLocalScale(6.0f / sprite->sprite->worldSize().x);  // 600 x 600 pixels
    Node* small = world.CreateRoot("Small");
    auto* smallSprite = small->AddComponent<SpriteRenderer>();
    smallSprite->sprite = Sprites::White();
    small->SetLocalScale(0.3f / smallSprite->sprite->worldSize().x);
    small->AddComponent<Spinner>();
    const test::PartialFrameStats stats = test::ExpectPartialFramesMatchWhole(app, 5);
    EXPECT_EQ(stats.partialFrames, 0);
    // Without the large copy under it, the same change is drawn in parts.
    backdrop->SetActive(false);
    app.RunFrame();
    EXPECT_GE(test::ExpectPartialFramesMatchWhole(app, 5).partialFrames, 4);
}

TEST(PartialFrameTest, AChangeOfMostOfTheScreenIsDrawnWhole) {
    test::TempDir temp;
    AppOptions options = test::OffscreenSoftwareOptions(200, 300, temp.path());
    Application app(options);
    ASSERT_TRUE(app.Init());
    World& world = app.world();
    auto* camera = world.CreateRoot("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;
    Node* big = world.CreateRoot("Big");
    auto* sprite = big->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprites::White();
    big->SetLocalScale(8.0f / sprite->sprite->worldSize().x);
    big->AddComponent<Spinner>();
    for (int i = 0; i < 5; ++i) {
        app.RunFrame();
        EXPECT_FALSE(app.lastFrameIdle());
        EXPECT_TRUE(app.lastFrameRegions().empty()) << "frame " << i;
    }
}

}  // namespace
}  // namespace qv
