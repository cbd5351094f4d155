// Layouts of the lobby, the levels list, the themes list and the credits. Every screen is laid
// out on the 1080 x 1920 reference canvas, which the canvas adjuster widens on 3:4 screens and
// lengthens on 9:21 ones: headers keep to the top, bars to the bottom, columns to the centre.
#include "game/lobby/LobbyScenes.h"
#include "game/lobby/DailyWindowLayout.h"

#include <functional>
#include <tuple>

#include "engine/app/Resources.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ChildrenExtent.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/crosspromo/OrbelGameItem.h"
#include "game/crosspromo/OrbelGamesList.h"
#include "game/crosspromo/PicturePlace.h"
#include "game/lobby/About.h"
#include "game/lobby/AboutItem.h"
#include "game/lobby/CompletedLevelItem.h"
#include "game/lobby/CopyItem.h"
#include "game/lobby/LevelsList.h"
#include "game/lobby/Lobby.h"
#include "game/lobby/LockedLevelItem.h"
#include "game/lobby/ThemeItem.h"
#include "game/lobby/ThemesList.h"
#include "game/lobby/UncompletedLevelItem.h"
#include "game/localization/LocalizedText.h"
#include "game/ui/ButtonBlinker.h"
#include "game/ui/CanvasAdjuster.h"
#include "game/ui/LoadingIndicator.h"
#include "game/ui/LobbyIcons.h"
#include "game/ui/RectTransformAdjuster.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SkinImage.h"
#include "game/ui/SkinText.h"
#include "game/ui/UIButton.h"
#include "game/windows/BackButton.h"
#include "game/windows/DevelopButton.h"
#include "game/windows/SettingsButton.h"
#include "game/windows/WindowParts.h"

namespace qv {
namespace {

using LobbyIcons::Icon;
using WindowParts::AddRect;

// Builds the lobby's screens in code and registers them by name. Each scene builder opens an
// activation batch, makes the common frame with BuildScreen and adds its controller to the root;
// the helpers then create the nodes, and the pointers the controller needs are stored in its
// public fields before the batch ends. Repeated items are prefabs: a scene places an inactive
// template of each under a grid and gives the controller the prefab's name as well. Shared helpers
// for labels, icons and buttons keep skin colours and tap handling alike on all screens.
constexpr const char* kCompletedItemPrefab = kCompletedLevelItemPrefab;
constexpr const char* kUncompletedItemPrefab = kUncompletedLevelItemPrefab;
constexpr const char* kLockedItemPrefab = "Lobby/LockedLevelItem";
constexpr const char* kThemeItemPrefab = "Lobby/ThemeItem";
constexpr const char* kRoleItemPrefab = "Lobby/AboutRoleItem";
constexpr const char* kNameItemPrefab = "Lobby/AboutNameItem";
constexpr const char* kCopyItemPrefab = "Lobby/AboutCopyItem";
constexpr const char* kOrbelGameItemPrefab = "Lobby/OrbelGameItem";

// Used twice, for the header strip itself and for the top edge of the scroll view, so that the
// list starts exactly where the header ends.
constexpr float kHeaderHeight = 220;
// Three of these with two gaps of 36 take 3 × 300 + 2 × 36 = 972 units, which fits the 1080
// canvas. A wider cell or a fourth column would not.
constexpr Vec2 kLevelCell{300, 300};
// Two tiles with a gap of 40 take 2 × 470 + 40 = 980 units, the same width as the single-column
// cells of the credits and the games list.
constexpr Vec2 kThemeCell{470, 520};
constexpr Vec2 kAboutCell{980, 130};
// A games-list entry: the list picture across the top, icon, title and description below it.
constexpr Vec2 kGameCell{980, 720};
constexpr Vec2 kGamePicture{940, 420};
constexpr float kGameIcon = 170;

// The skin's colour on an image or text (its alpha kept).
void Tint(Node* node, SkinColor role) { WindowParts::Tint(node, role); }

// A button's behaviour lives in the scene, so the link needs no owner of its own.
void Bind(Button* button, std::function<void()> handler) {
    static_cast<void>(button->onClick.Connect(std::move(handler)));
}

// Turns a member function into a click handler that holds only a Handle to its target. If the
// component is gone when the tap comes, Get gives null and the tap does nothing, where a captured
// raw pointer would dangle.
template <typename T>
std::function<void()> Call(T* target, void (T::*handler)()) {
    Handle<T> h(target);
    return [h, handler] {
        if (T* t = h.Get()) (t->*handler)();
    };
}

// The one anchor point serves as both minimum and maximum, so a label keeps its fixed size and
// does not stretch with its parent. With an empty key no LocalizedText is added, and the text is
// left for other code to set, as with counts and item titles.
Text* AddLabel(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
               SkinColor role, const std::string& key = {}, FontStyle style = FontStyle::Normal,
               TextAnchor alignment = TextAnchor::MiddleCenter) {
    RectTransform* rect = AddRect(parent, name, anchor, anchor, position, size);
    Text* text = UiBuilder::AddText(rect->node(), fontSize, alignment, style);
    text->bestFit = true;
    // Long translations may shrink to half the nominal size, so a label asked for at 64 goes down
    // to 32 at the least.
    text->minFontSize = fontSize * 0.5f;
    Tint(rect->node(), role);
    if (!key.empty()) rect->node()->AddComponent<LocalizedText>()->key = key;
    return text;
}

Image* AddIcon(Node* parent, const std::string& name, Vec2 position, float side, std::shared_ptr<const Sprite> sprite,
               SkinColor role, float alpha = 1) {
    RectTransform* rect = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {side, side});
    auto* image = rect->node()->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    // Icons lie on top of buttons, so they must let taps through to the button beneath.
    image->raycastTarget = false;
    // The alpha is set before the tint because Tint keeps the alpha it finds; the white is only a
    // carrier for it.
    image->color = Color::White().WithAlpha(alpha);
    Tint(rect->node(), role);
    return image;
}

std::shared_ptr<const Sprite> WindowIcon(const char* name) { return Resources::LoadSprite(std::string("Windows/Icons/") + name); }

// The list look of a button: highlight, frame, fill; returns the button.
UIButton* AddListButtonShape(Node* node, Vec2 size, float radius) {
    auto* button = node->AddComponent<UIButton>();
    // The three shapes are stacked from back to front: highlight, frame, fill. Highlight and fill
    // are taken out of raycasting, which leaves the frame as the shape to receive the button's
    // taps.
    Image* back = WindowParts::AddShape(node, "Back", {0, 0}, size, SkinColor::ListSelection, 0.5f, radius);
    back->raycastTarget = false;
    // The highlight gets a canvas group of its own, so the button can fade it without touching the
    // frame, the fill or the icon.
    button->back = back->node()->AddComponent<CanvasGroup>();
    button->back->blocksRaycasts = false;
    WindowParts::AddShape(node, "Frame", {0, 0}, size, SkinColor::ListFrame, 1, radius);
    // The fill is 12 units smaller each way, which leaves 6 units of frame visible on every side.
    // The radius shrinks by the same 6, so the corners stay concentric: 300 with radius 48 gives
    // 288 with radius 42.
    Image* fill = WindowParts::AddShape(node, "Fill", {0, 0}, {size.x - 12, size.y - 12}, SkinColor::ListItems, 1,
                                        radius - 6);
    fill->raycastTarget = false;
    return button;
}

// A wide mode button of the lobby: icon on the left, label, optional lock.
UIButton* AddModeButton(Node* parent, const std::string& name, float y, const std::string& labelKey,
                        std::shared_ptr<const Sprite> icon, bool locked, std::function<void()> onClick) {
    // The icon's centre lies at -820 / 2 + 95 = -315 and the label spans -240 to 200, which leaves
    // the right end free for a solved count.
    const Vec2 size{820, 160};
    RectTransform* rect = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, size);
    UIButton* button = AddListButtonShape(rect->node(), size, size.y / 2);
    const float alpha = locked ? 0.45f : 1.0f;
    // A locked button shows the lock whatever icon was passed, so callers may pass null for it.
    // Its icon and label are dimmed to 0.45 while the button itself stays tappable, since a tap
    // explains the lock.
    AddIcon(rect->node(), "Icon", {-size.x / 2 + 95, 0}, 92, locked ? LobbyIcons::Get(Icon::Lock) : std::move(icon),
            SkinColor::ListImages, alpha);
    Text* label = AddLabel(rect->node(), "Label", {0.5f, 0.5f}, {-20, 0}, {440, 110}, 64, SkinColor::ListImages,
                           labelKey, FontStyle::Bold);
    label->color = Color::White().WithAlpha(alpha);
    Bind(button, std::move(onClick));
    return button;
}

