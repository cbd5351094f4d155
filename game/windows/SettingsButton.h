// Opens the settings window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qv {

// Keeps the connection to the node's button from waking until destruction, because the click
// handler captures this component.
class SettingsButton : public Component {
    QV_COMPONENT(SettingsButton)

public:
    static constexpr const char* kWindow = "SettingsWindow";

    void OnButtonClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ScopedConnection click_;
};

}  // namespace qv
