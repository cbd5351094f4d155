// The store's descriptions, which follow the profile's counters.
#include "game/consumables/StoreWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"

namespace qv {

// Keeps three description labels in step with the profile's counters. Start subscribes to the
// change events and then fills each label once; every later change rebuilds the label concerned
// from the profile's current count. The text is a fixed description followed by a count phrase,
// whose key depends on the number: for "Skip", 0 uses "SkipWindow_SkipsCount_Zero", 1 uses
// "SkipWindow_SkipsCount_One" and 5 uses "SkipWindow_SkipsCount_Many" with "5" and the matching
// plural. OnDestroy drops the subscriptions, because their handlers point at this window.
std::string StoreWindow::DescriptionText(const std::string& p, int count) {
    const std::string w = ConsumableTexts::Plural(p, count);
    const std::string stem = p + "Window_" + p + "sCount_";
    std::string countText;
    if (count == 1)
        countText = ConsumableTexts::FormatKey(stem + "One", {"1", w});
    else if (count != 0)
        countText = ConsumableTexts::FormatKey(stem + "Many", {std::to_string(count), w});
    else
        countText = ConsumableTexts::Get(stem + "Zero");
    return ConsumableTexts::Get("StoreWindow_" + p + "sDescription") + countText;
}

void StoreWindow::UpdateDescription(Text* description, const std::string& productName, int productCount) {
    if (description) description->SetText(DescriptionText(productName, productCount));
}

void StoreWindow::Start() {
    WideWindow::Start();
    skips_ = Profile::OnSkipsCountChange().Connect(
        [this] { UpdateDescription(skipsDdescription, "Skip", Profile::skipsCount()); });
    hints_ = Profile::OnHintsCountChange().Connect(
        [this] { UpdateDescription(hintsDdescription, "Hint", Profile::hintsCount()); });
    times_ = Profile::OnTimesCountChange().Connect(
        [this] { UpdateDescription(timesDdescription, "Time", Profile::timesCount()); });
    // The events report changes only, so without these calls the labels would lack their counts
    // until a counter moved.
    UpdateDescription(skipsDdescription, "Skip", Profile::skipsCount());
    UpdateDescription(hintsDdescription, "Hint", Profile::hintsCount());
    UpdateDescription(timesDdescription, "Time", Profile::timesCount());
}

void StoreWindow::OnDestroy() {
    // Disconnected before the base class tears down, so no counter change reaches a half-destroyed
    // window.
    skips_.Disconnect();
    hints_.Disconnect();
    times_.Disconnect();
    WideWindow::OnDestroy();
}

void StoreWindow::OnCloseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

void StoreWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    if (skipsDdescription) out.Add("skipsDdescription", skipsDdescription->text());
    if (hintsDdescription) out.Add("hintsDdescription", hintsDdescription->text());
    if (timesDdescription) out.Add("timesDdescription", timesDdescription->text());
}

}  // namespace qv
