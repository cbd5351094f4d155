// The skip window: spends skips to pass the current level or to jump ahead to a locked level of
// the episode (one skip for every level passed over), earns one by a rewarded video, or buys ten.
// It does not close itself after a skip: it goes with the scene change that follows.
#pragma once

#include <memory>

#include "game/consumables/ConsumableWindow.h"

namespace qv {

class LevelProfile;

class SkipWindow : public ConsumableWindow {
    QV_COMPONENT(SkipWindow)

public:
    SkipWindow();

    // The locked level to open, or none to skip the current level.
    std::shared_ptr<LevelProfile> skipToLevel;
    int skipToLevelIndex = 0;
    int lastLevelIndex = 0;

    static const Product& SkipProduct();

    void OnSkipButtonClick() { OnUseButtonClick(); }
    void Dump(DumpFields& out) const override;

protected:
    void PrepareMessage() override;
    void Use() override;

private:
    bool used_ = false;  // a skip was made; the scene change that follows takes the window
};

}  // namespace qv
