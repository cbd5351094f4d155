// Endpoints follow the deployment's server; the tuning numbers keep the relations the game relies on.
#include "game/core/Settings.h"

#include <gtest/gtest.h>

#include "game/core/DeploymentSettings.h"

namespace qv {
namespace {

TEST(Settings, EndpointsAreTheDeploymentServerWithTheFixedPaths) {
    DeploymentSettings saved = DeploymentSettings::Current();
    DeploymentSettings deployment;
    ASSERT_TRUE(deployment.Set("serverUrl", "https://maker.example/base", "test"));
    ASSERT_TRUE(deployment.Set("storePageUrl", "market://details?id=org.example.quorvel", "test"));
    DeploymentSettings::SetCurrent(deployment);
    EXPECT_EQ(Settings::dailyLevelsUrl(), "https://maker.example/base/gamesdata/quorvel/levels/");
    EXPECT_EQ(Settings::remoteConfigUrl(), "https://maker.example/base/gamesdata/quorvel/config/");
    EXPECT_EQ(Settings::rateUsURL(), "market://details?id=org.example.quorvel");
    DeploymentSettings::SetCurrent(saved);
}

// The rate-us prompts come in this order; the Blitz reserves are checked where a run starts.
static_assert(Settings::firstLevelsCountToRateUs < Settings::secondLevelsCountToRateUs &&
              Settings::secondLevelsCountToRateUs < Settings::thirdLevelsCountToRateUs);

}  // namespace
}  // namespace qv
