// Credits lines.
#include "game/lobby/AboutItem.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DeploymentSettings.h"
#include "game/lobby/CopyItem.h"
#include "game/localization/Localizing.h"
#include "game/sound/SoundManager.h"

namespace qv {

// Keeps a credits line in the current language: starting it connects to the language event and
// writes the text, and a later change rewrites the label from the localized string. The button
// variant adds a click connection on waking, and a click plays the tap sound and opens the home
// page named by the deployment settings.
void AboutItem::Start() {
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { OnLanguageChange(); });
    OnLanguageChange();
}

void AboutItem::OnDestroy() { languageChange_.Disconnect(); }

void AboutItem::OnLanguageChange() {
    if (label) label->SetText(localizedString.ToString());
}

void AboutItem::Dump(DumpFields& out) const { out.Add("text", label ? label->text() : std::string()); }

void CopyItem::Awake() {
    if (auto* button = node()->GetComponent<Button>()) click_ = button->onClick.Connect([this] { OnClick(); });
}

// The base version has to run as well, since it drops the language connection.
void CopyItem::OnDestroy() {
    click_.Disconnect();
    AboutItem::OnDestroy();
}

void CopyItem::OnClick() {
    SoundManager::PlaySoundFX("tap");
    if (!OsServices::OpenUrl(DeploymentSettings::Current().homePageUrl))
        Log::Warning("lobby", "the maker's home page could not be opened");
}

}  // namespace qv
