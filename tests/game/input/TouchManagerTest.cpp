// Touch manager: the interface test, taps within the radius, drags and zooms of scene touches.
#include <gtest/gtest.h>

#include "engine/ui/UiSystem.h"
#include "game/input/TouchManager.h"
#include "tests/support/ScopedGame.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

// Sets the three fields that the cases vary and leaves the rest of the Touch at its defaults.
Touch At(int finger, Vec2 p, TouchPhase phase) {
    Touch t;
    t.fingerId = finger;
    t.position = p;
    t.phase = phase;
    return t;
}

class TouchManagerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Node* canvas = MakeCanvas("Canvas");
        // The centre (540, 260) serves below as a point on the interface, and (540, 1200) as one
        // well clear of it.
        AddImage(canvas, "Button", {0, 700}, {200, 200});  // screen rect about (440..640, 160..360)
        Frame();
        manager_ = world_.CreateRoot("Touch")->AddComponent<TouchManager>();
        taps_ = TouchManager::OnTap().Connect([this](const TapGesture&) { ++tapCount_; });
    }
    // One call stands for one frame of touches and goes straight to the manager, past the engine's
    // input and the mouse emulation.
    void Feed(std::vector<Touch> touches) { manager_->ProcessSceneTouches(touches); }

    ScopedGame game_;
    TouchManager* manager_ = nullptr;
    // Declared after game_, so it is destroyed first and the handler, which captures this, goes
    // before the game state does.
    ScopedConnection taps_;
    int tapCount_ = 0;
};

TEST_F(TouchManagerTest, InterfaceTest) {
    EXPECT_TRUE(TouchManager::IsPointerOverUIObject(Vec2{540, 260}));
    EXPECT_FALSE(TouchManager::IsPointerOverUIObject(Vec2{540, 1200}));
    EXPECT_EQ(TouchManager::GetUIObjectUnderPointer(Vec2{540, 260}).size(), 1u);
}

TEST_F(TouchManagerTest, TapRadiusIsAFiftiethOfTheScreenHeight) {
    // 1920 / 50 = 38.4, so the cases below use 38 as just inside and 40 as just outside.
    EXPECT_FLOAT_EQ(TouchManager::TapRadius(1920), 38.4f);
    const Vec2 down{300, 1200};
    struct Case {
        std::vector<Vec2> path;  // positions while moving, then the release point is the last
        int taps;
    };
    // Distance is measured from the point of the press, not from the previous point. In the last
    // case the finger is 10 and then 20 away, both under 38.4, so the tap counts although the path
    // changes direction.
    const Case cases[] = {
        {{down + Vec2{38, 0}}, 1},                        // still within the radius
        {{down + Vec2{40, 0}, down + Vec2{1, 0}}, 0},     // once 40 away, never a tap, even back home
        {{down + Vec2{10, 0}, down + Vec2{0, 20}}, 1},
    };
    for (const Case& c : cases) {
        // The manager and the counter are shared by the cases, so the count starts again for each.
        tapCount_ = 0;
        Feed({At(0, down, TouchPhase::Began)});
        // Sends the points before the last one; written as i + 1 < size so that a path of one
        // point skips the loop.
        for (size_t i = 0; i + 1 < c.path.size(); ++i) Feed({At(0, c.path[i], TouchPhase::Moved)});
        // The last point comes once as a move and once as the release, so a path of one point
        // still has a moving frame before it ends.
        Feed({At(0, c.path.back(), TouchPhase::Moved)});
        Feed({At(0, c.path.back(), TouchPhase::Ended)});
        // An ended touch stays listed for the frame it ends in; the empty frame drops it before
        // the next case uses finger 0 again.
        Feed({});
        EXPECT_EQ(tapCount_, c.taps);
    }
}

TEST_F(TouchManagerTest, TouchThatBeganOnTheInterfaceNeverCounts) {
    int drags_ = 0;
    ScopedConnection d = TouchManager::OnDrag().Connect([&](const DragGesture&) { ++drags_; });
    Feed({At(0, {540, 260}, TouchPhase::Began)});
    // The finger leaves the button by 940 pixels, far beyond the tap radius, and still makes no
    // drag: where the touch began decides, not where it is now.
    Feed({At(0, {540, 1200}, TouchPhase::Moved)});
    Feed({At(0, {540, 1200}, TouchPhase::Ended)});
    EXPECT_EQ(tapCount_, 0);
    EXPECT_EQ(drags_, 0);
    // Empty without an extra frame, because the touch was not taken in as a scene touch at all.
    EXPECT_TRUE(TouchManager::sceneTouches().empty());
}

