// A level that is open but not solved (or skipped): its number, with a blinker set up by the scene.
#pragma once

#include "game/lobby/LevelItem.h"

namespace qv {

class ButtonBlinker;

class UncompletedLevelItem : public LevelItem {
    QV_COMPONENT(UncompletedLevelItem)

public:
    ButtonBlinker* blinker = nullptr;

protected:
    void Show() override;
};

}  // namespace qv
