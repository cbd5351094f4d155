// The locked level item's dimming.
#include "game/lobby/LockedLevelItem.h"

#include "engine/ui/CanvasGroup.h"
#include "game/catalogue/Info.h"
#include "game/profile/LevelProfile.h"
#include "game/profile/Profile.h"

namespace qv {

// Dims a locked level according to how far the player's skips reach, first when the item is shown
// and again on each change of the skips count. The subscription captures this item, so it is
// dropped on destruction.
void LockedLevelItem::Show() {
    if (Profile::levelsList()) Profile::levelsList()->LoadLevelInfo(level->id());
    skipsChange_ = Profile::OnSkipsCountChange().Connect([this] { UpdateAlpha(); });
    UpdateAlpha();
}

void LockedLevelItem::OnDestroy() {
    skipsChange_.Disconnect();
    LevelItem::OnDestroy();
}

float LockedLevelItem::AlphaFor(const LevelProfile& level) {
    const int page = Profile::levelsList() ? Profile::levelsList()->pageIndex : 0;
    const std::shared_ptr<LevelProfile> first = Profile::GetLastLevelInEpisode(page);
    // With the first level at index 4 and 2 skips, reach is 6: level 6 stays opaque, level 7 is
    // dimmed.
    const int reach = (first ? Info::GetLevelIndexInEpisode(first->id()) : 0) + Profile::skipsCount();
    return reach < Info::GetLevelIndexInEpisode(level.id()) ? kDimmedAlpha : 1.0f;
}

void LockedLevelItem::UpdateAlpha() {
    if (canvasGroup && level) canvasGroup->alpha = AlphaFor(*level);
}

}  // namespace qv
