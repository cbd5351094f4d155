// A text over a dimmed screen while something loads; the opener keeps it and closes it.
#pragma once

#include "game/windows/CenterWindow.h"

namespace qv {

class Text;

class WaitingWindow : public CenterWindow {
    QV_COMPONENT(WaitingWindow)

public:
    static constexpr float BACKGROUND_ALPHA = 0.8f;

    Text* message = nullptr;

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

}  // namespace qv
