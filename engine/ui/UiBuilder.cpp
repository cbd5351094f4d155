// Screen building blocks and the shape pictures, rasterised from small SVG documents.
#include "engine/ui/UiBuilder.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/Node.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qv::UiBuilder {

// Adds a new child to `parent`, which must not be null, and sets its rectangle from the arguments
// unchanged.
RectTransform* AddRect(Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                       Vec2 size, Vec2 pivot) {
    auto* rect = RectTransform::Of(parent->AddChild(name));
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    rect->pivot = pivot;
    return rect;
}

// Anchored at the parent's centre, with the pivot left at AddRect's default. No picture is set
// here, only the colour.
Image* AddImage(Node* parent, const std::string& name, Vec2 position, Vec2 size, Color color) {
    RectTransform* rect = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* image = rect->node()->AddComponent<Image>();
    image->color = color;
    return image;
}

// Puts the component on the given node itself, unlike AddImage, which makes a child. The string is
// left empty for the caller to set.
Text* AddText(Node* node, float fontSize, TextAnchor alignment, FontStyle style) {
    auto* text = node->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->fontStyle = style;
    text->raycastTarget = false;
    return text;
}

// Makes a new picture on each call; only RoundedRectPicture shares its results.
std::shared_ptr<const Sprite> DiscPicture(float diameter, float margin, std::string name) {
    // The margin is left clear on both sides: diameter 100 and margin 2 give a side of 104, centre
    // 52 and radius 50.
    const float side = diameter + 2 * margin;
    const std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}">)"
        R"(<circle cx="{1}" cy="{1}" r="{2}" fill="#ffffff"/></svg>)",
        side, side / 2, diameter / 2);
    return Sprites::FromBytes(std::string_view(svg), std::move(name));
}

std::shared_ptr<const Sprite> RoundedRectPicture(Vec2 size, float radius, float margin) {
    // Shared while anything shows it: a list of a thousand buttons holds one picture (and one
    // raster per drawn size) per shape, not one per button.
    static std::unordered_map<std::string, std::weak_ptr<const Sprite>> shared;
    // The key must hold every value the drawing depends on, or two different shapes would share
    // one picture.
    std::string name = fmt::format("rounded {}x{}r{}m{}", size.x, size.y, radius, margin);
    // A shape not seen before gets an empty slot here, and its lock fails just as for a picture
    // already released, so both cases go on to make one.
    std::weak_ptr<const Sprite>& slot = shared[name];
    if (std::shared_ptr<const Sprite> existing = slot.lock()) return existing;
    const std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)"
        R"(<rect x="{2}" y="{2}" width="{3}" height="{4}" rx="{5}" ry="{5}" fill="#ffffff"/></svg>)",
        size.x + 2 * margin, size.y + 2 * margin, margin, size.x, size.y, radius);
    // The name can be moved away now because the map holds its own copy as the key.
    std::shared_ptr<const Sprite> made = Sprites::FromBytes(std::string_view(svg), std::move(name));
    // The slot does not keep the picture alive; the caller must hold the returned pointer. The
    // entry itself stays in the map and is filled again on the next request after a release.
    slot = made;
    return made;
}

}  // namespace qv::UiBuilder
