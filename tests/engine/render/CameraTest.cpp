// Orthographic mapping between world units and screen pixels on two screen shapes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace qv {
namespace {

struct Shape {
    float width, height;
};

class CameraTest : public ::testing::TestWithParam<Shape> {
protected:
    World world_;
};

TEST_P(CameraTest, MapsWorldAndScreenBothWays) {
    const Shape s = GetParam();
    Node* n = world_.CreateRoot("Camera");
    n->SetLocalPosition({1, 2, -10});
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->SetPixelSize({s.width, s.height});
    const float aspect = s.width / s.height;
    // orthographicSize is half the visible height, so 10 units fill the screen's height: 1920
    // pixels give 192 a unit, 2048 give 204.8.
    const float ppu = s.height / 10;

    EXPECT_FLOAT_EQ(cam->aspect(), aspect);
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), ppu);
    // The camera's position is the screen centre; the visible half-height is orthographicSize.
    Vec2 centre = cam->WorldToScreen({1, 2, 3});
    EXPECT_FLOAT_EQ(centre.x, s.width / 2);
    EXPECT_FLOAT_EQ(centre.y, s.height / 2);
    // World y grows upwards and screen y downwards: the top edge, 2 + 5 = 7, lands on pixel row 0.
    Vec2 top = cam->WorldToScreen({1, 7});
    EXPECT_NEAR(top.y, 0, 1e-3);
    // The half-width is 5 times the aspect: 2.8125 units for 1080 by 1920, 3.75 for 1536 by 2048.
    Vec2 rightBottom = cam->WorldToScreen({1 + 5 * aspect, -3});
    EXPECT_NEAR(rightBottom.x, s.width, 1e-2);
    EXPECT_NEAR(rightBottom.y, s.height, 1e-2);

    Vec3 topLeft = cam->ScreenToWorld({0, 0});
    EXPECT_NEAR(topLeft.x, 1 - 5 * aspect, 1e-4);
    EXPECT_NEAR(topLeft.y, 7, 1e-4);
    Vec3 back = cam->ScreenToWorld(cam->WorldToScreen({-0.7f, 3.3f}));
    EXPECT_NEAR(back.x, -0.7f, 1e-4);
    EXPECT_NEAR(back.y, 3.3f, 1e-4);

    Rect r = cam->worldRect();
    EXPECT_NEAR(r.width, 10 * aspect, 1e-4);
    // The rect's y is its lower edge in world units, 2 - 5 = -3.
    EXPECT_NEAR(r.y, -3, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(CameraShapes, CameraTest, ::testing::Values(Shape{1080, 1920}, Shape{1536, 2048}));

TEST(CameraMainTest, IsTheFirstEnabledCameraOnAnActiveNode) {
    World world_;
    // main() is static, so this also needs no camera left over from an earlier test.
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = world_.CreateRoot("First")->AddComponent<Camera>();
    auto* second = world_.CreateRoot("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    first->node()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    first->node()->SetActive(true);  // re-enabled cameras go to the back
    EXPECT_EQ(Camera::main(), second);
    world_.Destroy(second->node());
    // The check follows a whole Frame, so it does not show main() changing at the moment of
    // Destroy. First, sent to the back above, is then the only camera left.
    world_.Frame(0.016f);
    EXPECT_EQ(Camera::main(), first);
}

}  // namespace
}  // namespace qv
