// The settings window's handlers.
#include "game/windows/SettingsWindow.h"

#include <algorithm>
#include <cctype>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/os/OsServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/DeploymentSettings.h"
#include "game/localization/Localizing.h"
#include "game/sound/SoundManager.h"
#include "game/windows/RectHeights.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Shows the sound switch and the language code on widgets wired in from outside, and turns taps
// into calls on the sound, ads, windows and system services. The language label is filled at the
// start and again through the language event; the icons are refreshed at the start and after a
// sound tap. Outside the EU the consent row is folded away at the start.
void SettingsWindow::Start() {
    WideWindow::Start();
    FillLanguageLabel();
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { FillLanguageLabel(); });
    if (gdprButton && !AdsManager::euCountry()) CloseRowGap(gdprButton);
    RefreshSoundIcons();
}

// Works on the anchored positions of the content's direct children. With rows at 300, 120, -60 and
// -240, hiding the last gives a step of 180: the other three go to 210, 30 and -150, Close goes
// from -450 to -360, and the panel loses 180 in height.
void SettingsWindow::CloseRowGap(Node* row) {
    row->SetActive(false);
    RectTransform* rowRect = RectTransform::Of(row);
    if (!content || !rowRect) return;
    // The panel loses the row's height: what stood above it moves down half of that, what stood
    // below (the close button) up half, so that no empty gap is left above Close.
    const float rowY = rowRect->anchoredPosition.y;
    // The distance to the nearest child above stands for the row's height with its spacing; 0
    // means that none was found yet.
    float step = 0;
    Node* parent = content->node();
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (RectTransform* r = RectTransform::Of(parent->child(i)); r && r != rowRect && r->anchoredPosition.y > rowY)
            step = step == 0 ? r->anchoredPosition.y - rowY : std::min(step, r->anchoredPosition.y - rowY);
    // With nothing above the row there is no step to measure: the row stays hidden and the panel
    // keeps its size.
    if (step <= 0) return;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        RectTransform* r = RectTransform::Of(parent->child(i));
        if (!r || r == rowRect) continue;
        r->anchoredPosition.y += r->anchoredPosition.y > rowY ? -step / 2 : step / 2;
    }
    RectHeights::SetHeight(content, RectHeights::GetHeight(content) - step);
}

void SettingsWindow::OnDestroy() {
    languageChange_.Disconnect();
    // Must still run: the base kills the window's tweens and makes the manager forget it.
    WideWindow::OnDestroy();
}

std::string SettingsWindow::LanguageLabel(const std::string& code) {
    std::string label = code;
    // The cast is needed because std::toupper is undefined for the negative values a plain char
    // can hold.
    if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

void SettingsWindow::FillLanguageLabel() {
    if (languageLabel) languageLabel->SetText(LanguageLabel(Localizing::currentLanguage()));
}

void SettingsWindow::RefreshSoundIcons() {
    const bool on = SoundManager::soundEnabled();
    if (soundOnIcon) soundOnIcon->SetActive(on);
    if (soundOffIcon) soundOffIcon->SetActive(!on);
}

void SettingsWindow::OnSoundButtonClick() {
    SoundManager::SetSoundEnabled(!SoundManager::soundEnabled());
    RefreshSoundIcons();
    // After the switch: the tap is heard only when sound was switched on.
    SoundManager::PlaySoundFX("tap");
}

void SettingsWindow::OnLanguageButtonClick() {
    SoundManager::PlaySoundFX("tap");
    WindowsManager::ShowWindow("LanguagesWindow", false);
}

void SettingsWindow::OnGDPRButtonClick() {
    SoundManager::PlaySoundFX("tap");
    AdsManager::ChangeGDPR(true);
}

void SettingsWindow::OnPolicyButtonClick() {
    if (!OsServices::OpenUrl(DeploymentSettings::Current().privacyPageUrl))
        Log::Warning("windows", "the privacy page could not be opened");
}

void SettingsWindow::OnCloseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

void SettingsWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("language", languageLabel ? languageLabel->text() : std::string());
    // Read from the icon, so the dump tells what is displayed, not what the sound manager holds.
    out.Add("soundOn", soundOnIcon && soundOnIcon->activeSelf());
    out.Add("gdprButton", gdprButton && gdprButton->activeSelf());
}

}  // namespace qv
