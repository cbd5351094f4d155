// A world with the interface and tween hooks, the windows manager on its persistent root, test
// window prefabs of every presentation, and recorders for callbacks, sounds, scenes and errors.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/sound/SoundManager.h"
#include "game/windows/CenterWindow.h"
#include "game/windows/MaskedWindow.h"
#include "game/windows/Window.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowWithTop.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"
#include "tests/support/ScopedGame.h"

namespace qv::test {

// Test windows: a bare one, a wide one whose designed panel is 501 units tall, one with a header,
// a centred one, a masked one, and a resource without a Window.
inline void RegisterTestWindows() {
    Prefabs::Register("Windows/TestPlain", [](Node& root) {
        // Stretches the root over its parent; this window has no frame or panel parts of its own.
        RectTransform::Of(&root)->Stretch();
        root.AddComponent<Window>();
    });
    Prefabs::Register("Windows/TestWide", [](Node& root) {
        auto* w = root.AddComponent<WideWindow>();
        WindowParts::BuildWideFrame(root, *w, 501);
    });
    Prefabs::Register("Windows/TestTop", [](Node& root) {
        auto* w = root.AddComponent<WindowWithTop>();
        WindowParts::BuildTopFrame(root, *w, 600, nullptr);
    });
    Prefabs::Register("Windows/TestCenter", [](Node& root) {
        auto* w = root.AddComponent<CenterWindow>();
        WindowParts::BuildCenterFrame(root, *w, {600, 300});
    });
    Prefabs::Register("Windows/TestMasked", [](Node& root) {
        RectTransform::Of(&root)->Stretch();
        auto* w = root.AddComponent<MaskedWindow>();
        // The backdrop is given the root, not the mask node, so the small mask rectangle does not
        // cut it down.
        w->background = WindowParts::AddBackdrop(root, *w);
        // The mask starts as a 40 by 40 square in the centre, while the panel beneath it is 800 by
        // 800, so nearly all of the panel is clipped until the mask grows.
        RectTransform* mask = WindowParts::AddRect(&root, "Mask", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
        mask->node()->AddComponent<RectMask>();
        WindowParts::AddRect(mask->node(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800})
            ->node()
            ->AddComponent<Image>();
        w->mask = mask->node();
    });
    // The prefab itself exists, so a test can tell a resource lacking a Window from an unknown
    // name.
    Prefabs::Register("Windows/TestNoWindow", [](Node& root) { RectTransform::Of(&root); });
}

class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        UiSystem::Reset();
        UiSystem::SetScreenSize(Vec2{1080, 1920});
        TweenManager::Instance().Clear();
        world_.AddHook(FrameHook::Early, [] { UiSystem::ProcessInput(); });
        TweenManager::InstallHook(world_);
        world_.AddHook(FrameHook::Layout, [] { UiSystem::Layout(); });
        // Sounds share events_ with the callbacks added by Record, so a test can check their order
        // relative to each other.
        SoundManager::SetEffectsSink([this](const std::string& name) { events_.emplace_back("sound " + name); });
        WindowsHooks::loadScene() = [this](const std::string& name) { scenes_.push_back(name); };
        WindowsHooks::playNextLevel() = [this](bool exit) { nextLevels_.push_back(exit); };
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
            // Warnings and lower levels are dropped here, so errors_ stays empty unless something
            // logs at Error or above.
            if (level >= LogLevel::Error) errors_.emplace_back(message);
        });
        RegisterTestWindows();
        // Created after the hooks, sinks and prefabs are in place, so an error logged during
        // creation is already captured. The frame that follows runs before the test body starts.
        manager_ = WindowsManager::CreatePersistent();
        Frame();
    }
    void TearDown() override {
        // The world is cleared while the sinks are still installed and the recording vectors are
        // alive. Those vectors are declared after world_ and so are destroyed before it; leaving
        // this to the destructor would let late callbacks write into dead members.
        world_.Clear();
        TweenManager::Instance().Clear();
        SoundManager::SetEffectsSink(nullptr);
        Log::SetSink(std::move(previousSink_));
        UiSystem::Reset();
        UiSystem::SetScreenSize(std::nullopt);
        Input::Reset();
    }

    void Frame() {
        // Unlike the Frame() of UiFixture, this one opens the input frame itself, so callers must
        // not feed input just before calling it.
        Input::BeginFrame();
        world_.Frame(1.0f / 60);
    }
    void Frames(int n) {
        // At 60 frames per second, the 40 frames of Settle() cover about 0.67 seconds.
        for (int i = 0; i < n; ++i) Frame();
    }
    // Plenty of frames for any window animation to end.
    void Settle() { Frames(40); }
    void PressBack() {
        Input::BeginFrame();
        Input::PressKey(Key::Escape);
        // Steps the world directly, because Frame() would open a second input frame between the
        // key press and the hooks that should see it.
        world_.Frame(1.0f / 60);
    }
    void Tap(Vec2 screen) {
        Input::BeginFrame();
        Input::PressPointer(0, screen);
        world_.Frame(1.0f / 60);
        Input::BeginFrame();
        Input::ReleasePointer(0, screen);
        world_.Frame(1.0f / 60);
    }
    // Records the lifecycle callbacks of `w` into `events`, prefixed with `tag`.
    void Record(Window* w, const std::string& tag = "") {
        // The tag is captured by value because the parameter is a reference, often to a temporary
        // that is gone once Record returns. With the tag "a:", this event is recorded as
        // "a:ShowStart".
        w->OnShowStart.Add([this, tag](Window*) { events_.push_back(tag + "ShowStart"); });
        w->OnShowComplete.Add([this, tag](Window*) { events_.push_back(tag + "ShowComplete"); });
        w->OnCancel.Add([this, tag](Window*) { events_.push_back(tag + "Cancel"); });
        w->OnHideStart.Add([this, tag](Window*) { events_.push_back(tag + "HideStart"); });
        w->OnHideComplete.Add([this, tag](Window*) { events_.push_back(tag + "HideComplete"); });
    }
    // Every listed window is alive and shown, and listed once.
    ::testing::AssertionResult ListIsSound() {
        const auto& list = WindowsManager::GetOpenedWindows();
        for (size_t i = 0; i < list.size(); ++i) {
            Handle<Window> h(list[i]);
            // The handle is tested first, so IsDestroying() is called only on a window that still
            // resolves. The shown() check below relies on this early return.
            if (!h || list[i]->IsDestroying()) return ::testing::AssertionFailure() << "entry " << i << " is destroyed";
            if (!list[i]->shown()) return ::testing::AssertionFailure() << "entry " << i << " is not shown";
            // Comparing with later entries is enough to find a repeat. For the list A, B, A the
            // failure names entry 0, the first of the pair. An empty list passes.
            for (size_t j = i + 1; j < list.size(); ++j)
                if (list[i] == list[j]) return ::testing::AssertionFailure() << "entry " << i << " is listed twice";
        }
        return ::testing::AssertionSuccess();
    }

    ScopedGame game_;  // first: the managers' state outlives the world and its components
    // Members are destroyed in reverse order of declaration, so world_ goes before game_; swapping
    // the two would reverse that.
    World world_;
    WindowsManager* manager_ = nullptr;
    std::vector<std::string> events_;
    std::vector<std::string> scenes_;
    std::vector<bool> nextLevels_;
    std::vector<std::string> errors_;

private:
    Log::Sink previousSink_;
};

}  // namespace qv::test
