// The consent window: asks whether ads may be personalised. At first start it can only be left
// by answering; opened from the settings it has a close button and closes on an outside click.
#pragma once

#include "game/windows/WideWindow.h"
#include "game/windows/WindowCallback.h"

namespace qv {

class GDPRWindow : public WideWindow {
    QV_COMPONENT(GDPRWindow)

public:
    WindowCallback<> OnYes;
    WindowCallback<> OnNo;
    Node* closeButton = nullptr;
    bool openFromSettings = false;

    void OnYesButtonClick();
    void OnNoButtonClick();
    void OnCloseButtonClick();
    void OnLearnMoreLinkClick();
    void OnOutsideClick() override;

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

// Registers "Windows/GDPRWindow" and makes it the ads manager's consent prompt.
void RegisterConsentWindow();

}  // namespace qv
