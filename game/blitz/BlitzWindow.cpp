// The Blitz window's texts, the description dialog and the start of a run.
#include "game/blitz/BlitzWindow.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/blitz/BlitzClock.h"
#include "game/catalogue/Info.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/core/Settings.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowsHooks.h"

namespace qv {

// Shows the records and rules of both Blitz modes and prepares the profile for a run. Start fills
// the texts, refills them on each language change and opens the description on the first visit.
// Starting a run writes the whole run state through PrepareRun, with the level pool from PoolFor,
// and then loads the level scene. Numbers in the rules go through PlainNumber, which drops the
// decimals of whole values.
std::string BlitzWindow::PlainNumber(float value) {
    if (value == std::floor(value)) return std::to_string(static_cast<long long>(value));
    return fmt::format("{}", value);
}

std::vector<std::string> BlitzWindow::PoolFor(BlitzMode mode) {
    std::vector<std::string> pool;
    // Hard mode takes the first two episodes, so its pool also contains the easy levels. With
    // fewer episodes in the catalogue the loop ends early and the pool is shorter or empty.
    const size_t episodes = mode == BlitzMode::Hard ? 2 : 1;
    for (size_t e = 0; e < episodes && e < Info::episodes.size(); ++e)
        for (const auto& level : Info::episodes[e].levels) pool.push_back(level.id);
    return pool;
}

void BlitzWindow::PrepareRun(BlitzMode mode) {
    Profile::gameMode() = GameMode::Blitz;
    Profile::blitzMode() = mode;
    Profile::blitzLevelsCount() = 0;
    Profile::blitzScore() = 0;
    Profile::blitzTimeReserve() = BlitzClock::TimeReserveFor(mode);
    // A copy taken before the run: the finish window compares the score with this value, not with
    // the record it is about to set.
    Profile::blitzPrevRecord() =
        mode == BlitzMode::Hard ? Profile::blitzHardRecord() : Profile::blitzEasyRecord();
    Profile::blitzRecordMessageShown() = false;
    Profile::unsolvedBlitzLevelIds() = PoolFor(mode);
}

void BlitzWindow::Start() {
    WideWindow::Start();
    FillTexts();
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { FillTexts(); });
    if (!Profile::blitzDescriptionShown()) {
        // Set before the dialog appears, so the description counts as shown even if the window
        // goes away before the end of the frame.
        Profile::SetBlitzDescriptionShown(true);
        StartRoutine(ShowDescriptionAfterFrame());
    }
}

void BlitzWindow::OnDestroy() {
    // Disconnected first, so that a language change can no longer call FillTexts on a window being
    // torn down.
    languageChange_.Disconnect();
    WideWindow::OnDestroy();
}

void BlitzWindow::FillTexts() {
    using ConsumableTexts::FormatKey;
    if (Text* t = easyRecord.Get())
        t->SetText(FormatKey("BlitzWindow_EasyRecord", {std::to_string(Profile::blitzEasyRecord())}));
    if (Text* t = hardRecord.Get())
        t->SetText(FormatKey("BlitzWindow_HardRecord", {std::to_string(Profile::blitzHardRecord())}));
    // The time per level is shown in seconds, the reserve in minutes.
    if (Text* t = easyDescription.Get())
        t->SetText(FormatKey(
            "BlitzWindow_EasyDescription",
            {PlainNumber(Settings::blitzEasyTimeToLevel), PlainNumber(Settings::blitzEasyTimeReserve / 60)}));
    // The hard reserve is rounded down to whole minutes: 150 seconds would read "2".
    if (Text* t = hardDescription.Get())
        t->SetText(FormatKey("BlitzWindow_HardDescription",
                             {PlainNumber(Settings::blitzHardTimeToLevel),
                              PlainNumber(std::floor(Settings::blitzHardTimeReserve / 60))}));
}

Routine BlitzWindow::ShowDescriptionAfterFrame() {
    co_await EndOfFrame();
    MessageDialog* dialog =
        MessageDialog::Show(MessageDialog::Kind::BlitzEasy, ConsumableTexts::Get("BlitzDescription_Message"));
    // Without a dialog or its message there is nothing to resize, and the routine ends.
    if (!dialog || !dialog->message) co_return;
    // Wider lines and a set font size for this long text; both are applied to the dialog after it
    // has been shown.
    if (RectTransform* rt = RectTransform::Of(dialog->message->node())) rt->sizeDelta.x = 900;
    dialog->message->fontSize = 44;
}

void BlitzWindow::OnHelpButtonClick() {
    SoundManager::PlaySoundFX("tap");
    StartRoutine(ShowDescriptionAfterFrame());
}

void BlitzWindow::OnCloseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

void BlitzWindow::StartRun(BlitzMode mode) {
    SoundManager::PlaySoundFX("tap");
    // The profile has to be complete before the scene change, as the level scene starts from it.
    PrepareRun(mode);
    WindowsHooks::LoadScene("Level");
}

void BlitzWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("blitzDescriptionShown", Profile::blitzDescriptionShown());
}

}  // namespace qv
