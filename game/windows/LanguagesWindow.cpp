// The languages window and its buttons.
#include "game/windows/LanguagesWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LocalLayout.h"
#include "game/ui/UIButton.h"
#include "game/windows/LanguagesWindowButton.h"
#include "game/windows/WindowParts.h"

namespace qv {

// Fills the window from a hidden template button: at start it makes one copy per available
// language, gives it that language and subscribes to its selection. A click goes from the engine
// button through the copy's own handler to the window, which switches the language and closes. A
// copy sets its label and highlight in its own start, so the language must be assigned right after
// the copy is made. If a copy cannot be made, the loop stops and the earlier ones stay.
void LanguagesWindow::Start() {
    WideWindow::Start();
    if (sourceButton) sourceButton->SetActive(false);
    buttons.clear();
    Node* parent = sourceButton ? sourceButton->parent() : nullptr;
    if (!parent) return;
    for (size_t i = 0; i < Localizing::availableLanguages().size(); ++i) {
        Node* copy = Prefabs::Instantiate(sourceButtonPrefab, parent);
        auto* button = copy ? copy->GetComponent<LanguagesWindowButton>() : nullptr;
        if (!button) {
            Log::Error("windows", "languages window: the button template \"{}\" could not be copied", sourceButtonPrefab);
            return;
        }
        copy->SetName("Button" + std::to_string(i));
        CopyLocalLayout(*sourceButton, *copy);
        copy->SetActive(true);
        button->language = Localizing::availableLanguages()[i];
        button->OnSelect.Add([this](LanguagesWindowButton* b) { OnButtonSelect(b); });
        buttons.push_back(button);
    }
}

// A null button changes no language, but the window still closes.
void LanguagesWindow::OnButtonSelect(LanguagesWindowButton* button) {
    SoundManager::PlaySoundFX("tap");
    if (button) Localizing::SetCurrentLanguage(button->language);
    Close();
}

void LanguagesWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("buttons", static_cast<int>(buttons.size()));
}

void LanguagesWindowButton::Awake() {
    if (auto* b = node()->GetComponent<Button>()) click_ = b->onClick.Connect([this] { OnButtonClick(); });
}

void LanguagesWindowButton::Start() {
    // The name is looked up in the button's own language rather than the current one, so speakers
    // can recognise it whatever language is in use.
    if (!language.empty() && label) label->SetText(Strings::Get("LanguageName").GetValue(language));
    // The language in use is the solid button among the choices.
    for (size_t i = 0; i < node()->childCount(); ++i)
        if (auto* shape = node()->child(i)->GetComponent<UIButton>())
            WindowParts::SetButtonStyle(shape, language == Localizing::currentLanguage());
}

void LanguagesWindowButton::OnDestroy() { click_.Disconnect(); }

void LanguagesWindowButton::OnButtonClick() { OnSelect.Invoke(this); }

void LanguagesWindowButton::Dump(DumpFields& out) const {
    out.Add("language", language);
    out.Add("label", label ? label->text() : std::string());
}

}  // namespace qv
