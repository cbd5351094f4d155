// The stand-ins' own screens speak the game's language and follow a change of it.
#include "game/app/PlatformTexts.h"

#include <gtest/gtest.h>

#include "game/core/PlatformServices.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "platform/ads/AdRequestBuilder.h"
#include "platform/ads/IAdNetwork.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/PlatformTestSupport.h"

namespace qv {
namespace {

// Starts the platform services on fresh preferences, puts an ad banner on screen and reads its
// labels in two languages. The latency and init delay of 0.1 s are set before the services are
// created, so waits of 0.2 s and 0.3 s are enough for the network and the banner. TearDown returns
// the language to English and resets the strings, because both are static and would carry over
// into the next test.
class PlatformTextsTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        test::FreshPreferences();
        Localizing::Init();
        PlatformSettings settings;
        settings.ads.latency = 0.1f;
        settings.ads.initDelay = 0.1f;
        PlatformServices::Create(settings);
    }
    void TearDown() override {
        PlatformServices::Destroy();
        Localizing::SetCurrentLanguage("en");
        Strings::Reset();
    }
    test::ScopedAssetsRoot assets_{std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets"};
};

TEST_F(PlatformTextsTest, BannerTextsFollowTheGamesLanguage) {
    Localizing::SetCurrentLanguage("de");
    PlatformTexts::Apply();
    platform::IAdNetwork* ads = PlatformServices::adNetwork();
    ads->Initialize("app");
    RunFor(0.2);
    auto banner = ads->CreateBannerView("banner", platform::AdSize::Smart, platform::AdPosition::Bottom);
    banner->LoadAd(platform::AdRequestBuilder().Build());
    RunFor(0.3);
    Node* strip = test::FindInWorld(world_, "AdBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(TextIn(strip->Find("AdBadge/Label")), "Anzeige");
    EXPECT_EQ(TextIn(strip->Find("AdBannerButton/Label")), "Öffnen");
    // Nothing is applied or loaded again after this: the labels of the banner already on screen
    // must change by themselves.
    Localizing::SetCurrentLanguage("fr");
    EXPECT_EQ(TextIn(strip->Find("AdBadge/Label")), "Pub");
    EXPECT_EQ(TextIn(strip->Find("AdBannerButton/Label")), "Ouvrir");
}

}  // namespace
}  // namespace qv
