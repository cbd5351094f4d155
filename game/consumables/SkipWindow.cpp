// The skip window's message (the current level, or a jump over locked levels) and its skip.
#include "game/consumables/SkipWindow.h"

#include <algorithm>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "game/catalogue/Info.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/profile/LevelsListProfile.h"
#include "game/profile/Profile.h"
#include "game/purchases/PurchaseManager.h"
#include "game/windows/WindowsHooks.h"

namespace qv {

// All four text stems are "Skip", so the labels, the count line and the got message share the same
// plural forms.
const ConsumableWindow::Product& SkipWindow::SkipProduct() {
    static const Product product{"Skip",
                                 "Skip",
                                 "Skip",
                                 "Skip",
                                 MessageDialog::Kind::Skip,
                                 &Profile::skipsCount,
                                 &Profile::SetSkipsCount,
                                 &Profile::OnSkipsCountChange()};
    return product;
}

SkipWindow::SkipWindow() : ConsumableWindow(SkipProduct(), PurchaseManager::kSkipsIndex) {}

// Chooses between two modes: skipping the current level for one skip, or jumping to skipToLevel at
// a price that grows with the distance. Use later relies on the indices and requiredCount worked
// out here.
void SkipWindow::PrepareMessage() {
    const int page = Profile::levelsList() ? Profile::levelsList()->pageIndex : -1;
    if (!skipToLevel || page < 0) {
        if (skipToLevel) Log::Error("consumables", "skip window: no levels list to jump in");
        // Dropping the target sends Use down its current-level branch, which needs no levels list.
        skipToLevel.reset();
        requiredCount = 1;
        messageText = ConsumableTexts::Get("SkipWindow_SkipCurrent");
        return;
    }
    const std::shared_ptr<LevelProfile> frontier = Profile::GetLastLevelInEpisode(page);
    // Without a last level in the episode the distance is measured from index 0.
    lastLevelIndex = frontier ? Info::GetLevelIndexInEpisode(frontier->id()) : 0;
    skipToLevelIndex = Info::GetLevelIndexInEpisode(skipToLevel->id());
    // With the last level at index 4 and the target at 6, the difference is 2: two skips are
    // required, and the text names level 7, since indices start at 0.
    const int difference = skipToLevelIndex - lastLevelIndex;
    // A target at or before the frontier is open already; a skip still costs one.
    requiredCount = std::max(1, difference);
    // The key follows the number of levels lying between the two: a difference of 1 leaves none, 2
    // leaves one.
    const char* first = difference == 1   ? "SkipWindow_SkipLevel_Zero"
                        : difference == 2 ? "SkipWindow_SkipLevel_One"
                                          : "SkipWindow_SkipLevel_Many";
    const char* second = requiredCount == 1 ? "SkipWindow_RequiredSkips_One" : "SkipWindow_RequiredSkips_Many";
    messageText = ConsumableTexts::FormatKey(first, {std::to_string(skipToLevelIndex + 1)}) +
                  ConsumableTexts::FormatKey(second, {std::to_string(requiredCount),
                                                      ConsumableTexts::Plural("Skip", requiredCount)});
}

void SkipWindow::Use() {
    // A second call would pay and move on again, so only the first one counts.
    if (used_) return;
    used_ = true;
    StopCountUpdates();
    // The list is used below without a null check because PrepareMessage keeps a target only when
    // the list exists.
    if (skipToLevel) {
        const int page = Profile::levelsList()->pageIndex;
        if (page >= 0 && page < static_cast<int>(Info::episodes.size())) {
            const auto& levels = Info::episodes[static_cast<size_t>(page)].levels;
            // Starts at the last level itself and stops before the target. From 4 to 6 it marks
            // levels 4 and 5, which matches the two skips paid. The target stays unmarked, as it
            // is the level to be played.
            for (int i = std::max(0, lastLevelIndex); i < skipToLevelIndex && i < static_cast<int>(levels.size()); ++i)
                if (auto level = Profile::levelsList()->GetLevel(levels[static_cast<size_t>(i)].id))
                    level->SetState(LevelState::Skipped);
        }
        Profile::SetSkipsCount(Profile::skipsCount() - requiredCount);
        const std::string id = skipToLevel->id();
        // Set first as a fallback; the loaded level replaces it when LoadLevelInfo returns one.
        Profile::currentLevel() = skipToLevel;
        if (auto loaded = Profile::levelsList()->LoadLevelInfo(id)) Profile::currentLevel() = loaded;
        // Moves the list to the episode that holds the target, so that the page and the current
        // level agree before the scene loads.
        if (const EpisodeInfo* episode = Info::GetEpisodeByLevel(id))
            Profile::levelsList()->pageIndex = Info::GetEpisodeIndex(episode->id);
        WindowsHooks::LoadScene("Level");
        return;
    }
    // Only the normal mode marks the level as skipped; in other modes the skip is still paid and
    // play moves on.
    if (Profile::gameMode() == GameMode::Normal && Profile::currentLevel())
        Profile::currentLevel()->SetState(LevelState::Skipped);
    Profile::SetSkipsCount(Profile::skipsCount() - requiredCount);
    WindowsHooks::PlayNextLevel(false);
}

// The two level indices are set only for a jump, so they carry meaning only when skipToLevel is
// not empty.
void SkipWindow::Dump(DumpFields& out) const {
    ConsumableWindow::Dump(out);
    out.Add("skipToLevel", skipToLevel ? skipToLevel->id() : std::string());
    out.Add("requiredSkipsCount", requiredCount);
    out.Add("skipToLevelIndex", skipToLevelIndex);
    out.Add("lastLevelIndex", lastLevelIndex);
    out.Add("adsSkipsCount", adsCount);
}

}  // namespace qv
