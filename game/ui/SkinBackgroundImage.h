// Gives the background image on its node a private copy of its material and sets both colours of
// that copy to the current skin's background colour, once, when it starts.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/ui/Material.h"

namespace qv {

class BackgroundImage;

class SkinBackgroundImage : public Component {
    QV_COMPONENT(SkinBackgroundImage)

public:
    std::shared_ptr<Material> material;  // the private copy

    void SetColors();

protected:
    void Start() override;

private:
    Handle<BackgroundImage> image_;
};

}  // namespace qv
