// The input pass's layout is skipped only while nothing it reads can have changed since the last
// layout: every way a rectangle can change before the input pass makes it lay out again, so that
// the frame's updates read the rectangles as they are.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/UiTestSupport.h"

namespace qv {
namespace {

// Reads a rectangle's screen position in its update, as game code does.
class RectReader : public Component {
    QV_COMPONENT(RectReader)
public:
    RectTransform* watched = nullptr;
    std::vector<float> xs;
    void Update() override { xs.push_back(watched->ScreenRect().x); }
};

class UiLayoutSkipTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas_ = MakeCanvas("Canvas");
        box_ = test::AddRect(canvas_, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        reader_ = canvas_->AddComponent<RectReader>();
        reader_->watched = box_;
        Idle(3);
    }
    // Layout passes the next frame runs.
    uint64_t LayoutsOfAFrame() {
        const uint64_t before = UiSystem::layoutsRun();
        Idle();
        return UiSystem::layoutsRun() - before;
    }

    Node* canvas_ = nullptr;
    RectTransform* box_ = nullptr;
    RectReader* reader_ = nullptr;
};

TEST_F(UiLayoutSkipTest, AQuietFrameLaysOutOnceAfterItsUpdates) {
    EXPECT_EQ(LayoutsOfAFrame(), 1u);
    EXPECT_EQ(LayoutsOfAFrame(), 1u);
    canvas_->AddChild("New");  // a change of the tree: laid out before the input as well
    EXPECT_EQ(LayoutsOfAFrame(), 2u);
    EXPECT_EQ(LayoutsOfAFrame(), 1u);
}

TEST_F(UiLayoutSkipTest, EveryChangeBeforeTheInputPassIsLaidOutBeforeTheUpdates) {
    // Each change happens between two frames; the next frame's update must see the box where the
    // change put it (or the layout must at least run before the updates).
    struct Case {
        std::string name;
        std::function<void()> change;
        float expectedX;  // the box's left edge the next update reads
    };
    Node* other = test::AddRect(canvas_, "Other", {0, 0}, {1, 1}, {0, 0}, {0, 0})->node();
    ScrollRect* scroll = nullptr;
    const std::vector<Case> cases{
        {"a routine at the end of the frame moves it",
         [&] {
             reader_->StartRoutine([](RectTransform* box) -> Routine {
                 co_await EndOfFrame();
                 box->anchoredPosition = {100, 0};
             }(box_));
             Idle();  // the move happens at the end of this frame, after its layout
         },
         590},
        {"a node is activated", [&] { other->SetActive(false); box_->anchoredPosition = {-100, 0}; }, 390},
        {"a component is enabled",
         [&] {
             reader_->SetEnabled(false);
             reader_->SetEnabled(true);
             box_->anchoredPosition = {10, 0};
         },
         500},
        {"marked stale from outside (a download delivered)",
         [&] {
             box_->anchoredPosition = {20, 0};
             UiSystem::MarkLayoutStale();
         },
         510},
        {"the screen changes size",
         [&] { UiSystem::SetScreenSize(Vec2{1200, 1920}); },
         // The canvas matches the width: 1080 reference units across 1200 pixels.
         (540.0f + 20 - 50) * 1200 / 1080},
        {"a scroll view is told to move",
         [&] {
             UiSystem::SetScreenSize(Vec2{1080, 1920});
             Idle();
             scroll = canvas_->AddComponent<ScrollRect>();
             Idle();
             box_->anchoredPosition = {30, 0};
             scroll->SetNormalizedPosition(1);
         },
         520},
        {"a press arrives",
         [&] {
             box_->anchoredPosition = {40, 0};
             Input::BeginFrame();
             Input::PressPointer(0, {1, 1});
         },
         530},
    };
    for (const Case& c : cases) {
        c.change();
        if (c.name == "a press arrives") {
            Frame();  // the press is this frame's input
        } else {
            Idle();
        }
        EXPECT_FLOAT_EQ(reader_->xs.back(), c.expectedX) << c.name;
    }
}

}  // namespace
}  // namespace qv
