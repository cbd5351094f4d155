// Layouts of the settings and languages windows.
#include "game/windows/SettingsWindowPrefabs.h"

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/LobbyIcons.h"
#include "game/ui/UIButton.h"
#include "game/windows/LanguagesWindow.h"
#include "game/windows/LanguagesWindowButton.h"
#include "game/windows/SettingsWindow.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

using namespace WindowParts;
using LobbyIcons::Icon;

// Builds the settings window, the languages window and the template of its language buttons in
// code, and registers each builder under a resource name. A builder adds the window component to
// the root first, since the frame and the click handlers need its pointer, and then stores the
// widgets the window works with in the component's public fields. The handlers capture that
// pointer raw, which relies on the buttons and the component sharing one root. Registration has to
// come before the first request for one of these windows.
constexpr const char* kLanguageButtonPrefab = "LanguagesWindow/Button";
constexpr Vec2 kRowButton{820, kButtonHeight};
// Distance between the centres of neighbouring rows; the settings window folds a hidden row by
// this same distance, which it measures from the positions.
constexpr float kRowStep = 180;

Image* AddButtonIcon(Node* button, const std::string& name, float x, Icon icon) {
    Image* image = AddShape(button, name, {x, 0}, {84, 84}, SkinColor::WindowsButtons);
    image->sprite = LobbyIcons::Get(icon);
    image->preserveAspect = true;
    // The icon lies on top of its button, so it must not take the taps meant for the button.
    image->raycastTarget = false;
    return image;
}

// The label of a row button stays between the icon on its left and its mirror place on the right,
// so a long or wrapped label is still centred and never runs under the icon.
void KeepLabelClearOfIcon(UIButton* button) {
    // The icon's centre is 90 from the button's left edge and its half width is 42, so its right
    // edge lies 410 - 90 - 42 = 278 left of the button's centre. The 90 and the 42 must follow the
    // position and the size given to AddButtonIcon.
    constexpr float kIconRight = kRowButton.x / 2 - 90 - 42;
    constexpr float kGap = 14;
    RectTransform* label = RectTransform::Of(button->node()->Find("Label"));
    // Twice the free half width: 2 x (278 - 14) = 528, which spans -264 to 264 around the centre.
    // The button must have a child named "Label", as the result is used unchecked.
    label->sizeDelta.x = 2 * (kIconRight - kGap);
}

void BuildSettingsWindow(Node& root) {
    auto* window = root.AddComponent<SettingsWindow>();
    constexpr float kHeight = 1180;
    Node* content = BuildWideFrame(root, *window, kHeight);
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 480}, {960, 120}, 84, "SettingsWindow_Title");
    title->fontStyle = FontStyle::Bold;

    // Rows go down from here by the row step: 300, 120, -60, -240.
    float y = 300;
    UIButton* sound = AddButton(content, "SoundButton", {0, y}, "SettingsWindow_Sound",
                                [window] { window->OnSoundButtonClick(); }, kRowButton);
    // Both sound icons take the same place, x = -410 + 90 = -320; the window shows one and hides
    // the other by the sound switch.
    window->soundOnIcon = AddButtonIcon(sound->node(), "SoundOnIcon", -kRowButton.x / 2 + 90, Icon::SoundOn)->node();
    window->soundOffIcon = AddButtonIcon(sound->node(), "SoundOffIcon", -kRowButton.x / 2 + 90, Icon::SoundOff)->node();
    KeepLabelClearOfIcon(sound);
    MakeSecondary(sound);
    y -= kRowStep;
    UIButton* language = AddButton(content, "LanguageButton", {0, y}, "SettingsWindow_Language",
                                   [window] { window->OnLanguageButtonClick(); }, kRowButton);
    AddButtonIcon(language->node(), "Icon", -kRowButton.x / 2 + 90, Icon::Language);
    KeepLabelClearOfIcon(language);
    // The code sits at the mirror place of the icon, x = 320, and has no text key because the
    // window writes it at run time.
    window->languageLabel = AddText(language->node(), "LanguageLabel", {kRowButton.x / 2 - 90, 0}, {120, 80}, 50, {},
                                    SkinColor::WindowsButtons);
    window->languageLabel->fontStyle = FontStyle::Bold;
    MakeSecondary(language);
    y -= kRowStep;
    UIButton* policy = AddButton(content, "PolicyButton", {0, y}, "SettingsWindow_Privacy",
                                 [window] { window->OnPolicyButtonClick(); }, kRowButton);
    AddButtonIcon(policy->node(), "Icon", -kRowButton.x / 2 + 90, Icon::Privacy);
    KeepLabelClearOfIcon(policy);
    MakeSecondary(policy);
    y -= kRowStep;
    UIButton* gdpr = AddButton(content, "GDPRButton", {0, y}, "SettingsWindow_GDPR",
                               [window] { window->OnGDPRButtonClick(); }, kRowButton);
    AddButtonIcon(gdpr->node(), "Icon", -kRowButton.x / 2 + 90, Icon::Gdpr);
    KeepLabelClearOfIcon(gdpr);
    MakeSecondary(gdpr);
    // The window needs this node to hide the row for players outside the EU. Being the last row,
    // it leaves its gap just above Close.
    window->gdprButton = gdpr->node();
    AddButton(content, "CloseButton", {0, -450}, "Common_Close", [window] { window->OnCloseButtonClick(); });
}

