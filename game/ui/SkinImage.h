// Colours the image on its node with one colour role of the current skin, once, when it starts;
// the image keeps its own opacity.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/catalogue/SkinColor.h"

namespace qv {

class Image;

class SkinImage : public Component {
    QV_COMPONENT(SkinImage)

public:
    SkinColor color = SkinColor::Images;

    void SetColors();
    void Dump(DumpFields& out) const override;

protected:
    void Start() override;

private:
    Handle<Image> image_;
};

}  // namespace qv
