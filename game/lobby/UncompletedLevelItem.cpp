// The uncompleted level item.
#include "game/lobby/UncompletedLevelItem.h"

#include "game/profile/LevelProfile.h"
#include "game/profile/Profile.h"

namespace qv {

void UncompletedLevelItem::Show() {
    if (Profile::levelsList()) Profile::levelsList()->LoadLevelInfo(level->id());
}

}  // namespace qv