TEST_F(TouchManagerTest, DragTurnsIntoZoomWithASecondFingerAndStopsWithAThird) {
    std::vector<Vec3> drags_;
    std::vector<ZoomGesture> zooms_;
    ScopedConnection d =
        TouchManager::OnDrag().Connect([&](const DragGesture& g) { drags_.push_back(g.dragDelta); });
    ScopedConnection z = TouchManager::OnZoom().Connect([&](const ZoomGesture& g) { zooms_.push_back(g); });
    // A drag is reported from the frame of the press on: first with a zero delta, then with 110 -
    // 100 = 10.
    Feed({At(0, {100, 1000}, TouchPhase::Began)});
    Feed({At(0, {110, 1000}, TouchPhase::Moved)});
    ASSERT_EQ(drags_.size(), 2u);
    EXPECT_EQ(drags_[0], (Vec3{0, 0, 0})) << "the first frame of a scene touch does not move";
    EXPECT_EQ(drags_[1], (Vec3{10, 0, 0}));
    // Finger 0 stands still here, so the zoom comes from the arrival of finger 1 alone, and no
    // third drag is sent alongside it.
    Feed({At(0, {110, 1000}, TouchPhase::Stationary), At(1, {310, 1000}, TouchPhase::Began)});
    ASSERT_EQ(zooms_.size(), 1u);
    EXPECT_EQ(drags_.size(), 2u) << "the second finger switches to zoom in the same frame";
    // The fingers were 310 - 110 = 200 apart and are now 320 - 100 = 220 apart, hence a zoom of
    // 20. Their midpoint stays at 210, hence no pan.
    Feed({At(0, {100, 1000}, TouchPhase::Moved), At(1, {320, 1000}, TouchPhase::Moved)});
    ASSERT_EQ(zooms_.size(), 2u);
    EXPECT_FLOAT_EQ(zooms_[1].zoomDelta, 20);
    EXPECT_EQ(zooms_[1].center, (Vec3{210, 1000, 0}));
    EXPECT_EQ(zooms_[1].panDelta, (Vec3{0, 0, 0}));
    // With three fingers down neither gesture is reported, so both counts stay at 2.
    Feed({At(0, {100, 1000}, TouchPhase::Stationary), At(1, {320, 1000}, TouchPhase::Stationary),
          At(2, {500, 1500}, TouchPhase::Began)});
    EXPECT_EQ(zooms_.size(), 2u);
    EXPECT_EQ(drags_.size(), 2u);
}

// The mouse emulation, driven through the engine's input as the window would drive it.
class MouseEmulationTest : public TouchManagerTest {
protected:
    void SetUp() override {
        TouchManagerTest::SetUp();
        drag_ = TouchManager::OnDrag().Connect([this](const DragGesture&) { ++drags_; });
        zoom_ = TouchManager::OnZoom().Connect([this](const ZoomGesture& g) { zooms_.push_back(g); });
    }
    void TearDown() override {
        // The engine's input is global; without the reset a key or button still held at the end of
        // one test would be held in the next.
        Input::Reset();
        TouchManagerTest::TearDown();
    }
    template <typename F>
    void Step(F&& feed) {
        // The input frame is opened before feed posts its events, so that they belong to the frame
        // run right after.
        Input::BeginFrame();
        feed();
        Frame();
    }
    ScopedConnection drag_, zoom_;
    int drags_ = 0;
    std::vector<ZoomGesture> zooms_;
};

