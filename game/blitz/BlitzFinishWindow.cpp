// The finish window's record, message and way back to the lobby.
#include "game/blitz/BlitzFinishWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/render/Sprites.h"
#include "engine/storage/AssetFiles.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"
#include "game/windows/WindowsHooks.h"

namespace qv {
namespace {

// Closes a Blitz run when the window starts: it picks the icon, passes the score to the record
// setter of the mode and fills in the message. The record to compare with is blitzPrevRecord,
// which BlitzWindow::PrepareRun copied at the start of the run, so handing in the new score does
// not affect the choice of message.
constexpr const char* kHardIcon = "Windows/Icons/blitzhard_icon_large";

}  // namespace

std::string BlitzFinishWindow::MessageFor(int prev, int score) {
    using ConsumableTexts::FormatKey;
    using ConsumableTexts::Plural;
    // A tie is not a record: 120 against 120 takes the second message, which names both numbers.
    if (prev < score)
        return FormatKey("BlitzFinishWindow_RecordMessage", {std::to_string(score), Plural("Point", score)});
    return FormatKey("BlitzFinishWindow_Message", {std::to_string(score), Plural("Point", score),
                                                   std::to_string(prev), Plural("Point", prev)});
}

void BlitzFinishWindow::Start() {
    WindowWithTop::Start();
    const bool hard = Profile::blitzMode() == BlitzMode::Hard;
    // The layout has already put the easy icon in place, so it stays if the hard one cannot be
    // resolved or loaded.
    if (hard && icon && AssetFiles::Resolve(kHardIcon, AssetFiles::kSpriteExtensions))
        if (auto sprite = Sprites::Load(kHardIcon)) icon->sprite = std::move(sprite);
    const int prev = Profile::blitzPrevRecord();
    const int score = Profile::blitzScore();
    if (hard)
        Profile::SetBlitzHardRecord(score);
    else
        Profile::SetBlitzEasyRecord(score);
    if (message) message->SetText(MessageFor(prev, score));
}

void BlitzFinishWindow::OnOkButtonClick() {
    SoundManager::PlaySoundFX("tap");
    WindowsHooks::LoadScene("Lobby");
}

void BlitzFinishWindow::Dump(DumpFields& out) const {
    WindowWithTop::Dump(out);
    if (message) out.Add("message", message->text());
}

}  // namespace qv