// A round icon button.
UIButton* AddIconButton(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Icon icon,
                        std::function<void()> onClick, float side = 150) {
    RectTransform* rect = AddRect(parent, name, anchor, anchor, position, {side, side});
    // A radius of half the side turns the square into a circle.
    UIButton* button = AddListButtonShape(rect->node(), {side, side}, side / 2);
    AddIcon(rect->node(), "Icon", {0, 0}, side * 0.56f, LobbyIcons::Get(icon), SkinColor::ListImages);
    // The handler may be empty: the back, settings and developer buttons pass null and get a
    // component of their own for the behaviour.
    if (onClick) Bind(button, std::move(onClick));
    return button;
}

// The scene's root: canvas, adjuster, the skin's background and the safe area to fill.
Node* BuildScreen(const std::string& scene, Node** rootOut) {
    // The background hangs directly under the root and so fills the whole canvas, while everything
    // else goes into the content node inside the safe area. Callers put their parts under the
    // returned node but add their controller to the root they get through rootOut.
    Node* root = World::Current().CreateRoot(scene);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    RectTransform::Of(root);
    root->AddComponent<CanvasAdjuster>()->scaler = canvas;
    RectTransform* background = WindowParts::AddStretched(root, "Background");
    background->node()->AddComponent<Image>()->raycastTarget = false;
    Tint(background->node(), SkinColor::Background);
    RectTransform* safe = WindowParts::AddStretched(root, "SafeArea");
    auto* area = safe->node()->AddComponent<SafeArea>();
    area->panel = safe;
    // Everything stays above the banner while it is shown.
    RectTransform* content = WindowParts::AddStretched(safe->node(), "Content");
    content->node()->AddComponent<RectTransformAdjuster>();
    if (rootOut) *rootOut = root;
    return content->node();
}

