// The settings button.
#include "game/sound/SoundManager.h"
#include "game/windows/SettingsButton.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Hooks the node's button on waking, so that a click plays the tap and asks for the settings
// window, and drops the connection on destruction.
void SettingsButton::Awake() {
    if (auto* button = node()->GetComponent<Button>()) click_ = button->onClick.Connect([this] { OnButtonClick(); });
}

void SettingsButton::OnButtonClick() {
    SoundManager::PlaySoundFX("tap");
    WindowsManager::ShowWindow(kWindow, false);
}

void SettingsButton::OnDestroy() { click_.Disconnect(); }

}  // namespace qv
