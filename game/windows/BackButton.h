// Loads a scene when clicked, and when the back key is pressed while no window exists.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qv {

class BackButton : public Component {
    QV_COMPONENT(BackButton)

public:
    std::string scene;
    bool backByEsc = true;

    void OnButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    ScopedConnection click_;
};

}  // namespace qv
