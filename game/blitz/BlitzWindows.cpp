// Layouts of the Blitz windows, from the shared window parts so that they follow every skin: the
// Blitz window with a section per mode (icon, start button, record, rules) under its title and help
// button; the finish window with the mode's icon in its header, its title, message and OK button.
#include "game/blitz/BlitzWindows.h"

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Sprites.h"
#include "engine/storage/AssetFiles.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/blitz/BlitzFinishWindow.h"
#include "game/blitz/BlitzWindow.h"
#include "game/ui/UIButton.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

using namespace WindowParts;

// Builds the Blitz window and the finish window from shared parts and registers both builders
// under their resource names. Each builder adds the window component first, since the frame, the
// button callbacks and the text handles all refer to it. Texts that depend on the profile are
// created empty here and filled by the window's own Start.
constexpr float kBlitzPanelHeight = 1220;
constexpr float kSectionStep = 380;

// A null image, an unresolved path or a failed load leaves the image as it was, so a missing
// picture does not stop the window from being built.
void LoadPicture(Image* image, const std::string& path) {
    if (image && AssetFiles::Resolve(path, AssetFiles::kSpriteExtensions))
        if (auto sprite = Sprites::Load(path)) image->sprite = std::move(sprite);
}

// One mode: its icon beside its start button, then its record and its rules.
void AddModeSection(Node* content, float top, const std::string& mode, const std::string& icon,
                    std::function<void()> onStart, Handle<Text>& record, Handle<Text>& description) {
    // Everything in the section is placed relative to `top`: with 330 the icon and button are
    // centred at 330, the record at 218 and the rules at 138.
    LoadPicture(AddPicture(content, mode + "Icon", {-330, top}, {120, 120}, SkinColor::WindowsText), icon);
    AddButton(content, mode + "Button", {60, top}, "BlitzWindow_" + mode, std::move(onStart), {520, 140});
    Text* r = AddText(content, mode + "Record", {0, top - 112}, {960, 70}, 52);
    r->fontStyle = FontStyle::Bold;
    r->wrap = false;
    // The handles belong to the window, and BlitzWindow::FillTexts writes the texts through them.
    record = r;
    Text* d = AddText(content, mode + "Description", {0, top - 192}, {920, 90}, 40);
    d->color = d->color.WithAlpha(0.8f);
    description = d;
}

void BuildBlitzWindow(Node& root) {
    auto* window = root.AddComponent<BlitzWindow>();
    Node* content = BuildWideFrame(root, *window, kBlitzPanelHeight);
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 500}, {700, 110}, 84, "BlitzWindow_Title");
    title->fontStyle = FontStyle::Bold;
    // The button has no text key; the question icon added below takes the place of a caption. The
    // callback keeps a plain window pointer, which holds because the button is part of the
    // window's own tree.
    UIButton* help = AddButton(content, "HelpButton", {430, 500}, "",
                               [window] { window->OnHelpButtonClick(); }, {120, 120});
    LoadPicture(AddPicture(help->node(), "Icon", {0, 0}, {72, 72}, SkinColor::WindowsButtons),
                MessageDialog::IconPath(MessageDialog::Kind::Question));
    AddModeSection(
        content, 330, "Easy", "Windows/Icons/blitzeasy_icon", [window] { window->OnEasyButtonClick(); },
        window->easyRecord, window->easyDescription);
    // At 75 the line lies between the easy rules, which end at 93, and the hard start button,
    // whose top is at -10.
    AddShape(content, "Divider", {0, 330 - 255}, {860, 4}, SkinColor::WindowsFrame, 0.6f);
    // The hard section's top is 330 - 380 - 30 = -80, which puts its rules at -272, clear of the
    // close button at -500.
    AddModeSection(
        content, 330 - kSectionStep - 30, "Hard", "Windows/Icons/blitzhard_icon",
        [window] { window->OnHardButtonClick(); }, window->hardRecord, window->hardDescription);
    AddButton(content, "CloseButton", {0, -500}, "Common_Close", [window] { window->OnCloseButtonClick(); },
              {480, 120});
}

void BuildBlitzFinishWindow(Node& root) {
    auto* window = root.AddComponent<BlitzFinishWindow>();
    // The player leaves through the OK button, which loads the lobby instead of closing the
    // window.
    window->closeOnClickOutside = false;
    Image* icon = nullptr;
    Node* content = BuildTopFrame(root, *window, 820, &icon);
    // The easy icon is the default; BlitzFinishWindow::Start replaces it after a hard run.
    LoadPicture(icon, "Windows/Icons/blitzeasy_icon_large");
    window->icon = icon;
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 120}, {940, 100}, 72, "BlitzFinishWindow_Title");
    title->fontStyle = FontStyle::Bold;
    // No text key, because the message depends on the score and the earlier record, which Start
    // reads.
    window->message = AddText(content, "Message", {0, -45}, {940, 210}, 56);
    AddButton(content, "OkButton", {0, -275}, "BlitzFinishWindow_Ok",
              [window] { window->OnOkButtonClick(); });
}

}  // namespace

std::vector<std::string> BlitzWindowNames() {
    return {BlitzWindow::kName, BlitzFinishWindow::kName};
}

void RegisterBlitzWindows() {
    const std::string prefix = WindowsManager::kResourcePrefix;
    // The key is the resource prefix followed by the window's kName, so a renamed window stays in
    // step with its registration and with BlitzWindowNames.
    Prefabs::Register(prefix + BlitzWindow::kName, BuildBlitzWindow);
    Prefabs::Register(prefix + BlitzFinishWindow::kName, BuildBlitzFinishWindow);
}

}  // namespace qv