TEST_F(MouseEmulationTest, AltMirrorsASecondFingerThroughTheCentreAndZoomsFromTheFirstFrame) {
    // The place of the pointer when Alt goes down, (500, 1000), becomes the centre that the second
    // finger is mirrored through.
    Step([] {
        Input::MovePointer(0, {500, 1000});
        Input::PressKey(Key::LeftAlt);
    });
    EXPECT_TRUE(manager_->multitouch()) << "Alt going down with the button up";
    // The mirrored x is 2 * 500 - 600 = 400, which puts the fingers 200 apart.
    Step([] { Input::PressPointer(0, {600, 1000}); });
    ASSERT_EQ(TouchManager::touches().size(), 2u);
    EXPECT_EQ(TouchManager::touches()[1].fingerId, 1);
    EXPECT_EQ(TouchManager::touches()[1].position, (Vec2{400, 1000}));
    EXPECT_EQ(drags_, 0);
    ASSERT_EQ(zooms_.size(), 1u) << "the pair lands together, so the first frame is already a zoom";

    Step([] { Input::MovePointer(0, {650, 1000}); });  // spreading: the mirror moves to 350
    ASSERT_EQ(zooms_.size(), 2u);
    // The fingers are now 650 - 350 = 300 apart after 200. The mirror keeps the midpoint at 500,
    // so a pinch does not pan.
    EXPECT_FLOAT_EQ(zooms_[1].zoomDelta, 100);
    EXPECT_EQ(zooms_[1].panDelta, (Vec3{0, 0, 0}));
    EXPECT_EQ(zooms_[1].center, (Vec3{500, 1000, 0}));
}

TEST_F(MouseEmulationTest, AltGoingUpWithTheButtonReleasedTurnsItOff) {
    Step([] { Input::PressKey(Key::LeftAlt); });
    Step([] {});
    EXPECT_TRUE(manager_->multitouch()) << "held, it stays on";
    Step([] { Input::ReleaseKey(Key::LeftAlt); });
    EXPECT_FALSE(manager_->multitouch());
    Step([] { Input::PressPointer(0, {600, 1000}); });
    EXPECT_EQ(TouchManager::touches().size(), 1u);
}

TEST_F(MouseEmulationTest, ShiftPansThePairInsteadOfPinching) {
    Step([] {
        Input::MovePointer(0, {500, 1000});
        Input::PressKey(Key::LeftAlt);
    });
    Step([] { Input::PressPointer(0, {600, 1000}); });
    // With Shift the mirror moves by the same (20, 30) as the mouse, from 400 to 420 in x. The
    // distance stays 200, so the step is all pan and no zoom.
    Step([] {
        Input::PressKey(Key::LeftShift);
        Input::MovePointer(0, {620, 1030});
    });
    ASSERT_EQ(TouchManager::touches().size(), 2u);
    EXPECT_EQ(TouchManager::touches()[1].position, (Vec2{420, 1030})) << "the mirror follows the mouse";
    ASSERT_EQ(zooms_.size(), 2u);
    EXPECT_FLOAT_EQ(zooms_[1].zoomDelta, 0);
    EXPECT_EQ(zooms_[1].panDelta, (Vec3{20, 30, 0}));
}

TEST_F(MouseEmulationTest, AltWhileTheButtonIsHeldKeepsASingleFinger) {
    Step([] { Input::PressPointer(0, {600, 1000}); });
    Step([] {
        Input::PressKey(Key::LeftAlt);
        Input::MovePointer(0, {610, 1000});
    });
    EXPECT_FALSE(manager_->multitouch());
    EXPECT_EQ(TouchManager::touches().size(), 1u);
    // One drag with a zero delta for the press and one for the move; Alt arriving late does not
    // interrupt the single finger.
    EXPECT_EQ(drags_, 2);
    EXPECT_TRUE(zooms_.empty());
}

TEST_F(MouseEmulationTest, ReleasingTheButtonEndsOnlyTheFirstEmulatedTouch) {
    Step([] {
        Input::MovePointer(0, {500, 1000});
        Input::PressKey(Key::LeftAlt);
    });
    Step([] { Input::PressPointer(0, {600, 1000}); });
    Step([] { Input::ReleasePointer(0, {600, 1000}); });
    // Alt is still down here: releasing the button is enough to switch the emulation off.
    EXPECT_FALSE(manager_->multitouch());
    ASSERT_EQ(TouchManager::touches().size(), 1u);
    EXPECT_EQ(TouchManager::touches()[0].fingerId, 0);
    EXPECT_EQ(TouchManager::touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(TouchManager::sceneTouches().size(), 1u) << "the mirrored finger is simply gone";
    EXPECT_EQ(tapCount_, 1) << "the first finger ends where it began";
    // The ended touch was still listed in its own frame and is gone in the next one.
    Step([] {});
    EXPECT_TRUE(TouchManager::sceneTouches().empty());
}

}  // namespace
}  // namespace qv::test
