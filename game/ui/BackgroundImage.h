// A user-interface rectangle filled by the background material: "_Color" at the top edge running
// to "_Color2" at the bottom, times the element's colour.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "game/ui/Material.h"

namespace qv {

class BackgroundImage : public Graphic {
    QV_COMPONENT(BackgroundImage)

public:
    std::shared_ptr<Material> material;

    void DrawGraphic(Renderer& renderer, const GraphicPlacement& placement) override;
    void Dump(DumpFields& out) const override;
};

}  // namespace qv
