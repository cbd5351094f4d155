// A level picture that is the template's plain shape tinted with the record's colour.
#pragma once

#include "game/level/LevelImage.h"

namespace qv {

class LevelColorImage : public LevelImage {
    QV_COMPONENT(LevelColorImage)
};

}  // namespace qv
