// The consent window's buttons and its resource.
#include "game/windows/GDPRWindow.h"

#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConsentPrompt.h"
#include "game/core/DeploymentSettings.h"
#include "game/localization/Strings.h"
#include "game/sound/SoundManager.h"
#include "game/ui/RectTransformAdjuster.h"
#include "game/ui/UIButton.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Asks for the consent answer and reports it to the caller. The ads manager is given a prompt
// object whose Ask opens the window, notes where it was opened from and attaches handlers for the
// two answers and for the end of the hide. An answer button calls Close and then its callback, and
// the message confirming the choice waits for the hide to complete. The openFromSettings flag is
// read at start and on outside clicks, so it must be set right after the window is shown.
void GDPRWindow::Start() {
    WideWindow::Start();
    if (closeButton) closeButton->SetActive(openFromSettings);
}

void GDPRWindow::OnOutsideClick() {
    if (openFromSettings) WideWindow::OnOutsideClick();
}

void GDPRWindow::OnYesButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
    OnYes.Invoke();
}

void GDPRWindow::OnNoButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
    OnNo.Invoke();
}

void GDPRWindow::OnCloseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

void GDPRWindow::OnLearnMoreLinkClick() {
    OsServices::OpenUrl(DeploymentSettings::Current().gdprInfoUrl);
}

void GDPRWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("openFromSettings", openFromSettings);
}

namespace {

// Opens the consent window and confirms the answer with a message once the window has gone.
class GDPRConsentPrompt : public ConsentPrompt {
public:
    // False means the window could not be opened and the answer will not be called. True promises
    // only that it is open: leaving by the close button calls neither answer handler.
    bool Ask(bool fromSettings, std::function<void(bool yes)> answer) override {
        auto* window = dynamic_cast<GDPRWindow*>(WindowsManager::ShowWindow("GDPRWindow", false));
        // Stored even when null, so a failed opening does not leave the previous window in the
        // handle.
        window_ = window;
        if (!window) return false;
        window->openFromSettings = fromSettings;
        // Empty until an answer is given. The three handlers share it, which keeps it alive after
        // Ask has returned.
        auto answered = std::make_shared<std::optional<bool>>();
        window->OnYes.Add([answered, answer] {
            *answered = true;
            // Passed on at once, without waiting for the hide; only the confirming message waits.
            answer(true);
        });
        window->OnNo.Add([answered, answer] {
            *answered = false;
            answer(false);
        });
        window->OnHideComplete.Add([answered](Window*) {
            // Left by the close button or an outside click: no choice was made, so there is
            // nothing to confirm.
            if (!answered->has_value()) return;
            MessageDialog::Show(MessageDialog::Kind::GDPR,
                                Strings::Get(**answered ? "Appodeal_AnswerYes" : "Appodeal_AnswerNo").ToString());
        });
        return true;
    }

    Window* window() const override { return window_.Get(); }

private:
    Handle<GDPRWindow> window_;
};

// Has static storage because the ads manager is given its address and asks through it after
// registration has returned.
GDPRConsentPrompt consentPrompt;


using namespace WindowParts;

// The "learn more" link: an underlined text in the frame colour, a link rather than a third
// answer button.
void AddLearnMoreLink(Node* content, GDPRWindow* window, float y) {
    RectTransform* rect = AddRect(content, "LearnMoreLink", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {760, 100});
    Image* area = rect->node()->AddComponent<Image>();
    area->color = Color::Clear();  // takes the taps over the whole line
    auto* button = rect->node()->AddComponent<UIButton>();
    (void)button->onClick.Connect([window] { window->OnLearnMoreLinkClick(); });
    Text* label = AddText(rect->node(), "Label", {0, 6}, {760, 70}, 44, "GDPRWindow_LearnMore",
                          SkinColor::WindowsFrame);
    label->minFontSize = 30;
    Image* underline = AddShape(rect->node(), "Underline", {0, -34}, {300, 4}, SkinColor::WindowsFrame);
    // The bar takes no taps itself and leaves them to the clear area that carries the button.
    underline->raycastTarget = false;
}

void BuildGDPRWindow(Node& root) {
    auto* window = root.AddComponent<GDPRWindow>();
    root.AddComponent<RectTransformAdjuster>();  // the answer buttons stay above the banner
    Node* content = BuildWideFrame(root, *window, 1220);
    window->content = RectTransform::Of(content);
    Image* icon = AddPicture(content, "Icon", {0, 500}, {120, 120}, SkinColor::WindowsText);
    // The same kind is used for the confirming message, so the question and its confirmation share
    // one picture.
    MessageDialog::LoadIcon(icon, MessageDialog::Kind::GDPR);
    Text* title = AddText(content, "Title", {0, 385}, {900, 96}, 72, "GDPRWindow_Title");
    title->fontStyle = FontStyle::Bold;
    title->alignment = TextAnchor::MiddleCenter;
    Text* message = AddText(content, "Message", {0, 135}, {940, 370}, 46, "GDPRWindow_Message");
    message->alignment = TextAnchor::MiddleCenter;
    message->minFontSize = 30;
    for (const auto& [name, key, y] : {std::tuple{"YesButton", "GDPRWindow_Yes", -150.0f},
                                       std::tuple{"NoButton", "GDPRWindow_No", -305.0f}}) {
        // Compares the characters, where comparing the two pointers would compare addresses. The
        // click handler then needs to keep only this flag.
        const bool yes = std::string_view(name) == "YesButton";
        UIButton* answer = AddButton(
            content, name, {0, y}, key,
            [window, yes] { yes ? window->OnYesButtonClick() : window->OnNoButtonClick(); }, {760, 140});
        Text* label = answer->node()->Find("Label")->GetComponent<Text>();
        label->fontSize = 50;
        label->minFontSize = 30;
    }
    AddLearnMoreLink(content, window, -445);
    // Only from the settings: a round close button in the panel's top right corner.
    window->closeButton = AddCloseButton(content, {440, 520}, [window] { window->OnCloseButtonClick(); })->node();
}

}  // namespace

void RegisterConsentWindow() {
    // Both registrations are needed: the prompt opens the window by name, and the builder
    // registered below is what makes that window.
    AdsManager::SetConsentPrompt(&consentPrompt);
    Prefabs::Register(std::string(WindowsManager::kResourcePrefix) + "GDPRWindow", BuildGDPRWindow);
}

}  // namespace qv
