// The hint window: spends one hint for the level, earns one by a rewarded video, or buys ten.
// The level sets `hintStep` (which hint is offered) and learns of a spent hint through OnUseHint.
#pragma once

#include "game/consumables/ConsumableWindow.h"
#include "game/windows/WindowCallback.h"

namespace qv {

class HintWindow : public ConsumableWindow {
    QV_COMPONENT(HintWindow)

public:
    HintWindow();

    WindowCallback<> OnUseHint;
    // 0 for the level's first hint (the title), otherwise the chain picture the hint reveals.
    int hintStep = 0;

    static const Product& HintProduct();

    void OnHintButtonClick() { OnUseButtonClick(); }
    void Dump(DumpFields& out) const override;

protected:
    void PrepareMessage() override;
    void Use() override;
};

}  // namespace qv
