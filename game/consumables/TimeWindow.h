// The time window: spends one extra-time unit to continue a Blitz run, earns one by a rewarded
// video, or buys ten. It ignores outside clicks and the back key: only its buttons close it.
#pragma once

#include "game/consumables/ConsumableWindow.h"
#include "game/windows/WindowCallback.h"

namespace qv {

class TimeWindow : public ConsumableWindow {
    QV_COMPONENT(TimeWindow)

public:
    TimeWindow();

    WindowCallback<> OnUseTime;

    static const Product& TimeProduct();

    void OnTimeButtonClick() { OnUseButtonClick(); }
    void OnOutsideClick() override {}
    void Dump(DumpFields& out) const override;

protected:
    void PrepareMessage() override;
    void Use() override;
};

}  // namespace qv
