// Building the two level items, the description and the play flow of the daily window.
#include "game/lobby/DailyWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Info.h"
#include "game/lobby/LevelItem.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LocalLayout.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WaitingWindow.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Fills the daily window with two level items and starts the level the player picks. Start hides
// the templates, then makes one slot per episode in levelItems; the play buttons later read the
// same slots by position, 0 for easy and 1 for hard. A level that is local or already has its
// bundle opens at once, while another is downloaded first behind a waiting window, and the
// callbacks check that this window still lives before they act. Opening a level stores the game
// mode and the current level before the scene is loaded.
constexpr const char* kTag = "daily";

}  // namespace

void DailyWindow::Start() {
    for (Node* source : {sourceCompletedEasyLevelItem, sourceUncompletedEasyLevelItem, sourceCompletedHardLevelItem,
                         sourceUncompletedHardLevelItem})
        if (source) source->SetActive(false);
    levelItems.clear();
    AddLevelItem(0, NewestLevel(0), sourceCompletedEasyLevelItem, sourceUncompletedEasyLevelItem);
    AddLevelItem(1, NewestLevel(1), sourceCompletedHardLevelItem, sourceUncompletedHardLevelItem);
    if (!Profile::dailyDescriptionShown()) {
        // Stored before the dialog appears, so the description opens by itself only once; the help
        // button shows it without looking at the flag.
        Profile::SetDailyDescriptionShown(true);
        StartRoutine(ShowDescription());
    }
}

void DailyWindow::OnDestroy() {
    // Expires the weak pointers held by pending downloads, so that their callbacks do nothing once
    // the window is gone.
    alive_.reset();
    WideWindow::OnDestroy();
}

std::shared_ptr<LevelProfile> DailyWindow::NewestLevel(int episodeIndex) {
    // Without a list, without such an episode or with an empty one the result is null, and
    // AddLevelItem logs it and leaves the slot empty.
    if (!Profile::levelsList() || episodeIndex >= static_cast<int>(Info::episodes.size())) return nullptr;
    const auto& levels = Info::episodes[static_cast<std::size_t>(episodeIndex)].levels;
    if (levels.empty()) return nullptr;
    return Profile::levelsList()->GetLevel(levels.back().id);
}

void DailyWindow::AddLevelItem(int index, const std::shared_ptr<LevelProfile>& level, Node* completed,
                               Node* uncompleted) {
    // Keeps the item positions: a missing level leaves an empty slot, not a shifted list.
    levelItems.emplace_back();
    if (!level) {
        Log::Error(kTag, "the daily window has no level for episode {}", index);
        return;
    }
    const bool done = level->state() == LevelState::Completed;
    const Node* source = done ? completed : uncompleted;
    const std::string& prefab = done ? sourceCompletedLevelItemPrefab : sourceUncompletedLevelItemPrefab;
    // The copy goes under the template's own parent, because the local layout copied from the
    // template has a meaning only there.
    Node* parent = source ? source->parent() : nullptr;
    Node* copy = parent ? Prefabs::Instantiate(prefab, parent) : nullptr;
    LevelItem* item = copy ? copy->GetComponent<LevelItem>() : nullptr;
    if (!item) {
        Log::Error(kTag, "the daily window's item template \"{}\" could not be copied", prefab);
        return;
    }
    copy->SetName("LevelItem" + std::to_string(index));
    CopyLocalLayout(*source, *copy);
    copy->SetActive(true);
    // These fields are set directly and not through Bind: the item's own Start then finds a valid
    // index and level and draws them.
    item->index = index;
    item->level = level;
    levelItems.back() = Handle<LevelItem>(item);
}

Routine DailyWindow::ShowDescription() {
    // Lets the current frame finish first, so the dialog is not opened from within the window's
    // Start.
    co_await EndOfFrame();
    if (MessageDialog* dialog =
            MessageDialog::Show(MessageDialog::Kind::Daily, Strings::Get("DailyDescription_Message").ToString()))
        if (dialog->message) dialog->message->fontSize = kDescriptionFontSize;
}

void DailyWindow::OnHelpButtonClick() {
    SoundManager::PlaySoundFX("tap");
    StartRoutine(ShowDescription());
}

void DailyWindow::OnCloseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

void DailyWindow::OnEasyButtonClick() { Play(0); }
void DailyWindow::OnHardButtonClick() { Play(1); }

void DailyWindow::OpenLevel(const std::shared_ptr<LevelProfile>& level) {
    Profile::gameMode() = GameMode::Daily;
    Profile::currentLevel() = level;
    WindowsHooks::LoadScene("Level");
}

void DailyWindow::Play(int itemIndex) {
    if (itemIndex >= static_cast<int>(levelItems.size())) return;
    // A slot left empty by a missing level, or an item destroyed since, makes the tap do nothing.
    LevelItem* item = levelItems[static_cast<std::size_t>(itemIndex)].Get();
    if (!item || !item->level) return;
    // Replaces whatever daily levels the profile held with the chosen one alone.
    Profile::dailyLevels() = {item->level};
    std::shared_ptr<LevelProfile> level = Profile::dailyLevels().front();
    if (level->source() == LevelSource::Local || level->assetBundle) {
        OpenLevel(level);
        return;
    }
    if (!Profile::levelsList()) return;
    auto* waiting = dynamic_cast<WaitingWindow*>(WindowsManager::ShowWindow("WaitingWindow", false));
    if (waiting && waiting->message) waiting->message->SetText(Strings::Get("LoadingLevel_Message").ToString());
    waitingWindow = waiting;
    // Success only needs to know whether the window still lives, as OpenLevel is static. Failure
    // also needs the window itself, to close the waiting window it opened, hence the handle next
    // to the weak pointer.
    std::weak_ptr<int> alive = alive_;
    Handle<DailyWindow> self(this);
    Profile::levelsList()->LoadLevelBundle(
        level->id(),
        [alive, level](const DailyLevelsResult&) {
            // The waiting window stays open until the scene change hides every window.
            if (alive.expired()) return;
            OpenLevel(level);
        },
        [alive, self](const DailyLevelsResult& result) {
            DailyWindow* window = self.Get();
            if (alive.expired() || !window) return;
            Log::Warning(kTag, "the daily level's bundle could not be loaded: {}", result.message);
            if (Window* w = window->waitingWindow.Get()) w->Close();
            window->waitingWindow.Reset();
            MessageDialog::Show(MessageDialog::Kind::NoInternet, Strings::Get("LoadingLevel_Error").ToString());
        });
}

void DailyWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    std::string levels;
    for (const Handle<LevelItem>& handle : levelItems) {
        const LevelItem* item = handle.Get();
        if (!levels.empty()) levels += ',';
        levels += item && item->level ? item->level->id() : std::string();
    }
    out.Add("levels", levels);
    out.Add("waiting", waitingWindow.Get() != nullptr);
}

}  // namespace qv
