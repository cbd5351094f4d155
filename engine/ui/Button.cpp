// Buttons: interactability and the click raised by a completed tap.
#include "engine/ui/Button.h"

#include "engine/core/DumpFields.h"
#include "engine/ui/CanvasGroup.h"

namespace qv {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !IsDestroying() && CanvasGroup::GroupsAllowInteraction(node());
}

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

void Button::Dump(DumpFields& out) const {
    out.Add("interactable", interactable);
    out.Add("pressed", pressed());
}

}  // namespace qv
