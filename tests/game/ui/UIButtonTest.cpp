// The game's buttons: the press highlight, the blinker's cycle, the back button and the back key,
// the settings button.
#include <gtest/gtest.h>

#include "game/ui/ButtonBlinker.h"
#include "game/ui/UIButton.h"
#include "game/windows/BackButton.h"
#include "game/windows/SettingsButton.h"
#include "game/windows/SettingsWindowPrefabs.h"
#include "tests/support/WindowsTestSupport.h"

namespace qv::test {
namespace {

// Drives buttons through simulated pointer and key input in a small world and watches the results
// at 60 frames a second. MakeButton builds the canvas and button, Press and Release each pass one
// frame, and the fixture's lists of sounds, scenes and errors show what a click caused. Timing
// checks count frames, so a change to an animation's length can show up here.
class ButtonsTest : public WindowsFixture {
protected:
    // A canvas at the reference size with a 400x200 button in the middle and, optionally, a 200x100
    // highlight.
    UIButton* MakeButton(bool withBack) {
        Node* canvas = world_.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform::Of(canvas);
        RectTransform* rect = WindowParts::AddRect(canvas, "PlayButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        rect->node()->AddComponent<Image>();
        auto* button = rect->node()->AddComponent<UIButton>();
        if (withBack) {
            RectTransform* back = WindowParts::AddRect(rect->node(), "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
            button->back = back->node()->AddComponent<CanvasGroup>();
        }
        return button;
    }
    // Half of 1080 x 1920, where the button is centred; it must move if the reference size does.
    static constexpr Vec2 kCentre{540, 960};
    void Press() {
        // The pointer changes after the input frame begins and before the world steps, so that
        // step sees it.
        Input::BeginFrame();
        Input::PressPointer(0, kCentre);
        world_.Frame(1.0f / 60);
    }
    void Release() {
        Input::BeginFrame();
        Input::ReleasePointer(0, kCentre);
        world_.Frame(1.0f / 60);
    }
};

TEST_F(ButtonsTest, HighlightPopsInWhilePressedAndGrowsBy80UnitsOnRelease) {
    UIButton* button = MakeButton(true);
    int clicks = 0;
    ScopedConnection c = button->onClick.Connect([&] { ++clicks; });
    Frames(2);
    EXPECT_EQ(button->back->alpha, 0);
    // The 200x100 highlight grows by 80 in width and in height: 280 / 200 = 1.4 and 180 / 100 =
    // 1.8.
    EXPECT_FLOAT_EQ(button->scale.x, 1.4f);
    EXPECT_FLOAT_EQ(button->scale.y, 1.8f);

    Press();
    EXPECT_TRUE(button->isPressed());
    // 0.2 s is enough for the pop-in to finish.
    Frames(12);
    EXPECT_EQ(button->back->alpha, 1);
    EXPECT_EQ(button->back->node()->localScale().x, 1);
    Release();
    EXPECT_EQ(clicks, 1) << "the toolkit's click is kept";
    Frames(10);
    EXPECT_GT(button->back->node()->localScale().y, 1.4f);
    // A new press during the release restarts from nothing.
    Press();
    EXPECT_LT(button->back->node()->localScale().x, 0.25f) << "one frame into a new pop-in";
    EXPECT_LT(button->back->alpha, 0.25f);
    Release();
    // The second press lasted one frame, yet its release still ends at the full 1.4 by 1.8 with
    // the highlight faded out.
    Frames(25);
    EXPECT_FLOAT_EQ(button->back->node()->localScale().x, 1.4f);
    EXPECT_FLOAT_EQ(button->back->node()->localScale().y, 1.8f);
    EXPECT_EQ(button->back->alpha, 0);
}

TEST_F(ButtonsTest, ButtonWithoutHighlightIsAPlainButton) {
    UIButton* button = MakeButton(false);
    button->scaleUpWhenReleased = false;
    int clicks = 0;
    ScopedConnection c = button->onClick.Connect([&] { ++clicks; });
    Frame();
    Press();
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ButtonsTest, BlinkerFlashesEveryDelayPlusHalfASecondWhileActive) {
    Node* host = world_.CreateRoot("Blinker");
    Node* flash = host->AddChild("BlinkImage");
    auto* image = flash->AddComponent<Image>();
    auto* blinker = host->AddComponent<ButtonBlinker>();
    blinker->blinkImage = image;
    blinker->isActive = false;
    Frames(240);  // 4 s inactive: nothing shows
    EXPECT_FALSE(flash->activeSelf());

    blinker->isActive = true;
    int frame = 0, firstShown = -1, secondShown = -1;
    bool wasShown = false;
    float largest = 0;
    // Stops at the start of the second flash, or after 10 s; then secondShown stays -1 and the
    // spacing check fails.
    for (; frame < 600 && secondShown < 0; ++frame) {
        Frame();
        const bool shown = flash->activeSelf();
        if (shown) largest = std::max(largest, flash->localScale().x);
        // Takes the frame on which the image turns visible; the conditional picks the variable to
        // fill, first flash and then second.
        if (shown && !wasShown) (firstShown < 0 ? firstShown : secondShown) = frame;
        wasShown = shown;
    }
    // Within 0.1 s the wait of `delay` (3 s) begins; then the flash; the next one 3.5 s later.
    EXPECT_GE(firstShown, 180);
    // 3 s is 180 frames and 0.1 s is 6 more, with 2 to spare.
    EXPECT_LE(firstShown, 188);
    // 3.5 s * 60 = 210 frames.
    EXPECT_NEAR(secondShown - firstShown, 210, 2);
    EXPECT_NEAR(largest, 1.5f, 0.05f) << "each flash grows to the blinker's scale";

    blinker->isActive = false;
    Frames(300);
    EXPECT_FALSE(flash->activeSelf());
}

TEST_F(ButtonsTest, BackButtonLoadsItsSceneOnClickAndOnTheBackKeyWhenNoWindowExists) {
    UIButton* button = MakeButton(false);
    auto* back = button->node()->AddComponent<BackButton>();
    back->scene = "Lobby";
    Frame();
    button->Click();
    EXPECT_EQ(scenes_, (std::vector<std::string>{"Lobby"}));
    EXPECT_EQ(events_, (std::vector<std::string>{"sound tap"}));

    scenes_.clear();
    events_.clear();
    PressBack();
    EXPECT_EQ(scenes_, (std::vector<std::string>{"Lobby"}));
    EXPECT_EQ(events_, (std::vector<std::string>{"sound tap"})) << "one tap for the key";

    // A window open, and then one still closing: the key is the window's.
    scenes_.clear();
    Window* w = WindowsManager::ShowWindow("TestWide", false);
    Settle();
    PressBack();
    EXPECT_FALSE(w->shown());
    // Three frames later the window is still closing, so the key must not reach the button yet.
    Frames(3);
    PressBack();
    EXPECT_TRUE(scenes_.empty());
    Settle();

    // All windows are gone by now, so this flag alone keeps the key from loading the scene.
    back->backByEsc = false;
    PressBack();
    EXPECT_TRUE(scenes_.empty());
}

TEST_F(ButtonsTest, SettingsButtonOpensTheSettingsWindow) {
    // The click opens the window by name, which works once the name is registered.
    RegisterSettingsWindows();
    UIButton* button = MakeButton(false);
    button->node()->AddComponent<SettingsButton>();
    Frame();
    button->Click();
    EXPECT_EQ(events_, (std::vector<std::string>{"sound tap"}));
    EXPECT_NE(WindowsManager::GetOpenedWindow("SettingsWindow"), nullptr);
    WindowsManager::HideAllWindows(true);
    Frame();
}

}  // namespace
}  // namespace qv::test
