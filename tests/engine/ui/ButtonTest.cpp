// Presses, releases and clicks through the frame's input, including labels, nested buttons,
// non-interactable buttons and the touches the interface takes from the world.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

// Drives buttons through simulated pointer input and checks which of down, up and click each
// gesture raises. Every test builds a canvas, wires a button's three signals to a Counts through
// MakeButton, then sends presses and releases and compares the tallies. Layout has to run before a
// hit test can find anything, so several tests idle for a frame first. The last test also asks,
// from a component's Update, whether the interface has claimed a touch.
struct Counts {
    int down = 0, up = 0, clicks = 0;
};

class ButtonTest : public UiFixture {
protected:
    // The handlers capture counts by reference, so the caller's Counts must outlive every event
    // the button can still raise.
    Button* MakeButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Counts& counts) {
        Image* image = AddImage(parent, name, pos, size);
        auto* button = image->node()->AddComponent<Button>();
        connections_.emplace_back(button->onPointerDown.Connect([&counts] { ++counts.down; }));
        connections_.emplace_back(button->onPointerUp.Connect([&counts] { ++counts.up; }));
        connections_.emplace_back(button->onClick.Connect([&counts] { ++counts.clicks; }));
        return button;
    }
    std::vector<ScopedConnection> connections_;
};

// Screen point where a rect placed at offset {} on the canvas is centred. A 300x120 button there
// spans x 390 to 690 and y 900 to 1020.
constexpr Vec2 kCentre{540, 960};

