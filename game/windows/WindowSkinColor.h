// Colours the image or text on its node with one colour role of the current skin, once, when it
// starts, keeping the element's own opacity. Window resources put it on their panels, texts and
// buttons.
#pragma once

#include "engine/core/Component.h"
#include "game/catalogue/SkinColor.h"

namespace qv {

class WindowSkinColor : public Component {
    QV_COMPONENT(WindowSkinColor)

public:
    SkinColor color = SkinColor::WindowsBackground;

    void SetColors();
    void Dump(DumpFields& out) const override;

protected:
    void Start() override { SetColors(); }
};

}  // namespace qv
