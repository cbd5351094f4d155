// A scroll view over a grid of buttons: normalized position, dragging past the threshold,
// elastic and clamped edges, inertia, the wheel, and clipping of draws and hits.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

// Viewport 600x800 centred on a 1080x1920 screen (pixels 240..840 by 560..1360); ten rows of
// 200 units: 2000 units of content, 1200 of them scrollable.
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Node* root = MakeCanvas("Canvas");
        Image* view = AddImage(root, "Scroll", {}, {600, 800}, Color(0.2f, 0.2f, 0.2f));
        scroll_ = view->node()->AddComponent<ScrollRect>();
        content_ = AddRect(view->node(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        auto* grid = content_->node()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {600, 200};
        grid->columnCount = 1;
        content_->node()->AddComponent<ContentSizeFitter>();
        scroll_->content = content_;
        for (int i = 0; i < 10; ++i) {
            Image* item = AddImage(content_->node(), "Item" + std::to_string(i), {}, {10, 10});
            items_.push_back(item->node()->AddComponent<Button>()->node()->GetComponent<RectTransform>());
            auto* button = item->node()->GetComponent<Button>();
            connections_.emplace_back(button->onClick.Connect([this, i] { clicked_.push_back(i); }));
        }
        connections_.emplace_back(
            scroll_->onValueChanged.Connect([this](float v) { changes_.push_back(v); }));
        Idle();
    }
    float ItemTop(int i) const { return items_[static_cast<size_t>(i)]->ScreenRect().y; }

    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    std::vector<RectTransform*> items_;
    std::vector<int> clicked_;
    std::vector<float> changes_;
    std::vector<ScopedConnection> connections_;
};

TEST_F(ScrollRectTest, StartsAtTheTopAndNormalizedPositionPlacesTheContent) {
    EXPECT_FLOAT_EQ(content_->rect().height, 2000);
    EXPECT_FLOAT_EQ(scroll_->scrollableHeight(), 1200);
    EXPECT_FLOAT_EQ(scroll_->normalizedPosition(), 1);
    EXPECT_TRUE(RectNear(items_[0]->ScreenRect(), {240, 560, 600, 200}));
    EXPECT_TRUE(changes_.empty());  // the first placement is not a change

    scroll_->SetNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll_->normalizedPosition(), 0);  // answered before the layout applies it
    Idle();
    EXPECT_TRUE(RectNear(items_[9]->ScreenRect(), {240, 1160, 600, 200}));
    EXPECT_FLOAT_EQ(scroll_->normalizedPosition(), 0);

    scroll_->SetNormalizedPosition(0.5f);
    Idle();
    EXPECT_NEAR(ItemTop(0), 560 - 600, 0.01f);
    EXPECT_NEAR(scroll_->normalizedPosition(), 0.5f, 1e-5f);
    EXPECT_EQ(changes_, (std::vector<float>{0, 0.5f}));
}

TEST_F(ScrollRectTest, DragPastTheThresholdScrollsWithoutClicking) {
    int ups = 0;
    auto* item1 = items_[1]->node()->GetComponent<Button>();
    ScopedConnection up = item1->onPointerUp.Connect([&] { ++ups; });
    Press({540, 860});  // on Item1
    MoveTo({540, 852});  // within the threshold: nothing moves yet
    EXPECT_FALSE(scroll_->dragging());
    EXPECT_FLOAT_EQ(ItemTop(0), 560);
    MoveTo({540, 700});  // the drag starts here
    EXPECT_TRUE(scroll_->dragging());
    EXPECT_EQ(ups, 1);  // the button lets go as the drag takes over
    MoveTo({540, 560});
    EXPECT_NEAR(ItemTop(0), 560 - 140, 0.01f);
    EXPECT_NEAR(scroll_->normalizedPosition(), 1 - 140.0f / 1200, 1e-5f);
    Release({540, 560});
    EXPECT_TRUE(clicked_.empty());
    EXPECT_EQ(ups, 1);

    // Inertia carries it further, slows down and stops inside the bounds.
    const float released = scroll_->normalizedPosition();
    EXPECT_GT(scroll_->velocity(), 0);
    Idle(10);
    EXPECT_LT(scroll_->normalizedPosition(), released);
    Idle(600);
    EXPECT_EQ(scroll_->velocity(), 0);
    const float rest = scroll_->normalizedPosition();
    EXPECT_GE(rest, 0);
    Idle(5);
    EXPECT_EQ(scroll_->normalizedPosition(), rest);
}