// The header strip: the back button (to `backScene`) and the title.
Text* BuildHeader(Node* safe, const std::string& backScene, const std::string& titleKey, BackButton** backOut) {
    // Anchored to both top corners with a width of 0, which means as wide as the parent; the pivot
    // at the top lets the 220 units of height hang down.
    RectTransform* header = AddRect(safe, "Header", {0, 1}, {1, 1}, {0, 0}, {0, kHeaderHeight}, {0.5f, 1});
    // On the 1080 canvas the button spans 50 to 190 and the 700-unit title 190 to 890, so they
    // just touch. A wider title would run under the button.
    UIButton* backButton = AddIconButton(header->node(), "BackButton", {0, 0.5f}, {120, 0}, Icon::Back, nullptr, 140);
    auto* back = backButton->node()->AddComponent<BackButton>();
    back->scene = backScene;
    if (backOut) *backOut = back;
    return AddLabel(header->node(), "Title", {0.5f, 0.5f}, {0, 0}, {700, 150}, 72, SkinColor::Images, titleKey,
                    FontStyle::Bold);
}

// A scroll view's content as tall as the parts hung from its top, so that all of them scroll.
void FitContentToItsParts(RectTransform* content) {
    // Needed where the content holds several parts and no grid of its own, as in the credits and
    // the games list. ChildrenExtent measures the parts and the fitter takes that as the height.
    // The themes list has its grid directly on the content and needs only the fitter.
    content->node()->AddComponent<ChildrenExtent>();
    content->node()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::Fit::PreferredSize;
}

