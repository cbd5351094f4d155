// The window lifecycle and the manager: callback order, the back key, the lists, the layers and
// the rules that keep the open list free of destroyed windows.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"

#include "tests/support/WindowsTestSupport.h"

namespace qv::test {
namespace {

using Events = std::vector<std::string>;

// Drives the static WindowsManager through named test windows and reads back its signals, its list
// of open windows and the nodes on its layers. A request lists the window at once and a hide takes
// it off at once, but the window itself lives on until its hide animation ends; openedWindowsCount
// follows the list, while isAllWindowsClosed also waits for those last frames. Several tests act
// inside that gap. Settle lets the animations finish, and the prefix given to Record tells the
// events of two windows apart in one log.
class WindowsManagerTest : public WindowsFixture {};

TEST_F(WindowsManagerTest, PlainWindowShowsAndHidesAtOnceInCallbackOrder) {
    std::vector<std::string> managerEvents;
    // The handlers write to managerEvents by reference. The connections are declared after it, so
    // they are destroyed before it.
    ScopedConnection shown = WindowsManager::OnWindowShow().Connect(
        [&](Window* w, bool immediate) { managerEvents.push_back("show " + w->type + (immediate ? " now" : "")); });
    ScopedConnection hidden = WindowsManager::OnWindowHide().Connect(
        [&](Window* w, bool) { managerEvents.push_back("hide " + w->type); });

    Window* w = WindowsManager::ShowWindow("TestPlain", false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->type, "TestPlain");
    EXPECT_EQ(w->node()->name(), "TestPlain");
    EXPECT_EQ(w->node()->parent(), manager_->windowsLayer);
    // The opener configures after the request: the callbacks of an instant show already ran.
    Record(w);
    EXPECT_TRUE(w->shown());
    EXPECT_TRUE(w->showComplete);
    EXPECT_TRUE(WindowsManager::IsWindowOpened("TestPlain"));
    EXPECT_EQ(WindowsManager::GetOpenedWindow("TestPlain"), w);

    w->Close();
    EXPECT_EQ(events_, (Events{"HideStart", "HideComplete"}));
    EXPECT_EQ(managerEvents, (Events{"show TestPlain", "hide TestPlain"}));
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
    Frame();
    EXPECT_EQ(manager_->windowsLayer->childCount(), 0u);
}

TEST_F(WindowsManagerTest, AnimatedWindowCallbacksAndBackKeyDuringAndAfterShow) {
    Window* w = WindowsManager::ShowWindow("TestWide", false);
    Record(w);
    PressBack();  // during the frame waits: ignored
    Frames(5);
    PressBack();  // during the growth: ignored
    // No Cancel from either press: the key does nothing until the show is complete.
    EXPECT_EQ(events_, (Events{"ShowStart"}));
    Settle();
    EXPECT_EQ(events_, (Events{"ShowStart", "ShowComplete"}));

    PressBack();
    // The back key counts as a cancel: Cancel is raised first, and the close follows because
    // closeOnClickOutside is on by default.
    EXPECT_EQ(events_, (Events{"ShowStart", "ShowComplete", "Cancel", "HideStart"}));
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    EXPECT_FALSE(WindowsManager::isAllWindowsClosed()) << "still collapsing";
    EXPECT_FALSE(WindowsManager::isBackKeyFree());
    Settle();
    EXPECT_EQ(events_.back(), "HideComplete");
    EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
}

TEST_F(WindowsManagerTest, BackKeyGoesOnlyToTheTopmostAndNeverAlsoToTheScene) {
    Window* below = WindowsManager::ShowWindow("TestWide", false);
    Window* top = WindowsManager::ShowWindow("TestCenter", false);
    Record(below, "below ");
    Record(top, "top ");
    Settle();
    events_.clear();
    // This flag governs the back key too: when it is off, a press raises Cancel but leaves the
    // window open, and still does not reach the scene.
    top->closeOnClickOutside = false;
    PressBack();
    EXPECT_EQ(events_, (Events{"top Cancel"}));
    EXPECT_FALSE(WindowsManager::isBackKeyFree());
    EXPECT_TRUE(top->shown());

    // The backdrop of the topmost window takes outside clicks the same way.
    events_.clear();
    top->closeOnClickOutside = true;
    Tap({20, 20});
    EXPECT_EQ(events_, (Events{"top Cancel", "top HideStart"}));

    // A press that closes the last window does not reach the scene in the same frame.
    Settle();
    events_.clear();
    PressBack();
    // The centre window is gone by now, so the same key reaches the one under it.
    EXPECT_EQ(events_, (Events{"below Cancel", "below HideStart"}));
    EXPECT_FALSE(WindowsManager::isBackKeyFree());
    Settle();
    PressBack();
    EXPECT_TRUE(WindowsManager::isBackKeyFree());
}

TEST_F(WindowsManagerTest, SecondRequestReturnsTheSameWindowOnceListedAtTheTop) {
    int shows = 0;
    ScopedConnection c = WindowsManager::OnWindowShow().Connect([&](Window*, bool) { ++shows; });
    Window* first = WindowsManager::ShowWindow("TestWide", false);
    Record(first);
    Window* other = WindowsManager::ShowWindow("TestCenter", false);
    Settle();
    Window* again = WindowsManager::ShowWindow("TestWide", false);
    Settle();
    EXPECT_EQ(again, first);
    // Every request is reported, the repeated one included, so three calls give 3 although only
    // two windows exist.
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(events_, (Events{"ShowStart", "ShowComplete"})) << "the show is not replayed";
    // The list is in show order with the topmost last. The repeated request moves the window from
    // first to last, and its node to the same place among its siblings.
    EXPECT_EQ(WindowsManager::GetOpenedWindows(), (std::vector<Window*>{other, first}));
    EXPECT_EQ(first->node()->siblingIndex(), 1u);

    // One hide closes it for good.
    first->Close();
    EXPECT_FALSE(WindowsManager::IsWindowOpened("TestWide"));
    Settle();
    EXPECT_TRUE(ListIsSound());
    EXPECT_EQ(WindowsManager::GetOpenedWindows(), (std::vector<Window*>{other}));
}

TEST_F(WindowsManagerTest, RequestDuringHideAnimationOpensAFreshWindowThatStays) {
    Window* old = WindowsManager::ShowWindow("TestWide", false);
    Record(old, "old ");
    old->closeOnClickOutside = false;
    Settle();
    old->Close();
    // Three frames into a collapse of about 15, the old window is off the list but its node still
    // exists.
    Frames(3);
    Window* fresh = WindowsManager::ShowWindow("TestWide", false);
    ASSERT_NE(fresh, old);
    EXPECT_TRUE(fresh->closeOnClickOutside) << "a fresh instance has its defaults";
    Record(fresh, "new ");
    Settle();
    // Both windows carry the same type name, and the old one finishes while the new one is still
    // growing. Its end must remove only itself, or the fresh window would drop out of the list.
    EXPECT_EQ(events_, (Events{"old ShowStart", "old ShowComplete", "old HideStart", "new ShowStart",
                               "old HideComplete", "new ShowComplete"}));
    EXPECT_TRUE(ListIsSound());
    EXPECT_EQ(WindowsManager::GetOpenedWindow("TestWide"), fresh);
    EXPECT_TRUE(fresh->showComplete);
    EXPECT_EQ(manager_->windowsLayer->childCount(), 1u);
    fresh->Close();
    Settle();
    EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
}

TEST_F(WindowsManagerTest, RequestFromOwnHideCompleteHandlerOpensAFreshWindow) {
    Window* old = WindowsManager::ShowWindow("TestPlain", false);
    Window* next = nullptr;
    bool registeredDuringHandler = false;
    old->OnHideComplete.Add([&](Window*) {
        // Read before the new request, so only the window that is closing can make this true.
        registeredDuringHandler = !WindowsManager::isAllWindowsClosed();
        next = WindowsManager::ShowWindow("TestPlain", false);
    });
    old->Close();
    EXPECT_TRUE(registeredDuringHandler) << "handlers run while the window still exists";
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, old);
    Frame();
    EXPECT_TRUE(ListIsSound());
    EXPECT_EQ(WindowsManager::GetOpenedWindow("TestPlain"), next);
    EXPECT_TRUE(next->shown());
    EXPECT_FALSE(WindowsManager::isAllWindowsClosed());
}

TEST_F(WindowsManagerTest, HideAllWindows) {
    int allHides = 0, singleHides = 0;
    ScopedConnection a = WindowsManager::OnAllWindowsHide().Connect([&](bool immediate) {
        EXPECT_TRUE(immediate);
        ++allHides;
    });
    ScopedConnection s = WindowsManager::OnWindowHide().Connect([&](Window*, bool) { ++singleHides; });
    WindowsManager::HideAllWindows(true);
    EXPECT_EQ(allHides, 1) << "raised for an empty list too";

    Window* wide = WindowsManager::ShowWindow("TestWide", false);
    WindowsManager::ShowDialog("TestCenter", false);
    Window* plain = WindowsManager::ShowWindow("TestPlain", false);
    Window* opened = nullptr;
    // The handler opens a window while the manager is still going through its list, so the sweep
    // may hide only what was open when it began, and must not empty the list at the end.
    plain->OnHideComplete.Add([&](Window*) { opened = WindowsManager::ShowWindow("TestTop", false); });
    Record(wide);
    Frames(5);
    WindowsManager::HideAllWindows(true);
    EXPECT_EQ(allHides, 2);
    // The sweep raises its own signal once and no hide signal for single windows; a listener that
    // needs both cases has to connect to both.
    EXPECT_EQ(singleHides, 0);
    EXPECT_EQ(events_, (Events{"ShowStart", "HideStart", "HideComplete"}))
        << "an immediate wide hide ends at once";
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(WindowsManager::GetOpenedWindows(), (std::vector<Window*>{opened}))
        << "a window opened during the sweep stays listed";
    Frame();
    EXPECT_EQ(manager_->dialogsLayer->childCount(), 0u) << "the centre window went at once";
    EXPECT_TRUE(ListIsSound());
}

TEST_F(WindowsManagerTest, DialogsLayerDrawsAboveTheWindowsLayer) {
    Window* dialog = WindowsManager::ShowDialog("TestCenter", false);
    Window* window = WindowsManager::ShowWindow("TestWide", false);
    EXPECT_EQ(dialog->node()->parent(), manager_->dialogsLayer);
    EXPECT_EQ(window->node()->parent(), manager_->windowsLayer);
    EXPECT_GT(manager_->dialogsLayer->GetComponent<Canvas>()->sortingOrder,
              manager_->windowsLayer->GetComponent<Canvas>()->sortingOrder);
    EXPECT_EQ(WindowsManager::GetOpenedWindows().back(), window) << "the back key follows the show order";
    Settle();
    // Covering follows the drawing order, not the show order: the dialog was opened first, yet the
    // later window is the covered one.
    EXPECT_FALSE(dialog->covered()) << "drawn on top, it stays in sight";
    EXPECT_TRUE(window->covered());
    Tap({20, 20});  // the dialog's backdrop is hit first
    EXPECT_FALSE(dialog->shown());
    EXPECT_TRUE(window->shown());
}

TEST_F(WindowsManagerTest, AWindowOverAnotherHidesItUntilItCloses) {
    Window* below = WindowsManager::ShowWindow("TestWide", false);
    Settle();
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(below->node()), 1);
    Window* above = WindowsManager::ShowWindow("TestCenter", false);
    Settle();
    EXPECT_TRUE(below->covered());
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(below->node()), 0) << "nothing of it shows around the new one";
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(above->node()), 1);
    // Unseen must also mean untouchable, or the hidden window would take taps.
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(below->node()));
    above->Close();
    Settle();
    EXPECT_FALSE(below->covered());
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(below->node()), 1);
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(below->node()));
}

