// The back button and the back key.
#include "game/sound/SoundManager.h"
#include "game/windows/BackButton.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Gives a click and the back key the same result: a tap sound, then loading the scene named in
// `scene`. The click needs a Button on the same node when this wakes; the key is polled in every
// Update while backByEsc is set, so it works without one.
void BackButton::Awake() {
    if (auto* button = node()->GetComponent<Button>()) click_ = button->onClick.Connect([this] { OnButtonClick(); });
}

void BackButton::Update() {
    if (backByEsc && WindowsManager::isBackKeyFree()) OnButtonClick();
}

void BackButton::OnButtonClick() {
    SoundManager::PlaySoundFX("tap");
    WindowsHooks::LoadScene(scene);
}

void BackButton::OnDestroy() { click_.Disconnect(); }

void BackButton::Dump(DumpFields& out) const {
    out.Add("scene", scene);
    out.Add("backByEsc", backByEsc);
}

}  // namespace qv
