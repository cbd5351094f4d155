// Layouts of the message, confirmation, waiting and pause windows.
#include "game/windows/StandardWindows.h"

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIButton.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/PauseWindow.h"
#include "game/windows/WaitingWindow.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

using namespace WindowParts;

// Builds the two dialogs, the waiting window and the pause window in code and registers each
// builder under its prefixed resource name. Every builder adds the component to the root, lets a
// shared frame helper make the surroundings, and stores in the component the widgets it needs at
// run time. The buttons pass their clicks to the component through a raw pointer, which relies on
// both living under the same root.
constexpr float kDialogHeight = 760;
constexpr Vec2 kMessageSize{940, 260};
constexpr float kMessageY = 10;
// Below the message: its box is 260 high around y = 10, so it ends at 10 - 130 = -120, and the
// answers are centred 130 lower.
constexpr float kAnswerY = -250;

void BuildMessageDialog(Node& root) {
    auto* dialog = root.AddComponent<MessageDialog>();
    Node* content = BuildTopFrame(root, *dialog, kDialogHeight, &dialog->icon);
    dialog->content = RectTransform::Of(content);
    // No text key here, as the words differ with each showing and are written into the field
    // later.
    dialog->message = AddText(content, "Message", {0, kMessageY}, kMessageSize, 56);
    AddButton(content, "OkButton", {0, kAnswerY}, "MessageDialog_Ok", [dialog] { dialog->OnOkButtonClick(); });
}

void BuildConfirmDialog(Node& root) {
    auto* dialog = root.AddComponent<ConfirmDialog>();
    Node* content = BuildTopFrame(root, *dialog, kDialogHeight, &dialog->icon);
    dialog->content = RectTransform::Of(content);
    dialog->message = AddText(content, "Message", {0, kMessageY}, kMessageSize, 56);
    // Narrower than the settings rows so that two fit side by side: at -235 and 235 they span -445
    // to -25 and 25 to 445, leaving 50 between them inside the message's width of 940.
    const Vec2 answer{420, kButtonHeight};
    AddButton(content, "YesButton", {-235, kAnswerY}, "ConfirmDialog_Yes", [dialog] { dialog->OnYesButtonClick(); },
              answer);
    MakeSecondary(AddButton(content, "NoButton", {235, kAnswerY}, "ConfirmDialog_No",
                            [dialog] { dialog->OnNoButtonClick(); }, answer));
}

void BuildWaitingWindow(Node& root) {
    auto* window = root.AddComponent<WaitingWindow>();
    // No buttons are made here: the opener closes the window, or a tap outside does where
    // WaitingWindow::Show allowed it.
    Node* box = BuildCenterFrame(root, *window, {820, 300});
    window->message = AddText(box, "Message", {0, 0}, {740, 220}, 56);
}

void BuildPauseWindow(Node& root) {
    auto* window = root.AddComponent<PauseWindow>();
    Node* content = BuildWideFrame(root, *window, 1000);
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 390}, {960, 110}, 84, "PauseWindow_Title");
    title->fontStyle = FontStyle::Bold;
    // Like the level label below, made without a text key, because the text depends on the level
    // being played.
    window->episodeTitle = AddText(content, "EpisodeTitle", {0, 270}, {960, 80}, 50);
    window->episodeTitle->color = Color::White().WithAlpha(0.7f);
    window->levelLabel = AddText(content, "LevelLabel", {0, 190}, {960, 80}, 56);
    // Continue keeps the solid look as the main choice; Skip and Exit are made secondary. The
    // three stand 180 apart, at 30, -150 and -330.
    AddButton(content, "ContinueButton", {0, 30}, "PauseWindow_Continue",
              [window] { window->OnContinueButtonClick(); });
    MakeSecondary(
        AddButton(content, "SkipButton", {0, -150}, "PauseWindow_Skip", [window] { window->OnSkipButtonClick(); }));
    MakeSecondary(
        AddButton(content, "ExitButton", {0, -330}, "PauseWindow_Exit", [window] { window->OnExitButtonClick(); }));
}

}  // namespace

// These must match the names registered below, without the prefix.
std::vector<std::string> StandardWindowNames() {
    return {"MessageDialog", "ConfirmDialog", "WaitingWindow", "PauseWindow"};
}

void RegisterStandardWindows() {
    const std::string prefix = WindowsManager::kResourcePrefix;
    Prefabs::Register(prefix + "MessageDialog", BuildMessageDialog);
    Prefabs::Register(prefix + "ConfirmDialog", BuildConfirmDialog);
    Prefabs::Register(prefix + "WaitingWindow", BuildWaitingWindow);
    Prefabs::Register(prefix + "PauseWindow", BuildPauseWindow);
}

}  // namespace qv
