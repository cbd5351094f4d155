// Building the themes list and its description.
#include "game/lobby/ThemesList.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/lobby/ThemeItem.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LocalLayout.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Fills the scene with theme tiles copied from a template and answers taps on them. Start builds
// the tiles, links each to its theme and subscribes to its OnSelect; a tap then comes back through
// OnThemeSelect, which sets the profile's current theme before loading the levels scene. The
// description dialog is opened by one routine, started by the first visit or the help button.
void ThemesList::Start() {
    if (sourceThemeItem) sourceThemeItem->SetActive(false);
    themeItems.clear();
    Node* parent = sourceThemeItem ? sourceThemeItem->parent() : nullptr;
    for (size_t i = 0; i < Profile::themes().size() && parent; ++i) {
        ThemeProfile& theme = Profile::themes()[i];
        // Skipped themes leave gaps: with themes 0 and 2 filled, the tiles are ThemeItem0 and
        // ThemeItem2, so index is a position in Profile::themes(), not in themeItems.
        if (theme.levels.empty()) continue;
        Node* copy = Prefabs::Instantiate(sourceThemeItemPrefab, parent);
        ThemeItem* item = copy ? copy->GetComponent<ThemeItem>() : nullptr;
        if (!item) {
            Log::Error("lobby", "themes list: the tile template \"{}\" could not be copied", sourceThemeItemPrefab);
            // Every tile comes from the same prefab, so one failed copy ends the loop; tiles
            // already made stay.
            break;
        }
        copy->SetName("ThemeItem" + std::to_string(i));
        CopyLocalLayout(*sourceThemeItem, *copy);
        copy->SetLocalScale(sourceThemeItem->localScale());
        copy->SetActive(true);
        item->index = static_cast<int>(i);
        item->theme = &theme;
        selections_.emplace_back(item->OnSelect.Connect([this](ThemeItem* selected) { OnThemeSelect(selected); }));
        themeItems.emplace_back(item);
    }
    if (emptyLabel) emptyLabel->SetActive(themeItems.empty());
    if (!Profile::themesDescriptionShown()) {
        // Set before the routine runs, so a dialog that fails to open is not tried again on the
        // next visit.
        Profile::SetThemesDescriptionShown(true);
        StartRoutine(ShowDescription());
    }
}

// The handlers capture this, so their connections must go when the component does.
void ThemesList::OnDestroy() { selections_.clear(); }

void ThemesList::OnThemeSelect(ThemeItem* item) {
    SoundManager::PlaySoundFX("tap");
    if (!item || !item->theme) return;
    Profile::currentTheme() = item->theme;
    WindowsHooks::LoadScene("LevelsList");
}

void ThemesList::OnHelpButtonClick() {
    SoundManager::PlaySoundFX("tap");
    StartRoutine(ShowDescription());
}

Routine ThemesList::ShowDescription() {
    co_await EndOfFrame();
    auto* dialog = dynamic_cast<MessageDialog*>(WindowsManager::ShowWindow("MessageDialog", false));
    // The cast gives null for a missing window and for one of another type.
    if (!dialog) co_return;
    dialog->kind = MessageDialog::Kind::Themes;
    if (dialog->message) {
        dialog->message->fontSize = kDescriptionFontSize;
        dialog->message->SetText(Strings::Get("ThemesDescription_Message").ToString());
    }
}

void ThemesList::Dump(DumpFields& out) const { out.Add("tiles", static_cast<int>(themeItems.size())); }

}  // namespace qv