TEST_F(ButtonTest, ClickOnReleaseInsideOnly) {
    Node* root = MakeCanvas("Canvas");
    Counts c;
    Button* button = MakeButton(root, "OkButton", {}, {300, 120}, c);

    Press(kCentre);
    EXPECT_EQ(c.down, 1);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(c.clicks, 0);
    MoveTo(kCentre + Vec2{100, 20});  // still inside
    Release(kCentre + Vec2{100, 20});
    EXPECT_EQ(c.up, 1);
    EXPECT_EQ(c.clicks, 1);
    EXPECT_FALSE(button->pressed());

    Press(kCentre);
    // y 1300 is well below the button's lower edge at 1020, so the release still raises up but no
    // click.
    MoveTo({540, 1300});
    Release({540, 1300});  // dragged off before letting go
    EXPECT_EQ(c.down, 2);
    EXPECT_EQ(c.up, 2);
    EXPECT_EQ(c.clicks, 1);

    Press({540, 1300});  // pressed elsewhere, released over the button
    Release(kCentre);
    EXPECT_EQ(c.down, 2);
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(ButtonTest, CanceledTouchDoesNotClick) {
    Node* root = MakeCanvas("Canvas");
    Counts c;
    MakeButton(root, "Button", {}, {300, 120}, c);
    Press(kCentre);
    Input::BeginFrame();
    // The pointer is released over the button, so only the canceled flag can be what withholds the
    // click.
    Input::ReleasePointer(0, kCentre, /*canceled=*/true);
    Frame();
    EXPECT_EQ(c.up, 1);
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(ButtonTest, PressOnLabelOrIconChildPressesTheButton) {
    Node* root = MakeCanvas("Canvas");
    Counts c;
    Button* button = MakeButton(root, "PlayButton", {}, {400, 200}, c);
    // Anchors {0,0} to {1,1} with no offsets stretch the label over the whole button, so a press
    // at the centre hits the label first.
    RectTransform* labelRect = AddRect(button->node(), "Label", {0, 0}, {1, 1}, {}, {});
    auto* label = labelRect->node()->AddComponent<Text>();
    label->SetText("Play");
    Image* icon = AddImage(button->node(), "Icon", {150, 0}, {60, 60});

    EXPECT_EQ(UiSystem::ButtonAt(kCentre + Vec2{150, 0}), nullptr);  // nothing laid out yet
    Idle();
    EXPECT_EQ(UiSystem::RaycastTop(kCentre), label);
    // The icon covers x 660 to 720, inside the button's 340 to 740. The hit on the child resolves
    // to the button that holds it.
    EXPECT_EQ(UiSystem::ButtonAt(kCentre + Vec2{150, 0}), button);
    Tap(kCentre);
    Tap(kCentre + Vec2{150, 0});  // on the icon
    EXPECT_EQ(c.clicks, 2);
    (void)icon;
}

TEST_F(ButtonTest, InnerButtonTakesThePressFromItsParentButton) {
    Node* root = MakeCanvas("Canvas");
    Counts outer, inner;
    Button* card = MakeButton(root, "Card", {}, {600, 600}, outer);
    MakeButton(card->node(), "CloseButton", {200, 200}, {100, 100}, inner);
    Idle();
    // Layout offsets grow upwards while screen y grows downwards, so the child at {200, 200} is
    // tapped at y 960 - 200 = 760.
    Tap(kCentre + Vec2{200, -200});
    EXPECT_EQ(inner.clicks, 1);
    EXPECT_EQ(outer.clicks, 0);
    Tap(kCentre);
    EXPECT_EQ(outer.clicks, 1);
}

TEST_F(ButtonTest, NonInteractableButtonSwallowsTheTap) {
    Node* root = MakeCanvas("Canvas");
    Counts under, over;
    MakeButton(root, "Under", {}, {600, 600}, under);
    Button* locked = MakeButton(root, "Locked", {}, {300, 300}, over);
    locked->interactable = false;
    Idle();
    Tap(kCentre);
    // Counts never go down, so a zero sum proves that none of the three events fired.
    EXPECT_EQ(over.down + over.up + over.clicks, 0);
    EXPECT_EQ(under.down + under.clicks, 0);  // not passed to what lies beneath
    locked->Click();
    EXPECT_EQ(over.clicks, 0);

    locked->interactable = true;
    auto* group = root->AddComponent<CanvasGroup>();
    // The button's own flag is true again here, so the group alone must be blocking the tap.
    group->interactable = false;  // a group above forbids it as well
    Tap(kCentre);
    EXPECT_EQ(over.clicks, 0);
    group->interactable = true;
    Tap(kCentre);
    EXPECT_EQ(over.clicks, 1);
}

TEST_F(ButtonTest, InteractableTurnedOffDuringThePressPreventsTheClick) {
    Node* root = MakeCanvas("Canvas");
    Counts c;
    Button* button = MakeButton(root, "Button", {}, {300, 300}, c);
    Idle();
    Press(kCentre);
    // The press was already accepted. Up still arrives to pair with it, but the click depends on
    // the flag at release.
    button->interactable = false;
    Release(kCentre);
    EXPECT_EQ(c.clicks, 0);
    EXPECT_EQ(c.up, 1);
}

TEST_F(ButtonTest, TouchesOnTheInterfaceAreTakenFromTheWorld) {
    Node* root = MakeCanvas("Canvas");
    Counts c;
    MakeButton(root, "Button", {}, {300, 300}, c);
    Image* backdrop = AddImage(root, "Backdrop", {0, 700}, {1080, 200});  // not a button: still blocks
    Idle();

    // Whether the world may take the touch, asked in Update as world input does.
    std::vector<bool> tookInUpdate;
    // Records one answer per touch in the frame it begins, so fingers that stay down add no
    // further entries. The claim must therefore be settled before Update runs.
    struct Probe : Component {
        std::vector<bool>* out;
        void Update() override {
            for (const Touch& t : Input::touches())
                if (t.phase == TouchPhase::Began) out->push_back(UiSystem::TookTouch(t.fingerId));
        }
    };
    world_.CreateRoot("Probe")->AddComponent<Probe>()->out = &tookInUpdate;

    Press(kCentre, 0);
    // The backdrop's offset of 700 upwards puts its centre at y 260, covering 160 to 360.
    Press({540, 960 - 700}, 1);
    // Below both the button, which ends at y 1110, and the backdrop, so this touch is left to the
    // world.
    Press({100, 1800}, 2);
    EXPECT_EQ(tookInUpdate, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(UiSystem::TookTouch(0));
    Release(kCentre, 0);
    EXPECT_TRUE(UiSystem::TookTouch(0));  // still answered in the frame the touch ends
    Idle();
    EXPECT_FALSE(UiSystem::TookTouch(0));
    EXPECT_EQ(c.clicks, 1);
    (void)backdrop;
}

}  // namespace
}  // namespace qv::test
