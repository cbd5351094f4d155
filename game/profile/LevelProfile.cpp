// The state property of a level profile.
#include "game/profile/LevelProfile.h"

namespace qv {

void LevelProfile::SetState(LevelState state) {
    if (state == state_) return;
    state_ = state;
    OnChanged.Raise(*this);
}

}  // namespace qv
