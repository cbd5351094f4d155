// The consent window's buttons and its resource.
#include "game/ads/GDPRWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/os/OsServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/DeploymentSettings.h"
#include "game/ui/UIButton.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// openFromSettings is read here once, so whoever opens the window has to set it before Start runs.
// Asked at any other time, the question hides its close button.
void GDPRWindow::Start() {
    WideWindow::Start();
    if (closeButton) closeButton->SetActive(openFromSettings);
}

// Outside the settings the click is swallowed, so tapping beside the window does not get the
// player past the question without a Yes or No.
void GDPRWindow::OnOutsideClick() {
    if (openFromSettings) WideWindow::OnOutsideClick();
}

// Close comes before the event, so listeners run when closing has already been asked for. OnYes is
// a member, so this object has to outlive the Close call.
void GDPRWindow::OnYesButtonClick() {
    WindowsHooks::PlaySound("tap");
    Close();
    OnYes.Invoke();
}

// Same order as the Yes button: sound, Close, then the event.
void GDPRWindow::OnNoButtonClick() {
    WindowsHooks::PlaySound("tap");
    Close();
    OnNo.Invoke();
}

// Closes without invoking OnYes or OnNo, so listeners get no answer and an earlier choice is not
// overwritten from here.
void GDPRWindow::OnCloseButtonClick() {
    WindowsHooks::PlaySound("tap");
    Close();
}

void GDPRWindow::OnLearnMoreLinkClick() { OsServices::OpenUrl(DeploymentSettings::Current().gdprInfoUrl); }

void GDPRWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("openFromSettings", openFromSettings);
}

namespace {

using namespace WindowParts;

// The button callbacks capture the raw window pointer. That holds because the buttons sit below
// the root node that carries the window component.
void BuildGDPRWindow(Node& root) {
    auto* window = root.AddComponent<GDPRWindow>();
    Node* content = BuildWideFrame(root, *window, 1240);
    window->content = RectTransform::Of(content);
    Text* title = AddText(content, "Title", {0, 500}, {940, 110}, 80, "GDPRWindow_Title");
    title->fontStyle = FontStyle::Bold;
    title->alignment = TextAnchor::MiddleCenter;
    Text* message = AddText(content, "Message", {0, 220}, {940, 420}, 50, "GDPRWindow_Message");
    message->alignment = TextAnchor::MiddleCenter;
    // Long translations shrink from size 50 down to 30 to stay inside the box.
    message->bestFit = true;
    message->minFontSize = 30;
    AddButton(content, "YesButton", {0, -90}, "GDPRWindow_Yes", [window] { window->OnYesButtonClick(); },
              {760, BUTTON_HEIGHT});
    AddButton(content, "NoButton", {0, -270}, "GDPRWindow_No", [window] { window->OnNoButtonClick(); },
              {760, BUTTON_HEIGHT});
    UIButton* link = AddButton(content, "LearnMoreLink", {0, -440}, "GDPRWindow_LearnMore",
                               [window] { window->OnLearnMoreLinkClick(); }, {760, 110});
    (void)link;
    window->closeButton = AddButton(content, "CloseButton", {440, 530}, "", [window] { window->OnCloseButtonClick(); },
                                    {110, 110})
                              ->node();
    // The sign is written straight into the label; a button without a Label child or Text is left
    // as it is.
    if (Text* x = window->closeButton->Find("Label") ? window->closeButton->Find("Label")->GetComponent<Text>() : nullptr)
        x->SetText("\u00d7");
}

}  // namespace

void RegisterAdsWindows() { Prefabs::Register(std::string(WindowsManager::RESOURCE_PREFIX) + "GDPRWindow", BuildGDPRWindow); }

}  // namespace qv
