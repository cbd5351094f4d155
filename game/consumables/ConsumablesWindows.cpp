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
#include "game/ui/UIButton.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

using namespace WindowParts;

constexpr float kGreyedAlpha = 0.4f;
constexpr float kBuyHeight = 180;

Text* LabelOf(UIButton* button, const std::string& name) {
    Node* label = button->node()->Find("Label");
    label->SetName(name);
    return label->GetComponent<Text>();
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
    rect->anchoredPosition = {0, price ? 30.0f : 0.0f};
    rect->sizeDelta = {size.x - 120, price ? 80.0f : size.y - 40};
    if (!price) return label;
    Text* p = AddText(button->node(), "PriceLabel", {-8, -42}, {size.x / 2 - 60, 60}, 50, {}, SkinColor::WindowsButtons);
    p->alignment = TextAnchor::MiddleRight;
    p->fontStyle = FontStyle::Bold;
    Text* c = AddText(button->node(), "CurrencyLabel", {8 + (size.x / 2 - 60) / 2 + 8 - (size.x / 2 - 60) / 2, -42},
                      {size.x / 2 - 60, 60}, 40, {}, SkinColor::WindowsButtons);
    RectTransform::Of(c->node())->anchoredPosition = {(size.x / 2 - 60) / 2 + 8, -42};
    RectTransform::Of(p->node())->anchoredPosition = {-(size.x / 2 - 60) / 2 - 8, -42};
    c->alignment = TextAnchor::MiddleLeft;
    *price = p;
    *currency = c;
    return label;
}

// The header: the consumable's icon and the window's title.
void AddHeader(Node* content, float top, MessageDialog::Kind kind, const std::string& titleKey) {
    Image* icon = AddPicture(content, "Icon", {0, top}, {150, 150}, SkinColor::WindowsText);
    MessageDialog::LoadIcon(icon, kind);
    Text* title = AddText(content, "Title", {0, top - 125}, {960, 100}, 78, titleKey);
    title->fontStyle = FontStyle::Bold;
}

UIButton* AddCloseButton(Node* content, float y, std::function<void()> onClick) {
    UIButton* button = AddButton(content, "CloseButton", {0, y}, "Common_Close", std::move(onClick), {520, 130});
    return button;
}

struct Names {
    std::string use;  // "Hint": HintButton, DisabledHintButton, HintButtonLabel, ...
};

// The body shared by the hint, skip and time windows.
void BuildConsumableWindow(Node& root, ConsumableWindow& window, MessageDialog::Kind kind, const std::string& titleKey,
                           const std::string& word) {
    constexpr float kPanelHeight = 1420;
    Node* content = BuildWideFrame(root, window, kPanelHeight);
    window.content = RectTransform::Of(content);
    AddHeader(content, 590, kind, titleKey);

    window.message = AddText(content, "Message", {0, 270}, {960, 280}, 52);
    window.message->lineSpacing = 1.1f;

    const Vec2 wide{820, BUTTON_HEIGHT};
    UIButton* use = AddButton(content, word + "Button", {0, 50}, "", [&window] { window.OnUseButtonClick(); }, wide);
    window.useButton = use->node();
    window.useButtonLabel = LabelOf(use, word + "ButtonLabel");
    UIButton* greyedUse = AddGreyed(content, "Disabled" + word + "Button", {0, 50}, wide);
    window.disabledUseButton = greyedUse->node();
    window.disabledUseButtonLabel = LabelOf(greyedUse, "Disabled" + word + "ButtonLabel");

    UIButton* ads = AddButton(content, "AdsButton", {0, -125}, "", [&window] { window.OnAdsButtonClick(); }, wide);
    window.adsButtonLabel = LabelOf(ads, "AdsButtonLabel");

    const Vec2 buySize{820, kBuyHeight};
    UIButton* buy = AddButton(content, "BuyButton", {0, -320}, "", [&window] { window.OnBuyButtonClick(); }, buySize);
    window.buyButton = buy->node();
    window.buyButtonLabel = AddBuyFace(buy, buySize, &window.priceLabel, &window.currencyLabel);
    window.buyButtonLabel->node()->SetName("BuyButtonLabel");
    UIButton* greyedBuy = AddGreyed(content, "DisabledBuyButton", {0, -320}, buySize);
    window.disabledBuyButton = greyedBuy->node();
    window.disabledBuyButtonLabel = AddBuyFace(greyedBuy, buySize, nullptr, nullptr);
    window.disabledBuyButtonLabel->node()->SetName("DisabledBuyButtonLabel");

    AddCloseButton(content, -535, [&window] { window.OnCloseButtonClick(); });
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
    Image* icon = AddPicture(content, name + "Icon", {-400, y + 105}, {120, 120}, SkinColor::WindowsText);
    MessageDialog::LoadIcon(icon, kind);
    Text* description = AddText(content, name + "Ddescription", {70, y + 105}, {800, 170}, 44);
    description->alignment = TextAnchor::MiddleLeft;

    RectTransform* panelRect = AddRect(content, name + "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y - 85}, {960, kBuyHeight});
    auto* panel = panelRect->node()->AddComponent<StoreProductPanel>();
    panel->product = type;
    const Vec2 half{460, kBuyHeight};
    UIButton* ads = AddButton(panelRect->node(), "AdsButton", {-245, 0}, "", [panel] { panel->OnAdsButtonClick(); }, half);
    panel->adsButtonLabel = LabelOf(ads, "AdsButtonLabel");
    RectTransform::Of(panel->adsButtonLabel->node())->sizeDelta = {half.x - 70, half.y - 40};
    UIButton* buy = AddButton(panelRect->node(), "BuyButton", {245, 0}, "", [panel] { panel->OnBuyButtonClick(); }, half);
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
    constexpr float kPanelHeight = 1800;
    Node* content = BuildWideFrame(root, *window, kPanelHeight);
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 800}, {960, 110}, 80, "StoreWindow_Title");
    title->fontStyle = FontStyle::Bold;
    window->skipsDdescription =
        AddStoreRow(content, 510, StoreProductPanel::ProductType::Skips, "Skips", MessageDialog::Kind::Skip);
    window->hintsDdescription =
        AddStoreRow(content, 40, StoreProductPanel::ProductType::Hints, "Hints", MessageDialog::Kind::Hint);
    window->timesDdescription =
        AddStoreRow(content, -430, StoreProductPanel::ProductType::Times, "Times", MessageDialog::Kind::Time);
    AddCloseButton(content, -780, [window] { window->OnCloseButtonClick(); });
}

}  // namespace

std::vector<std::string> ConsumablesWindowNames() { return {"HintWindow", "SkipWindow", "TimeWindow", "StoreWindow"}; }

void RegisterConsumablesWindows() {
    const std::string prefix = WindowsManager::RESOURCE_PREFIX;
    Prefabs::Register(prefix + "HintWindow", BuildHintWindow);
    Prefabs::Register(prefix + "SkipWindow", BuildSkipWindow);
    Prefabs::Register(prefix + "TimeWindow", BuildTimeWindow);
    Prefabs::Register(prefix + "StoreWindow", BuildStoreWindow);
}

}  // namespace qv