// A vertical scroll view below the header; returns its content rectangle (top-anchored).
RectTransform* BuildScrollView(Node* safe, ScrollRect** scrollOut) {
    // The view first fills the parent, then its upper edge is pulled down by the header's height;
    // the mask keeps scrolled items from showing over the header.
    RectTransform* view = AddRect(safe, "ScrollRect", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    view->SetOffsetMax({0, -kHeaderHeight});
    view->node()->AddComponent<RectMask>();
    auto* scroll = view->node()->AddComponent<ScrollRect>();
    // The content starts with no height. The caller must see that it gets one, from a fitter or
    // from the controller, or there is nothing to scroll. The pivot at the top makes it grow
    // downwards.
    RectTransform* content = AddRect(view->node(), "ScrollContent", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    scroll->content = content;
    if (scrollOut) *scrollOut = scroll;
    return content;
}

// Sets only the upper and lower padding; the side padding keeps the grid's defaults.
GridLayoutGroup* AddGrid(Node* node, Vec2 cell, Vec2 spacing, int columns, float top, float bottom) {
    auto* grid = node->AddComponent<GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = spacing;
    grid->columnCount = columns;
    grid->padding.top = top;
    grid->padding.bottom = bottom;
    return grid;
}

// ---- prefabs: level items, theme tile, credits lines

// The button of every level item (its component is added first, so it finds the button when it wakes).
void BuildLevelItemBase(Node& root) {
    RectTransform::Of(&root)->sizeDelta = kLevelCell;
    AddListButtonShape(&root, kLevelCell, 48);
}

// A white disc for colour pictures.
std::shared_ptr<const Sprite> Disc() {
    // Drawn once on first use and shared by all items, since the colour comes from the image that
    // shows it.
    static std::shared_ptr<const Sprite> disc = UiBuilder::DiscPicture(412, 4, "lobby disc");
    return disc;
}

// A level's picture on an item: a sprite or a colour disc in a scaled holder, and the indicator
// shown while a downloaded picture loads.
struct ItemPicture {
    // Handed back as plain pointers because the completed level item and the theme tile each store
    // them in fields of their own.
    Image* sprite;
    Image* color;
    Node* loadingIndicator;
};

// The holder has no size of its own and only carries position and scale. At a scale of 0.62 the
// 512 sprite box becomes about 317 units and the 420 disc about 260; at 0.95 the disc is 399.
ItemPicture AddItemPicture(Node& root, float y, float scale, float indicatorWidth) {
    RectTransform* holder = AddRect(&root, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {0, 0});
    holder->node()->SetLocalScale(scale);
    RectTransform* spriteRect = AddRect(holder->node(), "SpriteImage", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {512, 512});
    Image* sprite = spriteRect->node()->AddComponent<Image>();
    sprite->raycastTarget = false;
    sprite->preserveAspect = true;
    RectTransform* colorRect = AddRect(holder->node(), "ColorImage", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 420});
    Image* color = colorRect->node()->AddComponent<Image>();
    color->raycastTarget = false;
    color->sprite = Disc();
    // Hung on the root and not on the holder, so its width and font size are real canvas units,
    // untouched by the picture's scale.
    RectTransform* indicator =
        AddRect(&root, "LoadingIndicator", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {indicatorWidth, 120});
    auto* loading = indicator->node()->AddComponent<LoadingIndicator>();
    loading->label =
        AddLabel(indicator->node(), "Label", {0.5f, 0.5f}, {0, 0}, {indicatorWidth, 100}, 40, SkinColor::ListImages);
    return {sprite, color, indicator->node()};
}

void BuildCompletedLevelItem(Node& root) {
    auto* item = root.AddComponent<CompletedLevelItem>();
    BuildLevelItemBase(root);
    // The picture at the list's size: native 512 units × 0.6 × its scale, inside a holder that fits the cell.
    const ItemPicture picture = AddItemPicture(root, 22, 0.62f, 240);
    item->spriteImage = picture.sprite;
    item->colorImage = picture.color;
    item->loadingIndicator = picture.loadingIndicator;
    item->title = AddLabel(&root, "Title", {0.5f, 0}, {0, 42}, {200, 56}, 40, SkinColor::ListImages, {},
                           FontStyle::Bold);
}

void BuildUncompletedLevelItem(Node& root) {
    auto* item = root.AddComponent<UncompletedLevelItem>();
    BuildLevelItemBase(root);
    // Added after the button's shapes and before the title, so the flash covers the fill but not
    // the level's number. It must not take raycasts, or it would swallow the taps meant for the
    // button.
    Image* flash = WindowParts::AddShape(&root, "BlinkImage", {0, 0}, kLevelCell, SkinColor::ListSelection, 0.6f, 48);
    flash->raycastTarget = false;
    auto* blinker = root.AddComponent<ButtonBlinker>();
    blinker->blinkImage = flash;
    blinker->isActive = true;
    blinker->scale = 1.15f;
    item->blinker = blinker;
    item->title = AddLabel(&root, "Title", {0.5f, 0.5f}, {0, 0}, {260, 160}, 110, SkinColor::ListImages, {},
                           FontStyle::Bold);
}

void BuildLockedLevelItem(Node& root) {
    auto* item = root.AddComponent<LockedLevelItem>();
    BuildLevelItemBase(root);
    item->canvasGroup = root.AddComponent<CanvasGroup>();
    // Spans 112 to 232 units from the cell's lower edge, clear of the title, which spans 14 to 70.
    AddIcon(&root, "Lock", {0, 22}, 120, LobbyIcons::Get(Icon::Lock), SkinColor::ListImages, 0.55f);
    Text* title = AddLabel(&root, "Title", {0.5f, 0}, {0, 42}, {200, 56}, 40, SkinColor::ListImages, {},
                           FontStyle::Bold);
    title->color = Color::White().WithAlpha(0.7f);
    item->title = title;
}

void BuildThemeItem(Node& root) {
    RectTransform::Of(&root)->sizeDelta = kThemeCell;
    auto* item = root.AddComponent<ThemeItem>();
    AddListButtonShape(&root, kThemeCell, 56);
    const ItemPicture picture = AddItemPicture(root, 50, 0.95f, 300);
    item->spriteImage = picture.sprite;
    item->colorImage = picture.color;
    item->loadingIndicator = picture.loadingIndicator;
    item->title = AddLabel(&root, "Title", {0.5f, 0}, {0, 80}, {420, 90}, 48, SkinColor::ListImages, {},
                           FontStyle::Bold);
    // A 96-unit square with radius 48 is a circle. Its centre is at 235 - 70 = 165 across and 260
    // - 70 = 190 up, so its edge stays 22 units inside the tile's corner sides.
    Image* badge = WindowParts::AddShape(&root, "CountBack", {kThemeCell.x / 2 - 70, kThemeCell.y / 2 - 70}, {96, 96},
                                         SkinColor::ListSelection, 1, 48);
    badge->raycastTarget = false;
    // A child of the badge, so the number moves and hides together with it.
    item->count = AddLabel(badge->node(), "Count", {0.5f, 0.5f}, {0, 0}, {84, 70}, 44, SkinColor::ListItems, {},
                           FontStyle::Bold);
}

// Shared by the three kinds of credits line. For the copy line the caller must already have added
// the Button, as BuildCopyItem does.
void BuildAboutLine(Node& root, bool copy, float fontSize, SkinColor role, FontStyle style) {
    RectTransform::Of(&root)->sizeDelta = kAboutCell;
    AboutItem* item = copy ? root.AddComponent<CopyItem>() : root.AddComponent<AboutItem>();
    if (copy) {
        // The button comes before the item wires itself to it.
        Image* hit = root.AddComponent<Image>();
        // Fully transparent, so the line looks like plain text; raycastTarget is left alone here,
        // unlike on the decorative images.
        hit->color = Color::Clear();
    }
    item->label = AddLabel(&root, "Label", {0.5f, 0.5f}, {0, 0}, {kAboutCell.x - 40, kAboutCell.y - 10}, fontSize,
                           role, {}, style);
    // Long names break into further lines inside the 940 × 120 box before the cell's edge is
    // reached.
    item->label->wrap = true;
}

void BuildRoleItem(Node& root) { BuildAboutLine(root, false, 40, SkinColor::Selection, FontStyle::Normal); }
void BuildNameItem(Node& root) { BuildAboutLine(root, false, 48, SkinColor::Images, FontStyle::Bold); }
void BuildCopyItem(Node& root) {
    // The button first, so that the copy item finds it when it wakes.
    root.AddComponent<Button>();
    BuildAboutLine(root, true, 46, SkinColor::Selection, FontStyle::Bold);
}

void BuildOrbelGameItem(Node& root) {
    RectTransform::Of(&root)->sizeDelta = kGameCell;
    UIButton* button = AddListButtonShape(&root, kGameCell, 48);
    auto* item = root.AddComponent<OrbelGameItem>();
    Bind(button, Call(item, &OrbelGameItem::OnButtonClick));
    // Measured from the cell's centre: 720 / 2 - 30 - 420 / 2 = 120, so the picture sits 30 units
    // below the upper edge.
    const float pictureY = kGameCell.y / 2 - 30 - kGamePicture.y / 2;
    PicturePlace image = PicturePlace::Add(&root, "Image", {0, pictureY}, kGamePicture, 600, SkinColor::ListImages);
    item->image = image.image;
    item->imageLoadingIndicator = image.indicator;
    // The centre of the lower row: 120 - 210 - 30 - 85 = -205, which is 30 units under the
    // picture. The icon is centred on it, with the title above and the description below that
    // line.
    const float lowerY = pictureY - kGamePicture.y / 2 - 30 - kGameIcon / 2;
    const float iconX = -kGameCell.x / 2 + 40 + kGameIcon / 2;
    PicturePlace icon =
        PicturePlace::Add(&root, "Icon", {iconX, lowerY}, {kGameIcon, kGameIcon}, kGameIcon, SkinColor::ListImages);
    item->icon = icon.image;
    item->iconLoadingIndicator = icon.indicator;
    // The text takes what the icon leaves. The icon's centre is at -490 + 40 + 85 = -365, so the
    // text starts at -365 + 85 + 30 = -250 and is 490 - 40 + 250 = 700 wide. Changing the icon's
    // size moves all of this along.
    const float textX = iconX + kGameIcon / 2 + 30;
    const float textWidth = kGameCell.x / 2 - 40 - textX;
    item->title = AddLabel(&root, "Title", {0.5f, 0.5f}, {textX + textWidth / 2, lowerY + 45}, {textWidth, 110}, 52,
                           SkinColor::ListImages, {}, FontStyle::Bold, TextAnchor::MiddleLeft);
    item->description = AddLabel(&root, "Description", {0.5f, 0.5f}, {textX + textWidth / 2, lowerY - 75},
                                 {textWidth, 150}, 38, SkinColor::ListImages, {}, FontStyle::Normal,
                                 TextAnchor::UpperLeft);
}

// The prefab must be registered under this name first. The template is switched off at once, so it
// does not appear among the real items of the grid it hangs in.
Node* AddTemplate(const char* prefab, Node* parent, const char* name) {
    Node* node = Prefabs::Instantiate(prefab, parent);
    node->SetName(name);
    node->SetActive(false);
    return node;
}

// ---- scenes

// The lobby's sizes and places, in canvas units below the anchors named beside them.
namespace LobbyLayout {
// Holds all three parts: the subtitle, the lowest, ends at 518 + 35 = 553 units from the top.
constexpr float kHeadHeight = 580;              // logo, title and subtitle, from the top of the safe area
constexpr float kLogoY = -215, kLogoSide = 270;
constexpr float kTitleY = -414, kTitleFont = 118;
constexpr Vec2 kTitleSize{900, 130};
constexpr float kSubtitleY = -518, kSubtitleFont = 44;
constexpr Vec2 kSubtitleSize{900, 70};
// On a full 1920 canvas the block reaches from 340 above the middle to 640 below it. The head ends
// 380 above and the bar begins 700 below, so there are gaps of 40 and 60 units; moving or
// enlarging the block uses them up.
constexpr float kModesY = -150;                 // the mode buttons' block, a little below the middle
constexpr Vec2 kModesSize{900, 980};
constexpr float kModeStep = 190;                // from one mode button to the next
constexpr Vec2 kCountSize{200, 80};             // the solved counts on the episode buttons
constexpr float kCountFont = 46, kCountInset = 130;
// The same column as the easy count, which sits 130 units inside its button's right edge: 820 / 2
// - 130 = 280. Change one and the other has to follow.
constexpr float kHardCountX = 280;             // the hard episode's count, beside its two buttons
constexpr Vec2 kDailySize{900, 170};
constexpr float kBarHeight = 260;               // the bar of small buttons along the bottom
constexpr float kBarStep = 200;                 // from one bar button's centre to the next
constexpr float kDevelopInset = 100, kDevelopSide = 110;
}  // namespace LobbyLayout

// The logo, the game's name and its subtitle.
void BuildLobbyHead(Node* safe, Lobby* lobby) {
    using namespace LobbyLayout;
    RectTransform* head = AddRect(safe, "Head", {0, 1}, {1, 1}, {0, 0}, {0, kHeadHeight}, {0.5f, 1});
    RectTransform* logo =
        AddRect(head->node(), "Logo", {0.5f, 1}, {0.5f, 1}, {0, kLogoY}, {kLogoSide, kLogoSide});
    lobby->logo = logo->node()->AddComponent<Image>();
    lobby->logo->sprite = WindowIcon("logo");
    lobby->logo->preserveAspect = true;
    lobby->logo->raycastTarget = false;
    lobby->titleLabel = AddLabel(head->node(), "TitleLabel", {0.5f, 1}, {0, kTitleY}, kTitleSize, kTitleFont,
                                 SkinColor::Images, {}, FontStyle::Bold);
    // The game's name is set directly and has no text key, so it is the same in every language.
    lobby->titleLabel->SetText("QUORVEL");
    lobby->nameLabel = AddLabel(head->node(), "NameLabel", {0.5f, 1}, {0, kSubtitleY}, kSubtitleSize,
                                kSubtitleFont, SkinColor::Images, "Lobby_Subtitle");
}

// One mode of the lobby: its open and its locked button, one above the other at `y`.
struct LobbyMode {
    const char* name;  // the open button; the locked one is "Locked" + name
    const char* labelKey;
    // A plain function pointer, so a table row can name its icon with a small lambda and the
    // sprite is fetched only when the button is built.
    std::shared_ptr<const Sprite> (*icon)();
    void (Lobby::*onClick)();
    void (Lobby::*onLockedClick)();
    // Pointers to members say which field of the lobby receives each button, so one function can
    // fill the fields of every mode.
    Node* Lobby::*button;
    Node* Lobby::*lockedButton;
    Text* Lobby::*count = nullptr;  // the solved count beside the buttons, named after the field
    const char* countName = nullptr;
};

// Adds both buttons of `mode` under `parent` at `y`; returns the open one.
UIButton* AddLobbyMode(Node* parent, Lobby* lobby, const LobbyMode& mode, float y) {
    // Both buttons are built at the same place and both start out present; Lobby::UpdateComponents
    // then leaves one of them active.
    UIButton* open = AddModeButton(parent, mode.name, y, mode.labelKey, mode.icon(), false, Call(lobby, mode.onClick));
    UIButton* locked = AddModeButton(parent, std::string("Locked") + mode.name, y, mode.labelKey, nullptr, true,
                                     Call(lobby, mode.onLockedClick));
    if (mode.button) lobby->*mode.button = open->node();
    if (mode.lockedButton) lobby->*mode.lockedButton = locked->node();
    // The count hangs beside the two buttons and not inside one, so it stays visible whichever of
    // them is active. It is added after both, so it lies above them.
    if (mode.count)
        lobby->*mode.count =
            AddLabel(parent, mode.countName, {0.5f, 0.5f}, {LobbyLayout::kHardCountX, y},
                     LobbyLayout::kCountSize, LobbyLayout::kCountFont, SkinColor::ListImages);
    return open;
}

// The episodes, Blitz, themes and the daily levels, top to bottom; the easy episode is never locked.
void BuildLobbyModes(Node* safe, Lobby* lobby) {
    using namespace LobbyLayout;
    RectTransform* modes = AddRect(safe, "Modes", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kModesY}, kModesSize);
    Node* m = modes->node();
    // Five rows, 190 units apart, are centred on the block: 380, 190, 0, -190 and -380.
    const float top = 2 * kModeStep;
    UIButton* easy = AddModeButton(m, "EasyButton", top, "Lobby_Easy", LobbyIcons::Get(Icon::Star), false,
                                   Call(lobby, &Lobby::OnEasyButtonClick));
    lobby->easyCount = AddLabel(easy->node(), "EasyCount", {1, 0.5f}, {-kCountInset, 0}, kCountSize,
                                kCountFont, SkinColor::ListImages);
    const LobbyMode rows[] = {
        {"HardButton", "Lobby_Hard", [] { return WindowIcon("blitzhard_icon"); }, &Lobby::OnHardButtonClick,
         &Lobby::OnLockedHardButtonClick, &Lobby::hardButton, &Lobby::lockedHardButton, &Lobby::hardCount,
         "HardCount"},
        {"BlitzButton", "Lobby_Blitz", [] { return LobbyIcons::Get(Icon::Blitz); }, &Lobby::OnBlitzButtonClick,
         &Lobby::OnLockedBlitzButtonClick, &Lobby::blitzButton, &Lobby::lockedBlitzButton},
        {"ThemesButton", "Lobby_Themes", [] { return LobbyIcons::Get(Icon::Themes); }, &Lobby::OnThemesButtonClick,
         &Lobby::OnLockedThemesButtonClick, &Lobby::themesButton, &Lobby::lockedThemesButton},
    };
    float y = top;
    // The step is taken before each call, so the first table row lands at 190, just under the easy
    // button at 380.
    for (const LobbyMode& row : rows) AddLobbyMode(m, lobby, row, y -= kModeStep);
    // The daily row has a container of its own because two things decide about it: the container
    // is hidden when there are no daily levels, while the lock picks the button inside.
    RectTransform* daily =
        AddRect(m, "DailyButtonContainer", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, top - 4 * kModeStep}, kDailySize);
    lobby->dailyButtonContainer = daily->node();
    // Placed at 0 because the container already stands at the row's height.
    AddLobbyMode(daily->node(), lobby,
                 {"DailyButton", "Lobby_Daily", [] { return LobbyIcons::Get(Icon::Daily); }, &Lobby::OnDailyButtonClick,
                  &Lobby::OnLockedDailyButtonClick, &Lobby::dailyButton, &Lobby::lockedDailyButton},
                 0);
}

