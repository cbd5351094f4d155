// The shared look of the windows.
#include "game/windows/WindowParts.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizedText.h"
#include "game/ui/LobbyIcons.h"
#include "game/ui/SkinImage.h"
#include "game/ui/SkinText.h"
#include "game/ui/UIButton.h"
#include "game/windows/CenterWindow.h"
#include "game/windows/WideWindow.h"
#include "game/windows/WindowWithTop.h"

namespace qv::WindowParts {
namespace {

// Rounded shapes have a transparent margin of kShapeMargin units on every side, so that rounding
// of the raster's size never cuts the shape's edge.
constexpr float kShapeMargin = 4;

}  // namespace

RectTransform* AddStretched(Node* parent, const std::string& name) {
    RectTransform* rect = RectTransform::Of(parent->AddChild(name));
    rect->Stretch();
    return rect;
}

// The Text check decides which skin component is added, so the Text must already be on the node;
// without one the node counts as an image. SetButtonStyle later finds these components and swaps
// their roles, so a shape coloured by hand instead of through Tint is not restyled.
void Tint(Node* node, SkinColor role) {
    if (node->GetComponent<Text>())
        node->AddComponent<SkinText>()->color = role;
    else
        node->AddComponent<SkinImage>()->color = role;
}

// With a radius the sprite is drawn for the asked size and the rectangle grows by the margin on
// both sides, so the visible shape keeps that size: 640 by 150 gives a rectangle of 648 by 158.
// With radius 0 no sprite is set and the rectangle stays as asked. The opacity goes into the image
// colour, because the tint replaces the colour but keeps its alpha.
Image* AddShape(Node* parent, const std::string& name, Vec2 position, Vec2 size, SkinColor role, float alpha,
                float radius) {
    RectTransform* rect = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* image = rect->node()->AddComponent<Image>();
    image->color = Color::White().WithAlpha(alpha);
    if (radius > 0) {
        image->sprite = UiBuilder::RoundedRectPicture(size, radius, kShapeMargin);
        rect->sizeDelta = {size.x + 2 * kShapeMargin, size.y + 2 * kShapeMargin};
    }
    Tint(rect->node(), role);
    return image;
}

// Long translations wrap and then shrink, down to half the asked size: 58 may go down to 29. With
// an empty key no LocalizedText is added, so the caller sets the text itself.
Text* AddText(Node* parent, const std::string& name, Vec2 position, Vec2 size, float fontSize,
              const std::string& key, SkinColor role) {
    RectTransform* rect = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Text* text = UiBuilder::AddText(rect->node(), fontSize);
    text->wrap = true;
    text->bestFit = true;
    text->minFontSize = fontSize * 0.5f;
    Tint(rect->node(), role);
    if (!key.empty()) rect->node()->AddComponent<LocalizedText>()->key = key;
    return text;
}

// The parts are siblings added from back to front: highlight, frame, fill, label. The names "Fill"
// and "Label" are looked up by Recolour, IsPrimary and AddCloseButton, so renaming them here
// breaks those. The radius is half the height, which makes the ends full half circles.
UIButton* AddButton(Node* parent, const std::string& name, Vec2 position, const std::string& labelKey,
                    std::function<void()> onClick, Vec2 size) {
    RectTransform* rect = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Node* node = rect->node();
    auto* button = node->AddComponent<UIButton>();
    const float radius = size.y * 0.5f;

    // The highlight has a CanvasGroup of its own, handed to the button as its back. Raycasts are
    // switched off on it and on the fill, and left as they are on the frame, which spans the whole
    // button.
    Image* back = AddShape(node, "Back", {0, 0}, size, SkinColor::WindowsSelection, 0.5f, radius);
    back->raycastTarget = false;
    button->back = back->node()->AddComponent<CanvasGroup>();
    button->back->blocksRaycasts = false;

    AddShape(node, "Frame", {0, 0}, size, SkinColor::WindowsButtonsFrame, 1, radius);
    // The fill is inset by the frame width on every side and its radius shrinks by the same
    // amount, so the rim is equally wide around the corners: 640 by 150 with radius 75 gives 628
    // by 138 with radius 69.
    Image* fill = AddShape(node, "Fill", {0, 0}, {size.x - 2 * kFrameWidth, size.y - 2 * kFrameWidth},
                           SkinColor::WindowsButtonsFill, 1, radius - kFrameWidth);
    fill->raycastTarget = false;
    // The label stays between the round ends: 640 - 2 * 75 = 490 wide and 150 - 30 = 120 high. On
    // a square button the width comes to 0.
    Text* label = AddText(node, "Label", {0, 0}, {size.x - 2 * radius, size.y - 30}, 58, labelKey,
                          SkinColor::WindowsButtons);
    label->fontStyle = FontStyle::Bold;
    if (onClick) (void)button->onClick.Connect(std::move(onClick));
    return button;
}

namespace {

// Primary: a solid fill in the buttons' colour with light ink; secondary: the window's background
// inside the frame with ink in the buttons' colour.
void Recolour(Node* node, bool primary) {
    // The ink is the role of labels and icons. Every part that has the other style's ink is
    // switched to this one, so applying the same style twice changes nothing the second time, and
    // the frame and the highlight keep their own roles.
    const SkinColor ink = primary ? SkinColor::WindowsButtons : SkinColor::WindowsButtonsFill;
    const SkinColor otherInk = primary ? SkinColor::WindowsButtonsFill : SkinColor::WindowsButtons;
    if (auto* image = node->GetComponent<SkinImage>()) {
        // The fill is told by its name before the ink is compared: in the primary style it has
        // WindowsButtonsFill, which is also the secondary ink, so a second primary pass would
        // otherwise paint it in the label's colour.
        if (node->name() == "Fill")
            image->color = primary ? SkinColor::WindowsButtonsFill : SkinColor::WindowsBackground;
        else if (image->color == otherInk)
            image->color = ink;
        // The role alone is only read when the component starts, so the colours are applied here
        // for a button that is already on screen.
        image->SetColors();
    }
    if (auto* text = node->GetComponent<SkinText>(); text && text->color == otherInk) {
        text->color = ink;
        text->SetColors();
    }
    // The whole subtree is visited, so icons and extra texts follow the style too, provided they
    // were added before the call.
    for (size_t i = 0; i < node->childCount(); ++i) Recolour(node->child(i), primary);
}

}  // namespace

void SetButtonStyle(UIButton* button, bool primary) {
    if (button) Recolour(button->node(), primary);
}

void MakeSecondary(UIButton* button) { SetButtonStyle(button, false); }

// The style is not stored anywhere; it is read back from the role of the fill. A null button, or
// one without a tinted "Fill" child, counts as not primary.
bool IsPrimary(const UIButton* button) {
    const Node* fill = button ? button->node()->Find("Fill") : nullptr;
    const SkinImage* image = fill ? fill->GetComponent<SkinImage>() : nullptr;
    return image && image->color == SkinColor::WindowsButtonsFill;
}

// A side of 110 gives a radius of 55, so the button is a circle. The icon has to be added before
// MakeSecondary, which turns its ink from WindowsButtons to WindowsButtonsFill along with the
// rest; added afterwards it would keep the primary ink.
UIButton* AddCloseButton(Node* parent, Vec2 position, std::function<void()> onClick) {
    constexpr float kSide = 110;
    UIButton* button = AddButton(parent, "CloseButton", position, "", std::move(onClick), {kSide, kSide});
    if (Node* label = button->node()->Find("Label")) label->SetActive(false);
    Image* icon = AddPicture(button->node(), "Icon", {0, 0}, {kSide * 0.5f, kSide * 0.5f}, SkinColor::WindowsButtons);
    icon->sprite = LobbyIcons::Get(LobbyIcons::Icon::Close);
    MakeSecondary(button);
    return button;
}

// No sprite is set here; the caller assigns one to the returned image.
Image* AddPicture(Node* parent, const std::string& name, Vec2 position, Vec2 size, SkinColor role) {
    Image* image = AddShape(parent, name, position, size, role);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

CanvasGroup* AddBackdrop(Node& root, Window& window) {
    // Both frame builders call this before they add anything else to the root, so the backdrop is
    // the first sibling and lies behind the panel. The click handler holds the window by
    // reference, so the window must live as long as the backdrop.
    RectTransform* rect = AddStretched(&root, "Background");
    auto* image = rect->node()->AddComponent<Image>();
    image->color = Color::Black();
    auto* group = rect->node()->AddComponent<CanvasGroup>();
    // Clicks on the dimmed screen around the window.
    auto* button = rect->node()->AddComponent<Button>();
    (void)button->onClick.Connect([&window] { window.OnOutsideClick(); });
    return group;
}

// The strips are anchored to both side edges with a width delta of 0, so they span any screen
// width, while their height is panelHeight around the middle. The builder also fills the window's
// background, shadows, container and contentBack fields, which the window needs to work on these
// nodes.
Node* BuildWideFrame(Node& root, WideWindow& window, float panelHeight) {
    RectTransform::Of(&root)->Stretch();
    window.background = AddBackdrop(root, window);

    // It lies 18 units lower than the panel and is added before it, so only its lower edge shows.
    RectTransform* shadows = AddRect(&root, "Shadows", {0, 0.5f}, {1, 0.5f}, {0, -18}, {0, panelHeight});
    shadows->node()->AddComponent<Image>()->color = Color::Black().WithAlpha(0.35f);
    window.shadows = shadows;

    RectTransform* container = AddRect(&root, "Container", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, panelHeight});
    container->node()->AddComponent<Image>();
    Tint(container->node(), SkinColor::WindowsBackground);
    container->node()->AddComponent<RectMask>();  // the content shows as the panel opens
    window.container = container;

    RectTransform* back = AddRect(container->node(), "ContentBack", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, panelHeight});
    back->node()->AddComponent<Image>()->color = Color::Clear();
    window.contentBack = back;

