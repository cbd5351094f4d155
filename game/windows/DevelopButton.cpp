// The developer button.
#include "game/windows/DevelopButton.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Wires the node's button, if there is one, to open the developer window, then switches the node
// off when the component starts.
void DevelopButton::Awake() {
    if (auto* button = node()->GetComponent<Button>()) click_ = button->onClick.Connect([this] { OnClick(); });
}

void DevelopButton::Start() { node()->SetActive(false); }

void DevelopButton::OnClick() { WindowsManager::ShowWindow(kWindow, false); }

}  // namespace qv
