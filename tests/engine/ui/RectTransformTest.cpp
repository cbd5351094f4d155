// Anchors, pivots and offsets laid out on phone and tablet screens, in canvas units (y up) and in
// screen pixels (y down); node transforms on top of the layout.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

// Checks how anchors, pivots, offsets and node transforms turn into rectangles. The table holds
// hand-worked screen rectangles for one set of elements at different canvas scales, and the first
// test rebuilds that set for each row. The tests build a canvas, add rectangles to it, run
// UiSystem::Layout() and then read the results, since the rectangles and the scale factor are read
// as the last layout left them. Later tests change an offset or a node transform and lay out again
// before comparing.
struct ScreenCase {
    Vec2 screen;
    float match;
    float scale;
    Vec2 canvasSize;
    // Expected screen rectangles of the elements built in Layout() below.
    Rect topLeft, stretched, bottomRight, childOfStretched, bottomBar;
};

// A match of 0 scales by width and 1 by height, against a 1080x1920 reference. In the second row
// 1536 / 1080 = 1.4222, so the canvas is 2048 / 1.4222 = 1440 units high. BottomRight's left edge
// is then 1536 - (50 + 100) * 1.4222 = 1322.667.
const ScreenCase kScreens[] = {
    {{1080, 1920}, 0, 1, {1080, 1920},
     {20, 30, 200, 100}, {10, 40, 1040, 1860}, {930, 1820, 100, 40}, {480, 50, 100, 50}, {50, 1840, 980, 80}},
    {{1536, 2048}, 0, 1536.0f / 1080, {1080, 1440},
     {28.444f, 42.667f, 284.444f, 142.222f}, {14.222f, 56.889f, 1479.111f, 1962.667f},
     {1322.667f, 1905.778f, 142.222f, 56.889f}, {682.667f, 71.111f, 142.222f, 71.111f},
     {71.111f, 1934.222f, 1393.778f, 113.778f}},
    {{1536, 2048}, 1, 2048.0f / 1920, {1440, 1920},
     {21.333f, 32, 213.333f, 106.667f}, {10.667f, 42.667f, 1493.333f, 1984},
     {1376, 1941.333f, 106.667f, 42.667f}, {704, 53.333f, 106.667f, 53.333f},
     {53.333f, 1962.667f, 1429.333f, 85.333f}},
};

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, AnchorsAndPivotsOnTwoScreenShapes) {
    for (const ScreenCase& sc : kScreens) {
        SCOPED_TRACE(::testing::Message() << sc.screen.x << "x" << sc.screen.y << " match " << sc.match);
        // Each row starts from an empty world, so pointers taken in the previous pass must not be
        // used after this.
        world_.Clear();
        UiSystem::SetScreenSize(sc.screen);
        Node* root = MakeCanvas("Canvas", 0, sc.match);

        RectTransform* topLeft = AddRect(root, "TopLeft", {0, 1}, {0, 1}, {20, -30}, {200, 100}, {0, 1});
        RectTransform* stretched = AddRect(root, "Stretched", {0, 0}, {1, 1}, {}, {});
        // Offsets are measured from the anchored corners, so a positive minimum and a negative
        // maximum both inset the box: on the first screen its width is 1080 - 10 - 30 = 1040 and
        // its top is at pixel 40.
        stretched->SetOffsetMin({10, 20});
        stretched->SetOffsetMax({-30, -40});
        RectTransform* bottomRight = AddRect(root, "BottomRight", {1, 0}, {1, 0}, {-50, 60}, {100, 40}, {1, 0});
        // Anchored to the top centre of Stretched, not of the canvas: on the first screen that
        // centre is 10 + 1040 / 2 = 530, less half the width gives 480.
        RectTransform* child = AddRect(stretched->node(), "Child", {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 50}, {0.5f, 1});
        // With the anchors apart in x, the size is added to the span between them: 1080 - 100 =
        // 980 units, centred by the pivot.
        RectTransform* bottomBar = AddRect(root, "BottomBar", {0, 0}, {1, 0}, {0, 0}, {-100, 80}, {0.5f, 0});
        UiSystem::Layout();

        const Canvas* canvas = root->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x, sc.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, sc.canvasSize.y, 0.01f);
        EXPECT_TRUE(RectNear(root->GetComponent<RectTransform>()->ScreenRect(), {0, 0, sc.screen.x, sc.screen.y}));
        EXPECT_TRUE(RectNear(topLeft->ScreenRect(), sc.topLeft));
        EXPECT_TRUE(RectNear(stretched->ScreenRect(), sc.stretched));
        EXPECT_TRUE(RectNear(bottomRight->ScreenRect(), sc.bottomRight));
        EXPECT_TRUE(RectNear(child->ScreenRect(), sc.childOfStretched));
        EXPECT_TRUE(RectNear(bottomBar->ScreenRect(), sc.bottomBar));
        // Canvas units grow upwards from the lower-left corner.
        EXPECT_TRUE(RectNear(topLeft->CanvasRect(), {20, sc.canvasSize.y - 130, 200, 100}));
        // The local rectangle is measured from the pivot, here the top-left corner, so it reaches
        // from y -100 up to 0.
        EXPECT_TRUE(RectNear(topLeft->rect(), {0, -100, 200, 100}));
    }
}

