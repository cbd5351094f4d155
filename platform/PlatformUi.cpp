// The stand-ins' screen building blocks on the engine's user-interface toolkit.
#include "platform/PlatformUi.h"

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace qv::platform {

std::string FormatLabel(std::string pattern, const std::string& value) {
    // Only the first "{0}" is replaced: "{0} left" with "5" gives "5 left". A pattern without the
    // mark comes back unchanged.
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

namespace ui {
namespace {

// A text component on `node`, which taps go through.
Text* AddText(Node* node, const std::string& text, float fontSize, Color color, TextAnchor alignment,
              FontStyle style) {
    Text* label = UiBuilder::AddText(node, fontSize, alignment, style);
    label->SetText(text);
    label->color = color;
    return label;
}

}  // namespace

// Adds a child whose edges follow the parent: the anchors are fractions of the parent's rectangle
// and the offsets shift the corners from there. The anchors are set first because the offsets are
// measured from them.
RectTransform* Place(Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                     Vec2 offsetMax) {
    Node* n = parent->AddChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->pivot = {0.5f, 0.5f};
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

RectTransform* PlaceAt(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    // With one point used as both anchors the child does not stretch with its parent; it keeps the
    // given size at a position relative to that point.
    return UiBuilder::AddRect(parent, name, anchor, anchor, position, size);
}

std::shared_ptr<const Sprite> RoundedSprite(Vec2 size, float radius) {
    // Sides below 1 are raised to 1, so that an empty size still gives a drawable picture.
    const float w = size.x > 1 ? size.x : 1, h = size.y > 1 ? size.y : 1;
    // Corners never larger than half the shorter side, so a pill keeps round ends.
    const float r = radius * 2 > h ? h / 2 : (radius * 2 > w ? w / 2 : radius);
    // For a size of 260 by 96 and a radius of 60, the doubled radius 120 exceeds the height, so
    // the corners get 48.
    return UiBuilder::RoundedRectPicture({w, h}, r, 1);
}

std::shared_ptr<const Sprite> DiscSprite() { return UiBuilder::DiscPicture(64, 1, "Disc"); }

Image* Backdrop(Node* parent, const std::string& name, Color color) {
    // Anchors at opposite corners make it cover the whole parent and follow its size.
    RectTransform* rt = Place(parent, name, {0, 0}, {1, 1});
    auto* image = rt->node()->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* Fill(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color color) {
    RectTransform* rt = PlaceAt(parent, name, anchor, position, size);
    auto* image = rt->node()->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* Disc(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color color) {
    Image* image = Fill(parent, name, anchor, position, size, color);
    // Only the shape changes here; position, size and colour are already set by Fill.
    image->sprite = DiscSprite();
    return image;
}

Image* Panel(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, float radius,
             Color color) {
    Image* image = Fill(parent, name, anchor, position, size, color);
    // The picture is made for the size passed in, so resizing the panel later does not rebuild its
    // corners.
    image->sprite = RoundedSprite(size, radius);
    return image;
}

Text* Label(Node* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            TextAnchor alignment, FontStyle style) {
    Node* n = parent->AddChild(name);
    // The label fills its parent, so the alignment alone decides where the text sits inside it.
    RectTransform::Of(n)->Stretch();
    return AddText(n, text, fontSize, color, alignment, style);
}

Text* LabelAt(Node* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 position,
              Vec2 size, float fontSize, Color color, TextAnchor alignment, FontStyle style) {
    RectTransform* rt = PlaceAt(parent, name, anchor, position, size);
    return AddText(rt->node(), text, fontSize, color, alignment, style);
}

Image* Badge(Node* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 position,
             Vec2 size, float fontSize) {
    // A radius of half the height gives the pill shape: a badge 60 high gets corners of 30.
    Image* badge = Panel(parent, name, anchor, position, size, size.y / 2, palette::kGold);
    // Taps pass through the badge to whatever lies under it, so it can sit on a button without
    // blocking it.
    badge->raycastTarget = false;
    // One line that shrinks to fit, so a longer word of another language stays inside the pill.
    Text* label = Label(badge->node(), "Label", text, fontSize, palette::kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    label->wrap = false;
    label->bestFit = true;
    // Shrinking stops at 60 percent of the asked size, for example 18 for a font of 30.
    label->minFontSize = fontSize * 0.6f;
    return badge;
}

Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                   Vec2 position, Vec2 size, Color fill, Color ink, float fontSize) {
    Image* background = Panel(parent, name, anchor, position, size, size.y / 2, fill);
    // CaptionOf finds the text by this node name, so the two must change together.
    Label(background->node(), "Label", caption, fontSize, ink, TextAnchor::MiddleCenter, FontStyle::Bold);
    // The button sits on the background's node, which makes the whole pill the tap area, not just
    // the caption.
    return background->node()->AddComponent<Button>();
}

Button* CloseButton(Node* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                    Vec2 position) {
    // The fill is white at 16 percent opacity, so what lies behind the button shows through.
    return MakeButton(parent, name, caption, anchor, position, {260, 96}, Color(1, 1, 1, 0.16f),
                      Color::White(), 40);
}

// The connection is not kept, so a handler cannot be disconnected through this call. Instead each
// click checks `alive`, a weak reference that does not prolong its owner's life, and does nothing
// once the owner has gone.
void OnClick(Button* button, std::weak_ptr<void> alive, std::function<void()> fn) {
    (void)button->onClick.Connect([alive = std::move(alive), fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

Text* CaptionOf(Button* button) {
    // A null button, or one without a "Label" child, gives null, so callers must check the result
    // before changing the caption.
    Node* label = button ? button->node()->Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

// The handle is taken by reference, so the caller's own copy is cleared and no longer refers to
// the screen being destroyed. Destroy has to come before Reset, which loses the node.
void DestroyScreen(Handle<Node>& screen) {
    qv::Destroy(screen.Get());
    screen.Reset();
}

}  // namespace ui
}  // namespace qv::platform
