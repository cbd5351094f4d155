// A world rectangle of `size` units centred on its node, filled by the background material
// ("_Color" at the top running to "_Color2" at the bottom).
#pragma once

#include <memory>

#include "engine/math/Vec2.h"
#include "engine/render/WorldDrawable.h"
#include "game/ui/Material.h"

namespace qv {

class BackgroundSprite : public WorldDrawable {
    QV_COMPONENT(BackgroundSprite)

public:
    Vec2 size{1, 1};
    std::shared_ptr<Material> material;

    void Draw(Renderer& renderer, const Camera& camera) override;
    void Dump(DumpFields& out) const override;
};

}  // namespace qv
