// Building the place of a downloaded picture.
#include "game/crosspromo/PicturePlace.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/LoadingIndicator.h"
#include "game/windows/WindowParts.h"

namespace qv {

// Builds two sibling nodes centred on one position, the image first and the indicator after it,
// and returns both components for DownloadPicture to fill. The image starts clear and turns white
// only when its sprite is set. Neither the picture nor the caption is a raycast target, so a
// pointer hit test passes them by and reaches what lies behind.
PicturePlace PicturePlace::Add(Node* parent, const std::string& name, Vec2 position, Vec2 size, float indicatorWidth,
                               SkinColor role) {
    using WindowParts::AddRect;
    RectTransform* rect = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* image = rect->node()->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    image->color = Color::Clear();
    RectTransform* indicatorRect =
        AddRect(parent, name + "LoadingIndicator", {0.5f, 0.5f}, {0.5f, 0.5f}, position, {indicatorWidth, 100});
    auto* indicator = indicatorRect->node()->AddComponent<LoadingIndicator>();
    Text* label = WindowParts::AddText(indicatorRect->node(), "Label", {0, 0}, {indicatorWidth, 90}, 40, {}, role);
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    indicator->label = label;
    return {image, indicator};
}

}  // namespace qv
