// The level number and the selection shared by every level item.
#include "game/lobby/LevelItem.h"

#include <string>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Info.h"
#include "game/profile/LevelProfile.h"

namespace qv {

// Shows a level's number and lets derived items add their part, whichever way the level arrives.
// Bind sets index and level and refreshes at once, while fields set directly are picked up by
// Start, which refreshes only if nothing was shown yet. Refresh ignores an item without index or
// level, so Show can rely on both.
void LevelItem::Awake() {
    if (auto* button = node()->GetComponent<Button>()) click_ = button->onClick.Connect([this] { OnButtonClick(); });
}

void LevelItem::Start() {
    if (!shown_) Refresh();
}

void LevelItem::Bind(int newIndex, std::shared_ptr<LevelProfile> newLevel) {
    index = newIndex;
    level = std::move(newLevel);
    Refresh();
}

void LevelItem::Refresh() {
    if (index < 0 || !level) return;
    shown_ = true;
    // An index of 0 in the episode is shown as 1.
    if (title) title->SetText(std::to_string(Info::GetLevelIndexInEpisode(level->id()) + 1));
    Show();
}

void LevelItem::OnDestroy() { click_.Disconnect(); }

void LevelItem::OnButtonClick() { OnSelect.Raise(this); }

void LevelItem::Dump(DumpFields& out) const {
    out.Add("index", index);
    out.Add("level", level ? level->id() : std::string());
    out.Add("state", level ? static_cast<int>(level->state()) : -1);
}

}  // namespace qv