// The bar of small buttons along the bottom, and the developer button that hides itself.
void BuildLobbyBar(Node* safe, Lobby* lobby) {
    using namespace LobbyLayout;
    RectTransform* bar = AddRect(safe, "Bar", {0, 0}, {1, 0}, {0, 0}, {0, kBarHeight}, {0.5f, 0});
    const std::tuple<const char*, Icon, void (Lobby::*)()> buttons[] = {
        {"StoreButton", Icon::Store, &Lobby::OnStoreButtonClick},
        {"LeaderboardsButton", Icon::Leaderboards, &Lobby::OnLeaderboardsButtonClick},
        {"AboutButton", Icon::About, &Lobby::OnAboutButtonClick},
        {"OurGamesButton", Icon::OurGames, &Lobby::OnOurGamesButtonClick},
    };
    // Four buttons from the table and the settings button make five, centred at -400, -200, 0, 200
    // and 400. The loop leaves x at 400 for the last one; another table entry would need a new
    // start value or step.
    float x = -2 * kBarStep;
    for (const auto& [name, icon, handler] : buttons) {
        AddIconButton(bar->node(), name, {0.5f, 0.5f}, {x, 0}, icon, Call(lobby, handler));
        x += kBarStep;
    }
    UIButton* settings = AddIconButton(bar->node(), "SettingsButton", {0.5f, 0.5f}, {x, 0}, Icon::Settings, nullptr);
    settings->node()->AddComponent<SettingsButton>();
    // Hung in the top left corner of the screen's content, not in the bar, with its centre 100
    // units in from both edges.
    UIButton* develop = AddIconButton(safe, "DevelopButton", {0, 1}, {kDevelopInset, -kDevelopInset},
                                      Icon::Settings, nullptr, kDevelopSide);
    develop->node()->AddComponent<DevelopButton>();
}