TEST_F(ScrollRectTest, SmallWobbleStillClicksTheButtonUnderTheFinger) {
    Press({540, 860});
    MoveTo({545, 866});
    Release({545, 866});
    EXPECT_EQ(clicked_, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(ItemTop(0), 560);
}

TEST_F(ScrollRectTest, ElasticEdgeStretchesLessThanTheFingerAndSpringsBack) {
    Press({540, 700});
    MoveTo({540, 720});  // starts the drag
    MoveTo({540, 1020});  // 300 pixels down, past the top
    const float pulled = ItemTop(0) - 560;
    EXPECT_GT(pulled, 50);
    EXPECT_LT(pulled, 300);
    EXPECT_GT(scroll_->normalizedPosition(), 1);
    Release({540, 1020});
    Idle(120);
    EXPECT_NEAR(scroll_->normalizedPosition(), 1, 1e-4f);
    EXPECT_NEAR(ItemTop(0), 560, 0.05f);
}

TEST_F(ScrollRectTest, ClampedEdgeDoesNotMovePastTheEnds) {
    scroll_->movementType = ScrollRect::MovementType::Clamped;
    Press({540, 700});
    MoveTo({540, 720});
    MoveTo({540, 1020});
    EXPECT_FLOAT_EQ(ItemTop(0), 560);
    EXPECT_FLOAT_EQ(scroll_->normalizedPosition(), 1);
    Release({540, 1020});
}

TEST_F(ScrollRectTest, WheelStepsScrollTheViewUnderThePointerWithinBounds) {
    Input::BeginFrame();
    Input::AddScroll(-1, {540, 960});  // towards the user: further down the list
    Frame();
    EXPECT_NEAR(scroll_->normalizedPosition(), 0.9f, 1e-5f);
    EXPECT_EQ(changes_.size(), 1u);
    Input::BeginFrame();
    Input::AddScroll(5, {540, 960});
    Frame();
    EXPECT_FLOAT_EQ(scroll_->normalizedPosition(), 1);
    Input::BeginFrame();
    Input::AddScroll(-1, {50, 50});  // not over the view
    Frame();
    EXPECT_FLOAT_EQ(scroll_->normalizedPosition(), 1);
}

// A credits-like view: nothing in it takes clicks, yet the wheel over it and the arrow keys scroll
// it, unless another canvas covers it.
TEST_F(ScrollRectTest, WheelAndArrowKeysScrollAViewWhoseLinesTakeNoClicks) {
    Node* root = MakeCanvas("Credits", 1);
    RectTransform* view = AddRect(root, "CreditsView", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto* credits = view->node()->AddComponent<ScrollRect>();
    RectTransform* lines = AddRect(view->node(), "Lines", {0, 1}, {1, 1}, {0, 0}, {0, 4000}, {0.5f, 1});
    credits->content = lines;
    for (int i = 0; i < 3; ++i) AddImage(lines->node(), "Line" + std::to_string(i), {0, -300.0f * i}, {800, 100})->raycastTarget = false;
    Idle(2);
    ASSERT_GT(credits->scrollableHeight(), 0);

    Input::BeginFrame();
    Input::AddScroll(-1, {540, 200});  // over the credits, away from the grid view below them
    Frame();
    const float afterWheel = credits->normalizedPosition();
    EXPECT_LT(afterWheel, 1);
    Input::BeginFrame();
    Input::PressKey(Key::Down);
    Frame();
    EXPECT_LT(credits->normalizedPosition(), afterWheel);
    Input::BeginFrame();
    Input::PressKey(Key::Up);
    Input::PressKey(Key::Up);  // one step a press in a frame
    Frame();
    EXPECT_FLOAT_EQ(credits->normalizedPosition(), afterWheel);

    // A window over the credits takes the wheel and the keys away from them.
    Node* window = MakeCanvas("Window", 5);
    AddImage(window, "Backdrop", {}, {1080, 1920}, Color(0, 0, 0, 0.5f));
    Idle();
    Input::BeginFrame();
    Input::AddScroll(-1, {540, 200});
    Input::PressKey(Key::Down);
    Frame();
    EXPECT_FLOAT_EQ(credits->normalizedPosition(), afterWheel);
}

TEST_F(ScrollRectTest, PageKeysMoveAViewHeightAndHomeAndEndGoToTheEnds) {
    // 1200 scrollable units in a view of 800: a page is 2/3 of the way.
    struct Case {
        Key key;
        float expected;
    };
    for (const Case& c : {Case{Key::PageDown, 1 - 800.0f / 1200}, Case{Key::PageDown, 0}, Case{Key::PageUp, 1 - 400.0f / 1200},
                          Case{Key::Home, 1}, Case{Key::End, 0}, Case{Key::PageDown, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Input::BeginFrame();
        Input::PressKey(c.key);
        Frame();
        Idle();
        EXPECT_NEAR(scroll_->normalizedPosition(), c.expected, 1e-4f);
    }
}

TEST_F(ScrollRectTest, ContentOutsideTheViewportIsClippedForDrawsAndHits) {
    scroll_->SetNormalizedPosition(0.5f);
    Idle();
    // Item0 now lies above the viewport, at pixels -40..160.
    EXPECT_EQ(UiSystem::RaycastTop({540, 100}), nullptr);
    EXPECT_EQ(UiSystem::ButtonAt({540, 700}), items_[3]->node()->GetComponent<Button>());
    ASSERT_EQ(renderer_.draws.size(), 11u);
    for (const auto& d : renderer_.draws) {
        ASSERT_TRUE(d.clip.has_value());
        EXPECT_TRUE(RectNear(*d.clip, {240, 560, 600, 800}));
    }
    EXPECT_FALSE(renderer_.clip.has_value());  // removed after the canvas
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewStaysAtTheTop) {
    for (size_t i = 4; i < items_.size(); ++i) items_[i]->node()->SetActive(false);
    Idle();
    EXPECT_FLOAT_EQ(content_->rect().height, 800);
    EXPECT_FLOAT_EQ(scroll_->scrollableHeight(), 0);
    scroll_->SetNormalizedPosition(0);
    Idle();
    EXPECT_FLOAT_EQ(ItemTop(0), 560);
    EXPECT_FLOAT_EQ(scroll_->normalizedPosition(), 1);
}

}  // namespace
}  // namespace qv::test
