// Layouts of the hint, skip, time and store windows, built from the shared window parts so that
// they follow every skin: a header with the consumable's icon and title, the message, the use
// button with its greyed twin, the video button, the buy button with the store's price and
// currency and its greyed twin, and the close button.
#include "game/consumables/ConsumablesWindows.h"

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/HintWindow.h"
#include "game/consumables/SkipWindow.h"
#include "game/consumables/StoreProductPanel.h"
#include "game/consumables/StoreWindow.h"
#include "game/consumables/TimeWindow.h"
#include "game/consumables/WindowCommands.h"
#include "game/ui/RectTransformAdjuster.h"
#include "game/ui/UIButton.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

using namespace WindowParts;

constexpr float kGreyedAlpha = 0.4f;
constexpr float kBuyHeight = 170;
// One size for the labels of a window's action buttons, so that a short label does not stand out
// larger than its neighbours (each still shrinks to fit when it must).
constexpr float kActionFont = 50;

Text* LabelOf(UIButton* button, const std::string& name) {
    Node* label = button->node()->Find("Label");
    label->SetName(name);
    Text* text = label->GetComponent<Text>();
    text->fontSize = kActionFont;
    text->minFontSize = kActionFont * 0.6f;
    return text;
}

// The window's area ends above the banner while one is shown, so the centred panel and its
// bottom buttons are never under it.
void KeepAboveBanner(Node& root) {
    root.AddComponent<RectTransformAdjuster>();
}

// A button drawn greyed that takes no clicks.
UIButton* AddGreyed(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    UIButton* button = AddButton(parent, name, position, "", nullptr, size);
    auto* group = button->node()->AddComponent<CanvasGroup>();
    group->alpha = kGreyedAlpha;
    group->interactable = false;
    return button;
}

// The buy button's caption on top and the price with its currency below; the greyed twin has no
// price. Returns the caption.
Text* AddBuyFace(UIButton* button, Vec2 size, Text** price, Text** currency) {
    Text* label = LabelOf(button, "");
    RectTransform* rect = RectTransform::Of(label->node());
    rect->anchoredPosition = {0, price ? 28.0f : 0.0f};
    rect->sizeDelta = {size.x - 76, price ? 76.0f : size.y - 40};
    if (!price) return label;
    // The price ends and the currency code begins a small gap either side of the centre line.
    const float half = size.x / 2 - 60;
    Text* p = AddText(button->node(), "PriceLabel", {-half / 2 - 7, -40}, {half, 56}, 46, {},
                      SkinColor::WindowsButtons);
    p->alignment = TextAnchor::MiddleRight;
    p->fontStyle = FontStyle::Bold;
    Text* c = AddText(button->node(), "CurrencyLabel", {half / 2 + 7, -40}, {half, 56}, 38, {},
                      SkinColor::WindowsButtons);
    c->alignment = TextAnchor::MiddleLeft;
    *price = p;
    *currency = c;
    return label;
}

// The header: the consumable's icon and the window's title.
void AddHeader(Node* content, float top, MessageDialog::Kind kind, const std::string& titleKey) {
    Image* icon = AddPicture(content, "Icon", {0, top}, {130, 130}, SkinColor::WindowsText);
    MessageDialog::LoadIcon(icon, kind);
    Text* title = AddText(content, "Title", {0, top - 115}, {960, 96}, 74, titleKey);
    title->fontStyle = FontStyle::Bold;
}

// The close button: the secondary action, narrower and lower than the others.
UIButton* AddCloseButton(Node* content, float y, std::function<void()> onClick) {
    UIButton* button =
        AddButton(content, "CloseButton", {0, y}, "Common_Close", std::move(onClick), {480, 120});
    MakeSecondary(button);
    Text* label = button->node()->Find("Label")->GetComponent<Text>();
    label->fontSize = 48;
    label->minFontSize = 30;
    return button;
}

struct Names {
    std::string use;  // "Hint": HintButton, DisabledHintButton, HintButtonLabel, ...
};

// The body shared by the hint, skip and time windows.
void BuildConsumableWindow(Node& root, ConsumableWindow& window, MessageDialog::Kind kind,
                           const std::string& titleKey, const std::string& word) {
    constexpr float kPanelHeight = 1460;
    KeepAboveBanner(root);
    Node* content = BuildWideFrame(root, window, kPanelHeight);
    window.content = RectTransform::Of(content);
    AddHeader(content, 615, kind, titleKey);

    // Room for three lines at full size (a two-line text and the count line); longer texts shrink.
    window.message = AddText(content, "Message", {0, 300}, {960, 250}, 50);
    window.message->minFontSize = 34;
    window.message->lineSpacing = 1.05f;

    const Vec2 wide{820, 140};
    UIButton* use = AddButton(
        content, word + "Button", {0, 75}, "", [&window] { window.OnUseButtonClick(); }, wide);
    window.useButton = use->node();
    window.useButtonLabel = LabelOf(use, word + "ButtonLabel");
    UIButton* greyedUse = AddGreyed(content, "Disabled" + word + "Button", {0, 75}, wide);
    window.disabledUseButton = greyedUse->node();
    window.disabledUseButtonLabel = LabelOf(greyedUse, "Disabled" + word + "ButtonLabel");

    // Using what the player has is the primary action; earning and buying are the others.
    UIButton* ads = AddButton(
        content, "AdsButton", {0, -95}, "", [&window] { window.OnAdsButtonClick(); }, wide);
    MakeSecondary(ads);
    window.adsButtonLabel = LabelOf(ads, "AdsButtonLabel");

    const Vec2 buySize{820, kBuyHeight};
    UIButton* buy = AddButton(
        content, "BuyButton", {0, -285}, "", [&window] { window.OnBuyButtonClick(); }, buySize);
    window.buyButton = buy->node();
    window.buyButtonLabel = AddBuyFace(buy, buySize, &window.priceLabel, &window.currencyLabel);
    window.buyButtonLabel->node()->SetName("BuyButtonLabel");
    MakeSecondary(buy);
    UIButton* greyedBuy = AddGreyed(content, "DisabledBuyButton", {0, -285}, buySize);
    window.disabledBuyButton = greyedBuy->node();
    window.disabledBuyButtonLabel = AddBuyFace(greyedBuy, buySize, nullptr, nullptr);
    window.disabledBuyButtonLabel->node()->SetName("DisabledBuyButtonLabel");
    MakeSecondary(greyedBuy);

    AddCloseButton(content, -525, [&window] { window.OnCloseButtonClick(); });
}

