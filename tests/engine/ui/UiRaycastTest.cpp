// Raycast order across canvases and within a tree, and what lets raycasts through.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

// Checks which graphics a screen point hits and in what order, front to back. Each test builds a
// small node tree, calls UiSystem::Layout and then raycasts, because hits are worked out from the
// last layout; tests that change sorting or groups lay out again before the next check. The last
// test leaves that step out, to see a destroyed node drop out without it.
class UiRaycastTest : public UiFixture {};

constexpr Vec2 kCentre{540, 960};

TEST_F(UiRaycastTest, ChildOverParentAndLaterSiblingOverEarlier) {
    Node* root = MakeCanvas("Canvas");
    Image* panel = AddImage(root, "Panel", {}, {600, 600});
    Image* first = AddImage(panel->node(), "First", {}, {200, 200});
    Image* second = AddImage(panel->node(), "Second", {50, 0}, {200, 200});
    UiSystem::Layout();
    // The panel covers x 240..840, First 440..640 and Second 490..690, so the centre lies in all
    // three; a child precedes its parent and the later sibling the earlier.
    EXPECT_EQ(UiSystem::Raycast(kCentre), (std::vector<Graphic*>{second, first, panel}));
    // x = 450 is inside First but 40 units left of Second's edge at 490.
    EXPECT_EQ(UiSystem::Raycast({540 - 90, 960}), (std::vector<Graphic*>{first, panel}));
    EXPECT_EQ(UiSystem::Raycast({540 + 280, 960 - 280}), (std::vector<Graphic*>{panel}));
    EXPECT_TRUE(UiSystem::Raycast({10, 10}).empty());
    EXPECT_FALSE(UiSystem::IsPointerOverUI({10, 10}));
    EXPECT_TRUE(UiSystem::IsPointerOverUI(kCentre));
}

TEST_F(UiRaycastTest, HigherSortingOrderWinsThenTreeOrderWithPersistentRootsLast) {
    Node* top = MakeCanvas("Dialogs", 10);
    Image* dialog = AddImage(top, "Dialog", {}, {100, 100});
    Node* scene = MakeCanvas("Scene", 0);
    Image* sceneImage = AddImage(scene, "Image", {}, {100, 100});
    Node* persistent = MakeCanvas("Windows", 0);
    Image* window = AddImage(persistent, "Window", {}, {100, 100});
    // Windows shares order 0 with both scene canvases, so being persistent is what lifts it above
    // SceneOverlay, which is created later.
    world_.DontDestroyOnLoad(persistent);
    Node* laterScene = MakeCanvas("SceneOverlay", 0);  // a scene root made after: still below persistent roots
    Image* overlay = AddImage(laterScene, "Overlay", {}, {100, 100});
    UiSystem::Layout();
    EXPECT_EQ(UiSystem::Raycast(kCentre), (std::vector<Graphic*>{dialog, window, overlay, sceneImage}));

    // Below the canvases at 0 the dialog drops to the back, which leaves the persistent window on
    // top.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    UiSystem::Layout();
    EXPECT_EQ(UiSystem::RaycastTop(kCentre), window);
}

TEST_F(UiRaycastTest, NestedCanvasSortsOnItsOwn) {
    Node* root = MakeCanvas("Scene", 0);
    RectTransform* layer = AddRect(root, "FadeLayer", {0, 0}, {1, 1}, {}, {});
    // With its root's order of 0 the layer would lose to the window at 10; its own 50 puts Fade
    // first.
    layer->node()->AddComponent<Canvas>()->sortingOrder = 50;
    Image* fade = AddImage(layer->node(), "Fade", {}, {100, 100});
    Node* windows = MakeCanvas("Windows", 10);
    Image* window = AddImage(windows, "Window", {}, {100, 100});
    UiSystem::Layout();
    EXPECT_EQ(UiSystem::Raycast(kCentre), (std::vector<Graphic*>{fade, window}));
    EXPECT_FALSE(layer->node()->GetComponent<Canvas>()->isRootCanvas());
}

TEST_F(UiRaycastTest, GroupsTargetsAndActivityDecideWhatIsHit) {
    Node* root = MakeCanvas("Canvas");
    Image* back = AddImage(root, "Back", {}, {800, 800});
    Image* ghost = AddImage(root, "Ghost", {}, {400, 400});
    Image* ghostChild = AddImage(ghost->node(), "GhostChild", {}, {100, 100});
    auto* group = ghost->node()->AddComponent<CanvasGroup>();
    // The switch on Ghost's group takes GhostChild out of the hits as well.
    group->blocksRaycasts = false;
    Image* label = AddImage(root, "Label", {}, {50, 50});
    label->raycastTarget = false;
    Image* hidden = AddImage(root, "Hidden", {}, {50, 50});
    hidden->node()->SetActive(false);
    Image* disabled = AddImage(root, "Disabled", {}, {50, 50});
    disabled->SetEnabled(false);
    UiSystem::Layout();
    // Label, Hidden and Disabled are later siblings of Back and would precede it if they could be
    // hit.
    EXPECT_EQ(UiSystem::Raycast(kCentre), (std::vector<Graphic*>{back}));

    group->blocksRaycasts = true;
    group->alpha = 0;  // invisible still blocks, as a fading window must
    UiSystem::Layout();
    EXPECT_EQ(UiSystem::Raycast(kCentre), (std::vector<Graphic*>{ghostChild, ghost, back}));
}

TEST_F(UiRaycastTest, RectMaskClipsHitsToItsRectangle) {
    Node* root = MakeCanvas("Canvas");
    RectTransform* mask = AddRect(root, "Mask", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    mask->node()->AddComponent<RectMask>();
    Image* wide = AddImage(mask->node(), "Wide", {}, {1000, 100});
    UiSystem::Layout();
    EXPECT_EQ(UiSystem::RaycastTop(kCentre), wide);
    // x = 840 is within Wide, which spans 40..1040, but beyond the mask's right edge at 640.
    EXPECT_EQ(UiSystem::RaycastTop({540 + 300, 960}), nullptr);
}

TEST_F(UiRaycastTest, DestroyedGraphicIsNotHitBeforeTheNextLayout) {
    Node* root = MakeCanvas("Canvas");
    Image* image = AddImage(root, "Image", {}, {100, 100});
    UiSystem::Layout();
    Destroy(image->node());
    // No Layout is called after Destroy, so the pending destruction alone must rule the image out.
    EXPECT_EQ(UiSystem::RaycastTop(kCentre), nullptr);
    Idle();  // destruction happens at the end of the frame; the old layout must not point at it
    EXPECT_EQ(UiSystem::RaycastTop(kCentre), nullptr);
}

}  // namespace
}  // namespace qv::test