void BuildLanguageButton(Node& root) {
    // The same size as the shape below and as the grid's cells in the languages window; change all
    // three together.
    RectTransform::Of(&root)->sizeDelta = {440, 130};
    auto* button = root.AddComponent<LanguagesWindowButton>();
    UIButton* shape = AddButton(&root, "Shape", {0, 0}, {}, nullptr, {440, 130});
    MakeSecondary(shape);  // the current language turns solid when the window starts
    // The whole template is the button: the shape's own button gives its clicks to the template's.
    (void)shape->onClick.Connect([button] { button->OnButtonClick(); });
    button->label = shape->node()->Find("Label")->GetComponent<Text>();
}

void BuildLanguagesWindow(Node& root) {
    auto* window = root.AddComponent<LanguagesWindow>();
    constexpr float kHeight = 900;
    Node* content = BuildWideFrame(root, *window, kHeight);
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 340}, {960, 120}, 84, "LanguagesWindow_Title");
    title->fontStyle = FontStyle::Bold;
    // Room for four rows of two buttons: 2 x 440 + 40 = 920 of the 960 in width, and 4 x 130 + 3 x
    // 30 = 610 in height. A fifth row would run past the list.
    RectTransform* list = AddRect(content, "Buttons", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -70}, {960, 610});
    auto* grid = list->node()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {440, 130};
    grid->spacing = {40, 30};
    grid->columnCount = 2;
    Node* source = Prefabs::Instantiate(kLanguageButtonPrefab, list->node());
    source->SetName("SourceButton");
    // Inactive, so that the template itself is not seen as one more language.
    source->SetActive(false);
    window->sourceButton = source;
    window->sourceButtonPrefab = kLanguageButtonPrefab;
}

}  // namespace

// Bare names, as WindowsManager::ShowWindow takes them; the resource prefix is added only for the
// registration below.
std::vector<std::string> SettingsWindowNames() { return {SettingsWindow::kName, LanguagesWindow::kName}; }

void RegisterSettingsWindows() {
    // A std::string, so that the + below joins texts; two C strings cannot be added.
    const std::string prefix = WindowsManager::kResourcePrefix;
    // The languages window's builder instantiates this prefab by name, so it has to be registered
    // by the time that window is built.
    Prefabs::Register(kLanguageButtonPrefab, BuildLanguageButton);
    Prefabs::Register(prefix + SettingsWindow::kName, BuildSettingsWindow);
    Prefabs::Register(prefix + LanguagesWindow::kName, BuildLanguagesWindow);
}

}  // namespace qv
