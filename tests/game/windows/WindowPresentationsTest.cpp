// Heights, alphas, scales and timings of the four presentations at known frames, and a hide that
// arrives while a show is still under way.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/WindowsTestSupport.h"

namespace qv::test {
namespace {

using Events = std::vector<std::string>;

// Opens test windows by prefab name, steps frames by hand and reads heights, alphas and scales
// between the steps. Show hands back the window as its concrete class and starts the event log;
// FramesUntil then runs to a chosen event, and the frames it counts stand for the length of an
// animation. Several lengths are checked as narrow ranges, which leaves room for a frame either
// way. The tests write to the shared events_, so one that opens a second window clears it first.
class WindowPresentationsTest : public WindowsFixture {
protected:
    // T has to be the class the prefab carries, as dynamic_cast gives null for anything else.
    // Recording begins after ShowWindow returns, so an event raised inside the request is missing
    // from events_.
    template <typename T>
    T* Show(const std::string& name) {
        auto* w = dynamic_cast<T*>(WindowsManager::ShowWindow(name, false));
        EXPECT_NE(w, nullptr);
        Record(w);
        return w;
    }
    // Frames until `event` is recorded (at most `limit`); the count, or -1.
    int FramesUntil(const std::string& event, int limit = 60) {
        // The frame runs before the check, so an event that is already the newest on entry still
        // gives 1. Only the last entry is compared: an event with another recorded after it in the
        // same frame is passed over.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (!events_.empty() && events_.back() == event) return i;
        }
        return -1;
    }
};

TEST_F(WindowPresentationsTest, WideWindowOpensAfterTwoFrameEndsToAnEvenHeight) {
    auto* w = Show<WideWindow>("TestWide");
    EXPECT_EQ(w->initContainerHeight, 502) << "501 rounded up to even";
    EXPECT_EQ(w->containerHeight, 0);
    EXPECT_FALSE(w->background->node()->activeSelf());
    EXPECT_EQ(w->background->node()->GetComponent<Image>()->color.a, 0.8f);

    Frame();
    EXPECT_TRUE(events_.empty()) << "first frame end passed, one to go";
    Frame();
    EXPECT_EQ(events_, (Events{"ShowStart"}));
    EXPECT_TRUE(w->background->node()->activeSelf());

    Frames(7);  // about half of the 0.25 s growth
    // OutQuad covers 1 - (1 - t)^2 of the way: 7 of 15 frames give about 0.72, so near 359 of 502.
    EXPECT_GT(w->containerHeight, 251);  // OutQuad is past the middle at half time
    EXPECT_LT(w->containerHeight, 502);
    EXPECT_EQ(w->container->sizeDelta.y, w->containerHeight);
    EXPECT_EQ(w->shadows->sizeDelta.y, w->containerHeight);
    EXPECT_FALSE(w->showComplete);

    // At 60 frames a second the growth takes 15 frames; 7 are gone, so about 8 remain.
    const int rest = FramesUntil("ShowComplete");
    EXPECT_GE(rest, 7);
    EXPECT_LE(rest, 9);
    EXPECT_EQ(w->containerHeight, 502);
    EXPECT_EQ(w->background->alpha, 1);

    // The window is destroyed at the end of the frame its hide completes: read it in the callback.
    float heightAtHide = -1;
    w->OnHideComplete.Add([&heightAtHide, w](Window*) { heightAtHide = w->containerHeight; });
    w->Close();
    EXPECT_EQ(events_.back(), "HideStart");
    const int hide = FramesUntil("HideComplete");
    EXPECT_GE(hide, 15);
    EXPECT_LE(hide, 16);
    EXPECT_EQ(heightAtHide, 0);
}

TEST_F(WindowPresentationsTest, WideWindowBackdropAndContentRules) {
    // A transparent backdrop stays transparent; a taller content sets the open height.
    Prefabs::Register("Windows/TestTallContent", [](Node& root) {
        auto* w = root.AddComponent<WideWindow>();
        Node* content = WindowParts::BuildWideFrame(root, *w, 400);
        RectTransform::Of(content)->sizeDelta.y = 733;
        w->content = RectTransform::Of(content);
        w->background->node()->GetComponent<Image>()->color = Color::Clear();
    });
    auto* w = Show<WideWindow>("TestTallContent");
    // The request still reports the frame's 400. The content's 733 counts only once the show runs,
    // and is then rounded up to the even 734.
    EXPECT_EQ(w->initContainerHeight, 400);
    EXPECT_EQ(w->background->node()->GetComponent<Image>()->color.a, 0);
    FramesUntil("ShowComplete");
    EXPECT_EQ(w->initContainerHeight, 734);
    EXPECT_EQ(w->containerHeight, 734);
    EXPECT_EQ(w->contentBack->sizeDelta.y, 1920) << "stretched to the backdrop's height";
}

TEST_F(WindowPresentationsTest, HideSupersedesARunningShow) {
    struct Case {
        const char* what;
        int framesBeforeHide;
        Events expected;
    };
    // One frame is still inside the two waits, so ShowStart never comes. Six frames are past them
    // and into the growth, so ShowStart is there but ShowComplete must not follow.
    for (const Case& c : {Case{"during the frame waits", 1, {"HideStart", "HideComplete"}},
                          Case{"during the growth", 6, {"ShowStart", "HideStart", "HideComplete"}}}) {
        SCOPED_TRACE(c.what);
        events_.clear();
        auto* w = Show<WideWindow>("TestWide");
        Frames(c.framesBeforeHide);
        const float heightAtHide = w->containerHeight;
        w->Close();
        Frame();
        // Equality is allowed for the first case, where the height is still 0 on both sides.
        EXPECT_LE(w->containerHeight, heightAtHide) << "the show's tween no longer pushes the height up";
        Settle();
        EXPECT_EQ(events_, c.expected);
        EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
    }
}

TEST_F(WindowPresentationsTest, WindowWithTopSlidesItsHeaderAndAlwaysCollapses) {
    auto* w = Show<WindowWithTop>("TestTop");
    EXPECT_EQ(w->topContent->anchoredPosition.y, -60);
    EXPECT_EQ(w->top->sizeDelta.y, 0);
    FramesUntil("ShowComplete");
    EXPECT_EQ(w->topContent->anchoredPosition.y, 0);
    EXPECT_EQ(w->top->sizeDelta.y, 600);

    // Immediate: still a 0.25 s collapse, without the header slide.
    WindowsManager::HideWindow(w, true);
    EXPECT_EQ(events_.back(), "HideStart");
    Frames(5);
    EXPECT_EQ(w->topContent->anchoredPosition.y, 0);
    EXPECT_LT(w->top->sizeDelta.y, 600);
    EXPECT_EQ(w->top->sizeDelta.y, w->containerHeight);
    EXPECT_FALSE(WindowsManager::isAllWindowsClosed());
    // Five of the 15 frames are gone, so about 10 remain.
    const int rest = FramesUntil("HideComplete");
    EXPECT_GE(rest, 9);
    EXPECT_LE(rest, 11);

    // Animated: the header content slides back down.
    events_.clear();
    w = Show<WindowWithTop>("TestTop");
    FramesUntil("ShowComplete");
    float topAtHide = 0;
    w->OnHideComplete.Add([&topAtHide, w](Window*) { topAtHide = w->topContent->anchoredPosition.y; });
    w->Close();
    Frames(8);
    // The content ends 60 down, so below -30 means more than half of the slide is done.
    EXPECT_LT(w->topContent->anchoredPosition.y, -30);
    FramesUntil("HideComplete");
    EXPECT_NEAR(topAtHide, -60, 0.5f);
}

TEST_F(WindowPresentationsTest, CenterWindowFadesAndGrowsAndGoesAtOnceWhenImmediate) {
    auto* w = Show<CenterWindow>("TestCenter");
    EXPECT_TRUE(events_.empty()) << "the show started inside the request, before the opener subscribed";
    EXPECT_FLOAT_EQ(w->container->node()->localScale().x, 0.9f);
    Frames(6);
    EXPECT_GT(w->container->alpha, 0.5f);
    EXPECT_LT(w->container->alpha, 1);
    const int rest = FramesUntil("ShowComplete");
    EXPECT_GE(rest, 5);
    EXPECT_LE(rest, 7);
    EXPECT_EQ(w->container->node()->localScale().x, 1);
    EXPECT_EQ(w->background->alpha, 1);

    float scaleAtHide = 0;
    w->OnHideComplete.Add([&scaleAtHide, w](Window*) { scaleAtHide = w->container->node()->localScale().x; });
    w->Close();
    EXPECT_EQ(FramesUntil("HideComplete"), 12);
    EXPECT_FLOAT_EQ(scaleAtHide, 0.9f);

    events_.clear();
    w = Show<CenterWindow>("TestCenter");
    Frames(3);
    WindowsManager::HideWindow(w, true);
    // ShowStart was raised before Record subscribed, and the hide came 3 frames into a show of
    // about 12, so neither show event is in the log.
    EXPECT_EQ(events_, (Events{"HideStart", "HideComplete"}));
    EXPECT_TRUE(WindowsManager::isAllWindowsClosed()) << "destroyed at once, without fading";
}

TEST_F(WindowPresentationsTest, MaskedWindowGrowsItsMaskAndDrawsPlainOnceShown) {
    auto* w = Show<MaskedWindow>("TestMasked");
    RectMask* clip = w->mask->GetComponent<RectMask>();
    Node* panel = w->mask->child(0);
    EXPECT_EQ(w->mask->localScale().x, 2);
    Frames(9);
    const float s = w->mask->localScale().x;
    // Going from 2 to 50 in 18 frames is about 2.7 a frame, so the tolerance of 2 is less than one
    // frame's step.
    EXPECT_NEAR(s, 2 + 48 * 0.5f, 2) << "linear growth, half way";
    EXPECT_NEAR(panel->localScale().x * s, 1, 1e-4) << "the content keeps its size";
    EXPECT_TRUE(clip->enabled());
    FramesUntil("ShowComplete");
    EXPECT_EQ(w->mask->localScale().x, 50);
    EXPECT_FALSE(clip->enabled());
    w->EnableMask();
    EXPECT_TRUE(clip->enabled());
    w->DisableMask();
    EXPECT_FALSE(clip->enabled());

    float maskAtHide = 0, backdropAtHide = -1;
    w->OnHideComplete.Add([&maskAtHide, &backdropAtHide, w](Window*) {
        maskAtHide = w->mask->localScale().x;
        backdropAtHide = w->background->alpha;
    });
    w->Close();
    // The clip has to be back before the mask shrinks, or the content would be drawn outside it.
    EXPECT_TRUE(clip->enabled());
    const int hide = FramesUntil("HideComplete");
    EXPECT_GE(hide, 18);
    EXPECT_LE(hide, 19);
    EXPECT_EQ(maskAtHide, 2);
    EXPECT_EQ(backdropAtHide, 0);
}

TEST_F(WindowPresentationsTest, AnimationsRunWhileGameTimeIsStopped) {
    Time::SetTimeScale(0);
    auto* w = Show<WideWindow>("TestWide");
    const int frames = FramesUntil("ShowComplete");
    // The time scale is global, so it goes back before the checks; a show that never ended would
    // leave -1 in frames.
    Time::SetTimeScale(1);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(w->containerHeight, 502);
}

}  // namespace
}  // namespace qv::test
