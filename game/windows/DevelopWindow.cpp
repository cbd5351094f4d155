// The developer window's actions and its resource.
#include "game/windows/DevelopWindow.h"

#include <functional>
#include <string>
#include <tuple>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/Info.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIButton.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Builds the developer window and carries out its actions. The rows come from one table that ties
// each button to a member function. The two actions that alter progress go through Confirm, which
// puts a question in front of them and, on Yes, runs the action and then loads the lobby; the
// other buttons act at once. The skin label made by the builder is filled in when the window
// starts.
constexpr const char* kLobby = "Lobby";

// A question whose Yes runs `action` and then opens the lobby; No only closes it.
void Confirm(const char* messageKey, std::function<void()> action) {
    // The cast gives null both when no window came back and when it is of another type; in either
    // case the action is not run.
    auto* dialog = dynamic_cast<ConfirmDialog*>(WindowsManager::ShowWindow("ConfirmDialog", false));
    if (!dialog) {
        Log::Error("windows", "the developer window's question could not be shown");
        return;
    }
    // Has to be set before the dialog starts, since that is when the icon for the kind is loaded.
    dialog->kind = MessageDialog::Kind::Question;
    if (dialog->message) dialog->message->SetText(Strings::Get(messageKey).ToString());
    dialog->closeOnYes = false;
    // The action is moved into the handler because Confirm returns long before the answer comes.
    dialog->OnYes.Set([action = std::move(action)] {
        action();
        WindowsHooks::LoadScene(kLobby);
    });
}

}  // namespace

// Compares addresses, not contents, so the profile's skin must point into the catalogue's own
// list. A null skin or a copy of an entry gives -1.
int DevelopWindow::CurrentSkinIndex() {
    const SkinInfo* skin = Profile::currentSkin();
    for (size_t i = 0; i < Info::skins.size(); ++i)
        if (&Info::skins[i] == skin) return static_cast<int>(i);
    return -1;
}

void DevelopWindow::Start() {
    WideWindow::Start();
    if (skinLabel) skinLabel->SetText(std::to_string(CurrentSkinIndex()));
}

void DevelopWindow::OnResetButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Confirm("ResetProgress_Message", [] {
        Profile::Reset();
        AdsManager::Reset();
    });
}

void DevelopWindow::OnCompleteAllButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Confirm("CompleteAllLevels_Message", [] { Profile::CompleteAll(); });
}

void DevelopWindow::OnSkinButtonClick() {
    SoundManager::PlaySoundFX("tap");
    WindowsHooks::LoadScene(ScenesManager::currentScene());
}

void DevelopWindow::OnGDPRButtonClick() {
    SoundManager::PlaySoundFX("tap");
    AdsManager::ChangeGDPR(true);
}

void DevelopWindow::OnCloseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

void DevelopWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("skin", CurrentSkinIndex());
}

namespace {

using namespace WindowParts;

void BuildDevelopWindow(Node& root) {
    auto* window = root.AddComponent<DevelopWindow>();
    Node* content = BuildWideFrame(root, *window, 1180);
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 470}, {800, 100}, 68, "DevelopWindow_Title");
    title->fontStyle = FontStyle::Bold;
    title->alignment = TextAnchor::MiddleCenter;
    using Handler = void (DevelopWindow::*)();
    const std::tuple<const char*, const char*, Handler> rows[] = {
        {"ResetButton", "DevelopWindow_Reset", &DevelopWindow::OnResetButtonClick},
        {"CompleteAllButton", "DevelopWindow_CompleteAll", &DevelopWindow::OnCompleteAllButtonClick},
        {"SkinButton", "DevelopWindow_Skin", &DevelopWindow::OnSkinButtonClick},
        {"GDPRButton", "DevelopWindow_GDPR", &DevelopWindow::OnGDPRButtonClick},
        {"CloseButton", "Common_Close", &DevelopWindow::OnCloseButtonClick},
    };
    // The five rows land at 300, 135, -30, -195 and -360; a step of 165 with buttons 140 high
    // leaves a gap of 25.
    float y = 300;
    for (const auto& [name, key, handler] : rows) {
        // The member pointer is captured by value, as the table is local and has gone by the time
        // a click arrives.
        UIButton* button = AddButton(content, name, {0, y}, key, [window, handler = handler] { (window->*handler)(); },
                                     {760, 140});
        if (Text* label = button->node()->Find("Label")->GetComponent<Text>()) label->minFontSize = 30;
        y -= 165;
    }
    Text* skin = AddText(content, "SkinLabel", {330, 140}, {120, 80}, 44);
    skin->alignment = TextAnchor::MiddleCenter;
    window->skinLabel = skin;
}

}  // namespace

void RegisterDevelopWindow() {
    Prefabs::Register(std::string(WindowsManager::kResourcePrefix) + "DevelopWindow", BuildDevelopWindow);
}

}  // namespace qv
