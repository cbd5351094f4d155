// The picture of a completed level item.
#include "game/lobby/CompletedLevelItem.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/lobby/LevelPicture.h"
#include "game/profile/LevelProfile.h"
#include "game/profile/Profile.h"

namespace qv {

// Shows the picture of a solved level, by one of three paths. A local level is drawn at once from
// the packed pictures, and a level that already has its bundle is drawn from that. Otherwise the
// pictures stay hidden behind the loading indicator until the download's success callback draws
// them.
void CompletedLevelItem::Show() {
    auto setIndicator = [this](bool on) {
        if (loadingIndicator) loadingIndicator->SetActive(on);
    };
    if (level->source() == LevelSource::Local) {
        // Asked for before UpdateImage, which draws nothing unless the level has its info.
        if (Profile::levelsList()) Profile::levelsList()->LoadLevelInfo(level->id());
        setIndicator(false);
        UpdateImage(false);
        return;
    }
    // A recycled item may still show its former level's picture, so both images are turned off
    // first.
    if (spriteImage) spriteImage->node()->SetActive(false);
    if (colorImage) colorImage->node()->SetActive(false);
    if (level->assetBundle) {
        setIndicator(false);
        UpdateImage(true);
        return;
    }
    setIndicator(true);
    if (!Profile::levelsList()) return;
    // The download can outlast this item, so the callback holds a handle and the level asked for,
    // not `this`.
    Handle<CompletedLevelItem> self(this);
    Profile::levelsList()->LoadLevelBundle(
        level->id(),
        [self, asked = level](const DailyLevelsResult&) {
            CompletedLevelItem* item = self.Get();
            // The list was left while the bundle downloaded, or the item now shows another level.
            if (!item || item->level != asked) return;
            if (item->loadingIndicator) item->loadingIndicator->SetActive(false);
            item->UpdateImage(true);
        },
        [](const DailyLevelsResult&) {});  // the indicator stays
}

void CompletedLevelItem::UpdateImage(bool fromBundle) {
    if (level) LevelPicture::Show(*level, fromBundle, spriteImage, colorImage, imageColorFromSkin);
}

void CompletedLevelItem::Dump(DumpFields& out) const {
    LevelItem::Dump(out);
    out.Add("loading", loadingIndicator && loadingIndicator->activeSelf());
}

}  // namespace qv
