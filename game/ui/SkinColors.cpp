// The four skin-coloured elements.
#include <fmt/format.h>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SkinInfo.h"
#include "game/profile/Profile.h"
#include "game/ui/BackgroundImage.h"
#include "game/ui/BackgroundSprite.h"
#include "game/ui/SkinBackgroundImage.h"
#include "game/ui/SkinBackgroundSprite.h"
#include "game/ui/SkinImage.h"
#include "game/ui/SkinText.h"

namespace qv {
namespace {

// The current skin's colour for a role; white without a skin or for an unknown role.
Color SkinColorOf(SkinColor role) {
    const SkinInfo* skin = Profile::currentSkin();
    return skin ? skin->GetColor(role) : Color::White();
}

Color BackgroundColor() {
    const SkinInfo* skin = Profile::currentSkin();
    return skin ? skin->backgroundColor : Color::White();
}

// Copies the material by value, so colours set on the copy do not reach elements that still share
// the original. An element without a material gets a new "Background" one with no colours set.
std::shared_ptr<Material> PrivateCopy(const std::shared_ptr<Material>& shared) {
    return std::make_shared<Material>(shared ? *shared : Material{"Background", {}});
}

}  // namespace

void SkinImage::Start() {
    // The handle must be filled before SetColors runs, since SetColors returns without colouring
    // anything when it is empty.
    image_ = node()->GetComponent<Image>();
    SetColors();
}

void SkinImage::SetColors() {
    Image* image = image_.Get();
    if (!image) return;
    // Only red, green and blue come from the skin: an image at alpha 0.4 stays at 0.4 whatever
    // alpha the skin's colour has.
    image->color = SkinColorOf(color).WithAlpha(image->color.a);
}

void SkinImage::Dump(DumpFields& out) const { out.Add("color", static_cast<int>(color)); }

void SkinText::Start() {
    text_ = node()->GetComponent<Text>();
    SetColors();
}

// Reads the current skin afresh on each call, so calling it again after a change of skin recolours
// the text; nothing here does so by itself.
void SkinText::SetColors() {
    Text* text = text_.Get();
    if (!text) return;
    text->color = SkinColorOf(color).WithAlpha(text->color.a);
}

void SkinText::Dump(DumpFields& out) const { out.Add("color", static_cast<int>(color)); }

void SkinBackgroundImage::Start() {
    image_ = node()->GetComponent<BackgroundImage>();
    if (BackgroundImage* image = image_.Get()) {
        // The copy is installed before SetColors runs. The image and this component then point to
        // the same object, so a colour set through `material` also reaches the image, without
        // touching the shared material.
        material = PrivateCopy(image->material);
        image->material = material;
    }
    SetColors();
}

void SkinBackgroundImage::SetColors() {
    // Start fills `material` only when it finds a background image on the node; until then a call
    // changes nothing.
    if (!material) return;
    // Overwrites the two colours taken over from the shared material; its shader and other
    // properties stay as copied.
    material->SetColor("_Color", BackgroundColor());
    material->SetColor("_Color2", BackgroundColor());
}

void SkinBackgroundSprite::Start() {
    sprite_ = node()->GetComponent<BackgroundSprite>();
    if (BackgroundSprite* sprite = sprite_.Get()) {
        // As for the background image, the sprite must hold the private copy before any colour is
        // set, or the change would show on everything that shares the old material.
        material = PrivateCopy(sprite->material);
        sprite->material = material;
    }
    SetColors();
}

void SkinBackgroundSprite::SetColors() {
    if (!material) return;
    material->SetColor("_Color", BackgroundColor());
    material->SetColor("_Color2", BackgroundColor());
}

}  // namespace qv