    // Each line has its pivot on the edge it is anchored to (y = 1 for the top, 0 for the bottom),
    // so its 6 units grow into the panel. Centred on the edge, half of it would be cut off by the
    // panel's mask.
    for (const bool upper : {true, false}) {
        const float y = upper ? 1.0f : 0.0f;
        RectTransform* line = AddRect(container->node(), upper ? "FrameTop" : "FrameBottom", {0, y}, {1, y}, {0, 0},
                                      {0, kFrameWidth}, {0.5f, y});
        line->node()->AddComponent<Image>()->raycastTarget = false;
        Tint(line->node(), SkinColor::WindowsFrame);
    }

    // The content keeps the reference width, centred on wider screens.
    RectTransform* content = AddRect(container->node(), "Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                     {1080, panelHeight});
    return content->node();
}

Node* BuildTopFrame(Node& root, WindowWithTop& window, float panelHeight, Image** icon) {
    Node* content = BuildWideFrame(root, window, panelHeight);
    // The strip is a sibling of the panel added after it, so it is drawn over the panel, and its
    // own mask clips the header content. WindowWithTop uses top and topContent from its Awake on,
    // so both must be assigned before that.
    RectTransform* top = AddRect(&root, "Top", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, panelHeight});
    top->node()->AddComponent<RectMask>();
    window.top = top;
    // Anchor and pivot are at the top centre, so an anchored y of 0 is the content's resting place
    // and -60 is 60 units below it. The icon sits in the middle of the 260 units, 130 below the
    // strip's top edge.
    RectTransform* topContent =
        AddRect(top->node(), "TopContent", {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, 260}, {0.5f, 1});
    window.topContent = topContent;
    AddShape(topContent->node(), "IconBack", {0, 0}, {196, 196}, SkinColor::WindowsFrame, 1, 98)
        ->raycastTarget = false;
    Image* picture = AddPicture(topContent->node(), "Icon", {0, 0}, {124, 124}, SkinColor::WindowsBackground);
    if (icon) *icon = picture;
    return content;
}

// The window gets the box's CanvasGroup as its container, not a rectangle as in the wide frame.
// The box is a filled shape in the frame colour with a smaller one on top: 900 by 600 with radius
// 36 leaves a fill of 888 by 588 with radius 30.
Node* BuildCenterFrame(Node& root, CenterWindow& window, Vec2 boxSize) {
    RectTransform::Of(&root)->Stretch();
    window.background = AddBackdrop(root, window);
    RectTransform* box = AddRect(&root, "Container", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, boxSize);
    window.container = box->node()->AddComponent<CanvasGroup>();
    AddShape(box->node(), "Frame", {0, 0}, boxSize, SkinColor::WindowsFrame, 1, kCornerRadius);
    AddShape(box->node(), "Fill", {0, 0}, {boxSize.x - 2 * kFrameWidth, boxSize.y - 2 * kFrameWidth},
             SkinColor::WindowsBackground, 1, kCornerRadius - kFrameWidth);
    return box->node();
}

}  // namespace qv::WindowParts
