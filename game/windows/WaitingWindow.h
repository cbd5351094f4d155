// A text over a dimmed screen while something loads; the opener keeps it and closes it. The
// player may close it too (a tap outside or the back key) unless the opener clears that.
#pragma once

#include <string>

#include "game/windows/CenterWindow.h"

namespace qv {

class Text;

class WaitingWindow : public CenterWindow {
    QV_COMPONENT(WaitingWindow)

public:
    static constexpr float kBackgroundAlpha = 0.8f;

    Text* message = nullptr;

    // Opens "WaitingWindow" with `text`; `closable` false keeps a tap outside and the back key
    // from closing it. Null when there is no windows manager.
    static WaitingWindow* Show(const std::string& text, bool closable);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

}  // namespace qv
