// One button of the languages window, labelled with its language's own name.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/windows/WindowCallback.h"

namespace qv {

class Text;

class LanguagesWindowButton : public Component {
    QV_COMPONENT(LanguagesWindowButton)

public:
    WindowCallback<LanguagesWindowButton*> OnSelect;
    Text* label = nullptr;
    std::string language;

    // Bound to the button.
    void OnButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    ScopedConnection click_;
};

}  // namespace qv
