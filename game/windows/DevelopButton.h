// The developer button: it hides itself as soon as it starts, so the shipped game never shows
// the developer window; a click opens it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qv {

class DevelopButton : public Component {
    QV_COMPONENT(DevelopButton)

public:
    static constexpr const char* kWindow = "DevelopWindow";

    void OnClick();

protected:
    void Awake() override;
    void Start() override;

private:
    ScopedConnection click_;
};

}  // namespace qv
