// Building blocks of the stand-ins' screens: anchored rectangles, rounded fills, labels and
// buttons on the engine's user-interface toolkit, and the colours they share.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/math/Color.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qv::platform::ui {

namespace palette {
inline constexpr Color kScrim = Color(0.03f, 0.05f, 0.09f, 0.62f);
inline constexpr Color kNight = Color::FromHex(0x111a2e);
inline constexpr Color kNightLight = Color::FromHex(0x1f2b47);
inline constexpr Color kCard = Color::FromHex(0xffffff);
inline constexpr Color kInk = Color::FromHex(0x1c2333);
inline constexpr Color kInkSoft = Color::FromHex(0x6b7385);
inline constexpr Color kLine = Color::FromHex(0xe3e7ef);
inline constexpr Color kAccent = Color::FromHex(0x2f7cf6);
inline constexpr Color kGold = Color::FromHex(0xf5b833);
inline constexpr Color kCoral = Color::FromHex(0xf0645a);
inline constexpr Color kMint = Color::FromHex(0x2fbf8f);
inline constexpr Color kViolet = Color::FromHex(0x8a63e8);
inline constexpr Color kSky = Color::FromHex(0x45b6f0);
}  // namespace palette

// A rectangle placed by anchors (normalized, (0, 0) bottom left) and offsets of its corners from them.
inline RectTransform* Place(Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                            Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0}) {
    Node* n = parent->AddChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->pivot = {0.5f, 0.5f};
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

// A rectangle of `size` whose centre sits `position` away from the anchor point.
inline RectTransform* PlaceAt(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    Node* n = parent->AddChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// A white rounded rectangle drawn at the proportions of `size` (so that its corners stay round
// when stretched over a rectangle of that size), tinted by the image colour.
inline std::shared_ptr<const Sprite> RoundedSprite(Vec2 size, float radius) {
    const float w = size.x > 1 ? size.x : 1, h = size.y > 1 ? size.y : 1;
    const float r = radius * 2 > h ? h / 2 : (radius * 2 > w ? w / 2 : radius);
    // A transparent margin of one unit keeps the rasteriser from cutting the shape's outer edge.
    std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0:.0f}" height="{1:.0f}" viewBox="-1 -1 {0:.1f} {1:.1f}">)"
        R"(<rect width="{2:.1f}" height="{3:.1f}" rx="{4:.1f}" fill="#ffffff"/></svg>)",
        w + 2, h + 2, w, h, r);
    return Sprites::FromBytes(std::string_view(svg), fmt::format("Rounded{:.0f}x{:.0f}r{:.0f}", w, h, r));
}

inline std::shared_ptr<const Sprite> DiscSprite() {
    static constexpr std::string_view kDisc =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="66" height="66" viewBox="-1 -1 66 66"><circle cx="32" cy="32" r="32" fill="#ffffff"/></svg>)";
    return Sprites::FromBytes(kDisc, "Disc");
}

// A plain fill over the whole parent.
inline Image* Backdrop(Node* parent, const std::string& name, Color color) {
    RectTransform* rt = Place(parent, name, {0, 0}, {1, 1});
    auto* image = rt->node()->AddComponent<Image>();
    image->color = color;
    return image;
}

// A rounded fill of a fixed size.
inline Image* Panel(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                    float radius, Color color) {
    RectTransform* rt = PlaceAt(parent, name, anchor, position, size);
    auto* image = rt->node()->AddComponent<Image>();
    image->sprite = RoundedSprite(size, radius);
    image->color = color;
    return image;
}

inline Text* Label(Node* parent, const std::string& name, const std::string& text, float fontSize,
                   Color color, TextAnchor alignment = TextAnchor::MiddleCenter,
                   FontStyle style = FontStyle::Normal) {
    Node* n = parent->AddChild(name);
    RectTransform::Of(n)->Stretch();
    auto* label = n->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = style;
    label->raycastTarget = false;
    return label;
}

// A label in a rectangle of `size` centred `position` away from `anchor`.
inline Text* LabelAt(Node* parent, const std::string& name, const std::string& text, Vec2 anchor,
                     Vec2 position, Vec2 size, float fontSize, Color color,
                     TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Normal) {
    RectTransform* rt = PlaceAt(parent, name, anchor, position, size);
    auto* label = rt->node()->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = style;
    label->raycastTarget = false;
    return label;
}

// A rounded button with a centred bold caption (its child "Label").
inline Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                          Vec2 position, Vec2 size, Color fill, Color ink, float fontSize = 52) {
    Image* background = Panel(parent, name, anchor, position, size, size.y / 2, fill);
    Label(background->node(), "Label", caption, fontSize, ink, TextAnchor::MiddleCenter, FontStyle::Bold);
    return background->node()->AddComponent<Button>();
}

// Calls `fn` on every click for as long as `alive` has not expired (the click event lives with
// the button, so the link needs no keeping).
inline void OnClick(Button* button, std::weak_ptr<void> alive, std::function<void()> fn) {
    (void)button->onClick.Connect([alive = std::move(alive), fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

// The caption of a button made by MakeButton.
inline Text* CaptionOf(Button* button) {
    Node* label = button ? button->node()->Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

}  // namespace qv::platform::ui
