// The string keys of the stand-ins' screens; a key the table lacks keeps the stand-in's English.
#include "game/app/PlatformTexts.h"

#include "engine/core/Event.h"
#include "game/core/PlatformServices.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"

namespace qv {
namespace {

// Builds a new set of ad labels and one of store labels, replaces each default for which the
// string table has a text, and hands both sets over together. Apply does this at once and keeps
// SetAll connected to the language change.
void Take(std::string& label, const char* key) {
    const std::string text = Strings::Get(key).ToString();
    if (!text.empty()) label = text;
}

void SetAll() {
    // A new set each time: a key with no text falls back to the default, not to the former
    // language.
    platform::AdLabels ads;
    Take(ads.adBadge, "Ads_Badge");
    Take(ads.bannerText, "Ads_BannerText");
    Take(ads.bannerAction, "Ads_Open");
    Take(ads.interstitialTitle, "Lobby_Subtitle");
    Take(ads.interstitialText, "Ads_InterstitialText");
    Take(ads.interstitialAction, "Ads_LearnMore");
    Take(ads.rewardedTitle, "Ads_RewardedTitle");
    Take(ads.rewardedCountdown, "Ads_RewardIn");
    Take(ads.rewardedEarned, "Ads_RewardEarned");
    Take(ads.close, "Common_Close");
    platform::PurchaseLabels store;
    Take(store.header, "StoreWindow_Title");
    Take(store.buy, "StoreWindow_Buy");
    Take(store.cancel, "Purchase_Cancel");
    Take(store.note, "Purchase_TestNote");
    Take(store.processing, "Purchase_Processing");
    store.language = Localizing::currentLanguage();
    PlatformServices::SetLabels(ads, store);
}

}  // namespace

void PlatformTexts::Apply() {
    // Static, so the connection outlives the call; the check below keeps a second Apply from
    // connecting SetAll twice.
    static ScopedConnection following;
    if (!following.IsConnected()) following = Localizing::OnLanguageChange().Connect(SetAll);
    SetAll();
}

}  // namespace qv
