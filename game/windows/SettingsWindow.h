// The settings window: sound on or off, the language (opens the languages window), the consent
// question again for players in the EU, and the privacy page.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/windows/WideWindow.h"

namespace qv {

class Node;
class Text;

class SettingsWindow : public WideWindow {
    QV_COMPONENT(SettingsWindow)

public:
    static constexpr const char* kName = "SettingsWindow";

    Text* languageLabel = nullptr;
    Node* soundOnIcon = nullptr;
    Node* soundOffIcon = nullptr;
    Node* gdprButton = nullptr;

    void OnSoundButtonClick();
    void OnLanguageButtonClick();
    void OnGDPRButtonClick();
    void OnPolicyButtonClick();
    void OnCloseButtonClick();

    // The language code with its first character in upper case ("en" reads "En").
    static std::string LanguageLabel(const std::string& code);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FillLanguageLabel();
    void RefreshSoundIcons();
    // Hides a row of buttons and closes the gap it leaves in the panel.
    void CloseRowGap(Node* row);
    ScopedConnection languageChange_;
};

}  // namespace qv