void BuildLobbyScene() {
    World& world = World::Current();
    // The batch encloses the whole build, so that components wake only when the fields they use
    // are set. Every Begin needs its End, with no return between them.
    world.BeginActivationBatch();
    Node* root = nullptr;
    Node* safe = BuildScreen(Lobby::kScene, &root);
    // The controller is added before the parts because their builders write into its fields and
    // bind their taps to it.
    auto* lobby = root->AddComponent<Lobby>();
    BuildLobbyHead(safe, lobby);
    BuildLobbyModes(safe, lobby);
    BuildLobbyBar(safe, lobby);
    world.EndActivationBatch();
}

void BuildLevelsListScene() {
    World& world = World::Current();
    world.BeginActivationBatch();
    Node* root = nullptr;
    Node* safe = BuildScreen(LevelsList::kScene, &root);
    auto* list = root->AddComponent<LevelsList>();
    // No text key here, because the title depends on the episode or theme and LevelsList sets it
    // at run time.
    list->title = BuildHeader(safe, Lobby::kScene, {}, &list->backButton);
    RectTransform* content = BuildScrollView(safe, &list->scrollRect);
    list->scrollContent = content;

    // Both grids and the daily title start at the top of the content with no offset between them.
    // LevelsList::LayOutSections stacks them and sizes the content, which is why no fitter is
    // added on this screen.
    RectTransform* preset = AddRect(content->node(), "PresetLevelsGroup", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    list->presetLevelsGroup = AddGrid(preset->node(), kLevelCell, {36, 36}, 3, 20, 40);
    list->sourceCompletedLevelItem = AddTemplate(kCompletedItemPrefab, preset->node(), "SourceCompletedLevelItem");
    list->sourceUncompletedLevelItem = AddTemplate(kUncompletedItemPrefab, preset->node(), "SourceUncompletedLevelItem");
    list->sourceLockedLevelItem = AddTemplate(kLockedItemPrefab, preset->node(), "SourceLockedLevelItem");
    list->sourceCompletedLevelItemPrefab = kCompletedItemPrefab;
    list->sourceUncompletedLevelItemPrefab = kUncompletedItemPrefab;
    list->sourceLockedLevelItemPrefab = kLockedItemPrefab;

    list->dailyTitle = AddLabel(content->node(), "DailyTitle", {0.5f, 1}, {0, 0}, {900, 120}, 60, SkinColor::Images,
                                "LevelsList_DailyTitle", FontStyle::Bold);
    RectTransform* daily = AddRect(content->node(), "DailyLevelsGroup", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    list->dailyLevelsGroup = AddGrid(daily->node(), kLevelCell, {36, 36}, 3, 10, 100);
    world.EndActivationBatch();
}

void BuildThemesListScene() {
    World& world = World::Current();
    world.BeginActivationBatch();
    Node* root = nullptr;
    Node* safe = BuildScreen(ThemesList::kScene, &root);
    auto* themes = root->AddComponent<ThemesList>();
    BuildHeader(safe, Lobby::kScene, "ThemesList_Title", nullptr);
    // Finds the strip by the name BuildHeader gives it, so it must come after that call and the
    // name must stay the same. The button spans 890 to 1030 on the 1080 canvas, mirroring the back
    // button.
    AddIconButton(safe->Find("Header"), "HelpButton", {1, 0.5f}, {-120, 0}, Icon::Help,
                  Call(themes, &ThemesList::OnHelpButtonClick), 140);
    RectTransform* content = BuildScrollView(safe, nullptr);
    AddGrid(content->node(), kThemeCell, {40, 40}, 2, 20, 100);
    auto* fitter = content->node()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::Fit::PreferredSize;
    themes->sourceThemeItem = AddTemplate(kThemeItemPrefab, content->node(), "SourceThemeItem");
    themes->sourceThemeItemPrefab = kThemeItemPrefab;
    // Hung on the screen and not on the scrolled content, so it stays in the middle and does not
    // become a cell of the grid.
    Text* empty = AddLabel(safe, "EmptyLabel", {0.5f, 0.5f}, {0, 0}, {860, 300}, 56, SkinColor::Images,
                           "ThemesList_Empty");
    themes->emptyLabel = empty->node();
    world.EndActivationBatch();
}

void BuildAboutScene() {
    World& world = World::Current();
    world.BeginActivationBatch();
    Node* root = nullptr;
    Node* safe = BuildScreen(About::kScene, &root);
    auto* about = root->AddComponent<About>();
    BuildHeader(safe, Lobby::kScene, "About_Title", nullptr);
    RectTransform* content = BuildScrollView(safe, nullptr);
    // Occupies 30 to 230 units below the content's top; the lines begin at 260, another 30 below
    // it.
    RectTransform* logo = AddRect(content->node(), "Logo", {0.5f, 1}, {0.5f, 1}, {0, -130}, {200, 200});
    auto* logoImage = logo->node()->AddComponent<Image>();
    logoImage->sprite = WindowIcon("logo");
    logoImage->preserveAspect = true;
    logoImage->raycastTarget = false;
    Tint(logo->node(), SkinColor::Images);
    RectTransform* lines = AddRect(content->node(), "Lines", {0, 1}, {1, 1}, {0, -260}, {0, 0}, {0.5f, 1});
    AddGrid(lines->node(), kAboutCell, {0, 8}, 1, 0, 120);
    // Sizes are worked out from the inside: this fitter takes the height of the lines from their
    // grid, and FitContentToItsParts then adds the logo above them to the content's height.
    auto* fitter = lines->node()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::Fit::PreferredSize;
    about->sourceRoleItem = AddTemplate(kRoleItemPrefab, lines->node(), "SourceRoleItem");
    about->sourceNameItem = AddTemplate(kNameItemPrefab, lines->node(), "SourceNameItem");
    about->sourceCopyItem = AddTemplate(kCopyItemPrefab, lines->node(), "SourceCopyItem");
    about->sourceRoleItemPrefab = kRoleItemPrefab;
    about->sourceNameItemPrefab = kNameItemPrefab;
    about->sourceCopyItemPrefab = kCopyItemPrefab;
    FitContentToItsParts(content);
    world.EndActivationBatch();
}

void BuildOrbelGamesScene() {
    World& world = World::Current();
    world.BeginActivationBatch();
    Node* root = nullptr;
    Node* safe = BuildScreen(OrbelGamesList::kScene, &root);
    auto* list = root->AddComponent<OrbelGamesList>();
    BuildHeader(safe, Lobby::kScene, "OrbelGames_Title", nullptr);
    RectTransform* content = BuildScrollView(safe, nullptr);
    RectTransform* games = AddRect(content->node(), "Games", {0, 1}, {1, 1}, {0, -30}, {0, 0}, {0.5f, 1});
    AddGrid(games->node(), kGameCell, {0, 30}, 1, 0, 120);
    auto* fitter = games->node()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::Fit::PreferredSize;
    list->itemSource = AddTemplate(kOrbelGameItemPrefab, games->node(), "ItemSource");
    list->itemSourcePrefab = kOrbelGameItemPrefab;
    FitContentToItsParts(content);
    // The loading text and the error panel share the centre of the screen, outside the scrolled
    // content. Their nodes are handed to the list, which can switch each as a whole.
    RectTransform* loading = AddRect(safe, "LoadingIndicator", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 120});
    auto* indicator = loading->node()->AddComponent<LoadingIndicator>();
    indicator->label = AddLabel(loading->node(), "Label", {0.5f, 0.5f}, {0, 0}, {800, 110}, 56, SkinColor::Images);
    list->loadingIndicator = loading->node();
    // Inside the panel the message spans 10 to 210 above the centre and the button 45 to 195 below
    // it, which leaves 55 units between them.
    RectTransform* error = AddRect(safe, "LoadingError", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 460});
    AddLabel(error->node(), "Message", {0.5f, 0.5f}, {0, 110}, {880, 200}, 56, SkinColor::Images,
             "OrbelGames_LoadingError");
    RectTransform* retry = AddRect(error->node(), "TryAgainButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {640, 150});
    UIButton* retryButton = AddListButtonShape(retry->node(), {640, 150}, 75);
    AddLabel(retry->node(), "Label", {0.5f, 0.5f}, {0, 0}, {560, 110}, 56, SkinColor::ListImages, "OrbelGames_TryAgain",
             FontStyle::Bold);
    Bind(retryButton, Call(list, &OrbelGamesList::OnTryAgainButtonClick));
    list->loadingError = error->node();
    world.EndActivationBatch();
}

}  // namespace

