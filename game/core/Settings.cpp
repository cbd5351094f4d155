// Endpoints built from the deployment's server address.
#include "game/core/Settings.h"

#include "game/core/DeploymentSettings.h"

namespace qv {

// The deployment settings keep serverUrl with its final "/".
std::string Settings::remoteConfigUrl() {
    return DeploymentSettings::Current().serverUrl + kRemoteConfigPath;
}

std::string Settings::dailyLevelsUrl() { return DeploymentSettings::Current().serverUrl + kDailyLevelsPath; }

std::string Settings::rateUsURL() { return DeploymentSettings::Current().storePageUrl; }

}  // namespace qv
