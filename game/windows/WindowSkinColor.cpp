// Skin colours on window elements.
#include "game/windows/WindowSkinColor.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"
#include "game/catalogue/SkinInfo.h"
#include "game/profile/Profile.h"

namespace qv {

void WindowSkinColor::SetColors() {
    const SkinInfo* skin = Profile::currentSkin();
    auto* graphic = node()->GetComponent<Graphic>();
    if (!skin || !graphic) return;  // no skin yet: the resource's colour stays
    graphic->color = skin->GetColor(color).WithAlpha(graphic->color.a);
}

void WindowSkinColor::Dump(DumpFields& out) const { out.Add("color", static_cast<int>(color)); }

}  // namespace qv
