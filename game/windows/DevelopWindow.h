// The developer window: reset all progress, complete every level, reload the current scene
// (with its skin), and ask the consent question again. Reached only through the developer
// button, which hides itself, or through automation.
#pragma once

#include "game/windows/WideWindow.h"

namespace qv {

class Text;

class DevelopWindow : public WideWindow {
    QV_COMPONENT(DevelopWindow)

public:
    Text* skinLabel = nullptr;

    void OnResetButtonClick();
    void OnCompleteAllButtonClick();
    void OnSkinButtonClick();
    void OnGDPRButtonClick();
    void OnCloseButtonClick();

    // The index of the profile's current skin among the catalogue's skins, or -1.
    static int CurrentSkinIndex();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

// Registers "Windows/DevelopWindow".
void RegisterDevelopWindow();

}  // namespace qv