// Must name the same scenes that RegisterLobbyScenes registers; a new screen has to be added in
// both.
std::vector<std::string> LobbySceneNames() {
    return {Lobby::kScene, LevelsList::kScene, ThemesList::kScene, About::kScene, OrbelGamesList::kScene};
}

// Has to run before any of these scenes is built, since the scene builders ask for their item
// prefabs by name through AddTemplate.
void RegisterLobbyScenes() {
    Prefabs::Register(kCompletedItemPrefab, BuildCompletedLevelItem);
    Prefabs::Register(kUncompletedItemPrefab, BuildUncompletedLevelItem);
    Prefabs::Register(kLockedItemPrefab, BuildLockedLevelItem);
    Prefabs::Register(kThemeItemPrefab, BuildThemeItem);
    Prefabs::Register(kRoleItemPrefab, BuildRoleItem);
    Prefabs::Register(kNameItemPrefab, BuildNameItem);
    Prefabs::Register(kCopyItemPrefab, BuildCopyItem);
    Prefabs::Register(kOrbelGameItemPrefab, BuildOrbelGameItem);
    RegisterDailyWindow();
    SceneManager::Register(Lobby::kScene, BuildLobbyScene);
    SceneManager::Register(LevelsList::kScene, BuildLevelsListScene);
    SceneManager::Register(ThemesList::kScene, BuildThemesListScene);
    SceneManager::Register(About::kScene, BuildAboutScene);
    SceneManager::Register(OrbelGamesList::kScene, BuildOrbelGamesScene);
}

}  // namespace qv
