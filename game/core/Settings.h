// The game's tuning numbers and the addresses of the services it talks to.
#pragma once

#include <string>

namespace qv {

class Settings {
public:
    Settings() = delete;

    // ---- service endpoints: the host comes from the deployment settings, the path is fixed
    // Folder of the remote configuration ("android.json" is appended).
    static std::string remoteConfigUrl();
    // Folder of the daily levels: "levels.json" is the index, "android/" + name a level bundle.
    static std::string dailyLevelsUrl();
    // The game's page in the application store, opened by the rate-us prompt.
    static std::string rateUsURL();

    static constexpr const char* kRemoteConfigPath = "gamesdata/quorvel/config/";
    static constexpr const char* kDailyLevelsPath = "gamesdata/quorvel/levels/";

    // ---- rate-us prompt: completed levels at the first, second and third offer
    static constexpr int firstLevelsCountToRateUs = 20;
    static constexpr int secondLevelsCountToRateUs = 40;
    static constexpr int thirdLevelsCountToRateUs = 60;
    // Completed easy levels that unlock the hard episode and the other modes of the lobby.
    static constexpr int levelsCountToOpenHard = 5;
    // The first levels of every Blitz run come from the preset easy levels only.
    static constexpr int firstEasyLevelsCountInBlitz = 10;
    // Wrong chains in one level after which a hint is offered.
    static constexpr int resetsCountToHint = 5;

    // ---- Blitz clock, in seconds
    static constexpr float blitzEasyTimeToLevel = 30.0f;
    static constexpr float blitzEasyTimeReserve = 180.0f;
    static constexpr float blitzHardTimeToLevel = 20.0f;
    static constexpr float blitzHardTimeReserve = 120.0f;
    static constexpr float blitzReserveTime = 60.0f;
};

}  // namespace qv
