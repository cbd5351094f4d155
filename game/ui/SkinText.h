// Colours the text on its node with one colour role of the current skin, once, when it starts;
// the text keeps its own opacity.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/catalogue/SkinColor.h"

namespace qv {

class Text;

class SkinText : public Component {
    QV_COMPONENT(SkinText)

public:
    SkinColor color = SkinColor::WindowsText;

    void SetColors();
    void Dump(DumpFields& out) const override;

protected:
    void Start() override;

private:
    Handle<Text> text_;
};

}  // namespace qv
