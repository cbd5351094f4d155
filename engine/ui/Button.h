// A clickable element: a press that began on it and is released over it clicks. Presses on its
// children that have no Button of their own (its label, its icon) press it too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qv {

class Graphic;

class Button : public Component {
    QV_COMPONENT(Button)

public:
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;
    // A button that is not interactable swallows presses without raising anything.
    bool interactable = true;

    // Interactable, enabled, active, and no CanvasGroup above it forbids interaction.
    bool IsInteractable() const;
    bool pressed() const { return pressCount_ > 0; }

    // Raises onClick as a completed tap would (for keyboard shortcuts and automation).
    void Click();

    void Dump(DumpFields& out) const override;

private:
    friend class UiPointerDispatch;
    int pressCount_ = 0;  // pointers holding it down
};

}  // namespace qv