TEST_F(WindowsManagerTest, UnknownNamesFailWithoutListingAnything) {
    EXPECT_EQ(WindowsManager::ShowWindow("NoSuchWindow", false), nullptr);
    EXPECT_EQ(WindowsManager::ShowWindow("TestNoWindow", false), nullptr);
    // ASSERT, not EXPECT: the next lines index from the end, and size() - 2 would wrap around with
    // fewer than two entries.
    ASSERT_GE(errors_.size(), 2u);
    EXPECT_NE(errors_[errors_.size() - 2].find("NoSuchWindow"), std::string::npos);
    EXPECT_NE(errors_.back().find("TestNoWindow"), std::string::npos);
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
    Frame();
    EXPECT_EQ(manager_->windowsLayer->childCount(), 0u);
}

TEST_F(WindowsManagerTest, HidingAWindowThatIsNotShownOnlyReportsTheHide) {
    Window* w = WindowsManager::ShowWindow("TestWide", false);
    Record(w);
    Settle();
    w->Hide(false);  // hidden behind the manager's back: still listed until the manager hides it
    int reports = 0;
    ScopedConnection c = WindowsManager::OnWindowHide().Connect([&](Window*, bool) { ++reports; });
    WindowsManager::HideWindow(w, false);
    EXPECT_EQ(reports, 1);
    // HideStart is there once: the manager's hide finds the window already hiding and does not
    // start the collapse again.
    EXPECT_EQ(events_, (Events{"ShowStart", "ShowComplete", "HideStart"}));
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
}

