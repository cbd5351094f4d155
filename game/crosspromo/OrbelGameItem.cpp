// A games-list entry: its pictures, its texts in the current language, and its store link.
#include "game/crosspromo/OrbelGameItem.h"

#include "engine/core/DumpFields.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/PictureDownload.h"
#include "game/localization/Localizing.h"
#include "game/sound/SoundManager.h"

namespace qv {

// Fills one entry from the description that OrbelGamesList puts into it before activating it.
// Start launches both picture downloads, shows the texts and then redoes the texts at each
// language change; the pictures are not requested again. An entry without a description stays as
// it is.
void OrbelGameItem::Start() {
    if (!gameDescription) return;
    StartRoutine(DownloadPicture(gameDescription->image, image, imageLoadingIndicator));
    StartRoutine(DownloadPicture(gameDescription->icon, icon, iconLoadingIndicator));
    ShowTexts();
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { ShowTexts(); });
}

void OrbelGameItem::ShowTexts() {
    if (!gameDescription) return;
    if (Text* t = title.Get()) t->SetText(gameDescription->title.ToString());
    if (Text* d = description.Get()) d->SetText(gameDescription->description.ToString());
}

void OrbelGameItem::OnButtonClick() {
    SoundManager::PlaySoundFX("tap");
    // The link is resolved at the tap, so it follows a language change made since Start.
    if (gameDescription) OsServices::OpenUrl(gameDescription->link.ToString());
}

void OrbelGameItem::Dump(DumpFields& out) const { out.Add("game", gameDescription ? gameDescription->id : std::string()); }

}  // namespace qv