TEST_F(RectTransformTest, ScaleFactorBlendsLogarithmically) {
    Canvas c;
    c.matchWidthOrHeight = 0.5f;
    // Halfway between the width ratio 1.4222 and the height ratio 1.0667 in log space.
    EXPECT_NEAR(c.ScaleFactorFor({1536, 2048}), std::sqrt((1536.0f / 1080) * (2048.0f / 1920)), 1e-4f);
    c.matchWidthOrHeight = 7;  // out of range: clamped to 1
    EXPECT_NEAR(c.ScaleFactorFor({1536, 2048}), 2048.0f / 1920, 1e-4f);
    // An empty screen must still give a usable scale instead of zero.
    EXPECT_EQ(c.ScaleFactorFor({0, 0}), 1.0f);
}

TEST_F(RectTransformTest, OffsetSettersMoveOneCornerOnly) {
    Node* root = MakeCanvas("Canvas");
    // The off-centre pivot makes the setters adjust both position and size: after the first move
    // the width is 230 and the left edge 560, which puts the pivot at 560 + 0.25 * 230 = 617.5.
    RectTransform* rt = AddRect(root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {0.25f, 0.75f});
    UiSystem::Layout();
    const Rect before = rt->CanvasRect();
    rt->SetOffsetMin(rt->offsetMin() - Vec2{30, 40});  // lower-left corner 30 left, 40 down
    UiSystem::Layout();
    EXPECT_TRUE(RectNear(rt->CanvasRect(), {before.x - 30, before.y - 40, before.width + 30, before.height + 40}));
    rt->SetOffsetMax(rt->offsetMax() + Vec2{5, 6});
    UiSystem::Layout();
    // Still compared with the box before either move, so the growth adds up: 30 + 5 wide and 40 +
    // 6 high.
    EXPECT_TRUE(RectNear(rt->CanvasRect(), {before.x - 30, before.y - 40, before.width + 35, before.height + 46}));
}

TEST_F(RectTransformTest, NodeRotationAndScaleTurnAroundThePivot) {
    Node* root = MakeCanvas("Canvas");
    RectTransform* rotated = AddRect(root, "Rotated", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    rotated->node()->SetLocalRotation(90);
    RectTransform* scaled = AddRect(root, "Scaled", {0, 1}, {0, 1}, {100, -100}, {50, 20}, {0, 1});
    scaled->node()->SetLocalScale(2);
    UiSystem::Layout();
    // A quarter turn swaps width and height around the centre (540, 960).
    EXPECT_TRUE(RectNear(rotated->ScreenRect(), {540 - 50, 960 - 100, 100, 200}, 0.01f));
    // The top-left pivot stays put; the rectangle grows right and down on the screen.
    EXPECT_TRUE(RectNear(scaled->ScreenRect(), {100, 100, 100, 40}, 0.01f));
}

TEST_F(RectTransformTest, MovingTheNodeMovesTheAnchoredPosition) {
    Node* root = MakeCanvas("Canvas");
    RectTransform* rt = AddRect(root, "Box", {0, 0}, {0, 0}, {100, 100}, {10, 10});
    UiSystem::Layout();
    // Read after a layout, which has placed the node; the move is then applied as a difference
    // from that place.
    Vec3 p = rt->node()->localPosition();
    rt->node()->SetLocalPosition({p.x + 25, p.y - 5, p.z});  // what a move tween does
    UiSystem::Layout();
    EXPECT_EQ(rt->anchoredPosition, (Vec2{125, 95}));
    // The centred 10-unit box spans 120 to 130 across and 90 to 100 up, so its top is at pixel
    // 1920 - 100.
    EXPECT_TRUE(RectNear(rt->ScreenRect(), {120, 1920 - 100, 10, 10}));
    // Layout alone leaves a moved element where it is.
    UiSystem::Layout();
    EXPECT_EQ(rt->anchoredPosition, (Vec2{125, 95}));
}

TEST_F(RectTransformTest, InactiveSubtreesAreNotLaidOutAndNodesWithoutRectsInherit) {
    Node* root = MakeCanvas("Canvas");
    RectTransform* hidden = AddRect(root, "Hidden", {0, 0}, {1, 1}, {}, {});
    // Switched off before the first layout, so no earlier rectangle can remain in it.
    hidden->node()->SetActive(false);
    Node* plain = root->AddChild("Plain");  // no RectTransform: takes the parent's rectangle
    RectTransform* inner = AddRect(plain, "Inner", {0, 0}, {1, 0}, {0, 0}, {0, 100}, {0.5f, 0});
    UiSystem::Layout();
    EXPECT_FALSE(hidden->laidOut());
    EXPECT_EQ(hidden->ScreenRect(), Rect{});
    // The full 1080 width shows that Inner's anchors resolve against the canvas rectangle passed
    // on through Plain.
    EXPECT_TRUE(RectNear(inner->ScreenRect(), {0, 1820, 1080, 100}));
}

}  // namespace
}  // namespace qv::test