void BuildHintWindow(Node& root) {
    auto* window = root.AddComponent<HintWindow>();
    BuildConsumableWindow(root, *window, MessageDialog::Kind::Hint, "HintWindow_Title", "Hint");
}

void BuildSkipWindow(Node& root) {
    auto* window = root.AddComponent<SkipWindow>();
    BuildConsumableWindow(root, *window, MessageDialog::Kind::Skip, "SkipWindow_Title", "Skip");
}

void BuildTimeWindow(Node& root) {
    auto* window = root.AddComponent<TimeWindow>();
    BuildConsumableWindow(root, *window, MessageDialog::Kind::Time, "TimeWindow_Title", "Time");
}

// One row of the store: the icon and description, and the panel with its two buttons.
Text* AddStoreRow(Node* content, float y, StoreProductPanel::ProductType type, const std::string& name,
                  MessageDialog::Kind kind) {
    Image* icon = AddPicture(content, name + "Icon", {-410, y + 95}, {110, 110}, SkinColor::WindowsText);
    MessageDialog::LoadIcon(icon, kind);
    Text* description = AddText(content, name + "Ddescription", {65, y + 95}, {810, 160}, 42);
    description->alignment = TextAnchor::MiddleLeft;
    description->minFontSize = 30;

    RectTransform* panelRect =
        AddRect(content, name + "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y - 90}, {960, kBuyHeight});
    auto* panel = panelRect->node()->AddComponent<StoreProductPanel>();
    panel->product = type;
    panel->countLabel = description;
    const Vec2 half{470, kBuyHeight};
    UIButton* ads = AddButton(
        panelRect->node(), "AdsButton", {-245, 0}, "", [panel] { panel->OnAdsButtonClick(); }, half);
    MakeSecondary(ads);
    panel->adsButtonLabel = LabelOf(ads, "AdsButtonLabel");
    panel->adsButtonLabel->fontSize = 46;
    RectTransform::Of(panel->adsButtonLabel->node())->sizeDelta = {half.x - 90, half.y - 30};
    UIButton* buy = AddButton(
        panelRect->node(), "BuyButton", {245, 0}, "", [panel] { panel->OnBuyButtonClick(); }, half);
    panel->buyButton = buy->node();
    panel->buyButtonLabel = AddBuyFace(buy, half, &panel->priceLabel, &panel->currencyLabel);
    panel->buyButtonLabel->node()->SetName("BuyButtonLabel");
    UIButton* greyed = AddGreyed(panelRect->node(), "DisabledBuyButton", {245, 0}, half);
    panel->disabledBuyButton = greyed->node();
    panel->disabledBuyButtonLabel = AddBuyFace(greyed, half, nullptr, nullptr);
    panel->disabledBuyButtonLabel->node()->SetName("DisabledBuyButtonLabel");
    return description;
}

void BuildStoreWindow(Node& root) {
    auto* window = root.AddComponent<StoreWindow>();
    // Fits above the banner on a 9:16 screen: the title, three rows of 440 and the close button, which
    // keeps a margin above the frame's lower edge.
    constexpr float kPanelHeight = 1600;
    KeepAboveBanner(root);
    Node* content = BuildWideFrame(root, *window, kPanelHeight);
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 722}, {960, 100}, 76, "StoreWindow_Title");
    title->fontStyle = FontStyle::Bold;
    window->skipsDdescription =
        AddStoreRow(content, 480, StoreProductPanel::ProductType::Skips, "Skips", MessageDialog::Kind::Skip);
    window->hintsDdescription =
        AddStoreRow(content, 40, StoreProductPanel::ProductType::Hints, "Hints", MessageDialog::Kind::Hint);
    window->timesDdescription =
        AddStoreRow(content, -400, StoreProductPanel::ProductType::Times, "Times", MessageDialog::Kind::Time);
    AddCloseButton(content, -708, [window] { window->OnCloseButtonClick(); });
}

}  // namespace

std::vector<std::string> ConsumablesWindowNames() {
    return {"HintWindow", "SkipWindow", "TimeWindow", "StoreWindow"};
}

void RegisterConsumablesWindows() {
    const std::string prefix = WindowsManager::kResourcePrefix;
    Prefabs::Register(prefix + "HintWindow", BuildHintWindow);
    Prefabs::Register(prefix + "SkipWindow", BuildSkipWindow);
    Prefabs::Register(prefix + "TimeWindow", BuildTimeWindow);
    Prefabs::Register(prefix + "StoreWindow", BuildStoreWindow);
    RegisterWindowCommands();
}

}  // namespace qv
