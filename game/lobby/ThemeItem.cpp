// The theme tile's picture, count and title.
#include "game/lobby/ThemeItem.h"

#include <string>

#include "engine/core/DumpFields.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/ThemeInfo.h"
#include "game/lobby/LevelPicture.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"

namespace qv {

// Fills a theme tile from the theme's first level and reports clicks through OnSelect. The owner
// has to set index and theme before Start runs, since the picture, count and title are all filled
// from there. A local level or an already loaded bundle is drawn at once, while other levels show
// the loading indicator until their bundle arrives.
void ThemeItem::Awake() {
    if (auto* button = node()->GetComponent<Button>()) click_ = button->onClick.Connect([this] { OnButtonClick(); });
}

void ThemeItem::Start() {
    // An index still at -1, a missing theme or an empty one leaves the tile unfilled and without a
    // language subscription.
    if (index < 0 || !theme || theme->levels.empty()) return;
    level = theme->levels.front();
    auto setIndicator = [this](bool on) {
        if (loadingIndicator) loadingIndicator->SetActive(on);
    };
    if (level->source() == LevelSource::Local) {
        if (Profile::levelsList()) Profile::levelsList()->LoadLevelInfo(level->id());
        setIndicator(false);
        UpdateImage(false);
    } else {
        // Both images stay hidden while there is no bundle to draw from.
        if (spriteImage) spriteImage->node()->SetActive(false);
        if (colorImage) colorImage->node()->SetActive(false);
        if (level->assetBundle) {
            setIndicator(false);
            UpdateImage(true);
        } else {
            setIndicator(true);
            // The load can finish after the tile is gone, so the callback holds a handle instead
            // of the raw pointer and gives up when it yields null.
            Handle<ThemeItem> self(this);
            if (Profile::levelsList())
                Profile::levelsList()->LoadLevelBundle(
                    level->id(),
                    [self](const DailyLevelsResult&) {
                        ThemeItem* item = self.Get();
                        if (!item) return;
                        if (item->loadingIndicator) item->loadingIndicator->SetActive(false);
                        item->UpdateImage(true);
                    },
                    [](const DailyLevelsResult&) {});  // the indicator stays
        }
    }
    if (count) count->SetText(std::to_string(theme->levels.size()));
    // The event only covers later language changes, so the title is also set directly below.
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { UpdateTitle(); });
    UpdateTitle();
}

void ThemeItem::OnDestroy() {
    click_.Disconnect();
    languageChange_.Disconnect();
}

void ThemeItem::UpdateTitle() {
    if (title && theme && theme->info) title->SetText(theme->info->title.ToString());
}

void ThemeItem::UpdateImage(bool fromBundle) {
    if (level) LevelPicture::Show(*level, fromBundle, spriteImage, colorImage, true);
}

void ThemeItem::OnButtonClick() { OnSelect.Raise(this); }

void ThemeItem::Dump(DumpFields& out) const {
    out.Add("index", index);
    // A theme without info is dumped with an empty id.
    out.Add("theme", theme && theme->info ? theme->info->id : std::string());
    out.Add("loading", loadingIndicator && loadingIndicator->activeSelf());
}

}  // namespace qv