TEST_F(WindowsManagerTest, DeferredShowWaitsAndAHideBeforeItsEndCancelsIt) {
    // The deferred form: 0.4 s of real time, then the presentation's show.
    auto* center =
        Prefabs::Instantiate("Windows/TestCenter", manager_->windowsLayer)->GetComponent<CenterWindow>();
    Record(center);
    // Called on the window itself, after Record, so unlike with ShowWindow no event can be missed.
    // The second argument asks for the delay.
    center->Show(false, true);
    // At 60 frames a second 0.4 s is 24 frames: 23 fall just short, and 3 more are past it.
    Frames(23);
    EXPECT_TRUE(events_.empty());
    Frames(3);
    EXPECT_EQ(events_, (Events{"ShowStart"}));

    Settle();
    events_.clear();
    auto* cancelled =
        Prefabs::Instantiate("Windows/TestCenter", manager_->windowsLayer)->GetComponent<CenterWindow>();
    Record(cancelled);
    cancelled->Show(false, true);
    Frames(10);
    // Ten frames are about 0.17 s, well inside the wait. If the wait were not dropped, a ShowStart
    // would turn up in the log during Settle.
    cancelled->Hide(false);
    Settle();
    EXPECT_EQ(events_, (Events{"HideStart", "HideComplete"})) << "never shown, the hide still runs";
}

TEST_F(WindowsManagerTest, SecondManagerDestroysItselfAndTheFirstStaysRegistered) {
    Node* other = world_.CreateRoot("Other");
    other->AddComponent<WindowsManager>();
    Frame();
    EXPECT_EQ(WindowsManager::instance(), manager_);
    // The node of the second manager was the only scene root, so a count of 0 means the whole node
    // went, not just the component.
    EXPECT_EQ(world_.sceneRoots().size(), 0u);
    // Asking for a persistent manager gives back the one already registered.
    EXPECT_EQ(WindowsManager::CreatePersistent(), manager_);
}

}  // namespace
}  // namespace qv::test
