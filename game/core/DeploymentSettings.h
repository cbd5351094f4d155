// Deployment settings: the maker's server, ad and leaderboard identifiers and the public pages.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Defaults are in code; a settings file overrides them, and command-line overrides win over both.
//
// The file is <config dir>/settings.json ($XDG_CONFIG_HOME/quorvel/settings.json), a JSON object
// whose members have the names below, each a string. Overrides are "name=value" pairs.
// Unknown names and bad values are logged and ignored; a malformed file is logged and ignored whole.
//
//   serverUrl             base URL of the maker's content server (http/https; a final "/" is added)
//   ipCountryUrl          endpoint answering the player's country by IP address (http/https)
//   adAppId               ad network application identifier
//   adBannerUnitId        ad unit identifiers: banner, interstitial, rewarded video
//   adInterstitialUnitId
//   adRewardedUnitId
//   easyLeaderboardId     leaderboard identifiers of the easy and hard modes
//   hardLeaderboardId
//   storePageUrl          the game's store page (http, https or market://)
//   privacyPageUrl        privacy policy page (http/https)
//   homePageUrl           the maker's home page (http/https)
//   gdprInfoUrl           page explaining the consent choices (http/https)
//   renderer              which renderer draws the window: auto, software or accelerated
//                         (read before the window opens; --renderer wins over it)
//
// Identifiers are 1 to 200 printable ASCII characters without spaces.
struct DeploymentSettings {
    static constexpr const char* kFileName = "settings.json";

    std::string serverUrl = "http://127.0.0.1:8765/";
    std::string ipCountryUrl = "http://127.0.0.1:8765/ipcountry";
    std::string adAppId = "quorvel-house-ads";
    std::string adBannerUnitId = "house-banner";
    std::string adInterstitialUnitId = "house-interstitial";
    std::string adRewardedUnitId = "house-rewarded";
    std::string easyLeaderboardId = "quorvel.leaderboard.easy";
    std::string hardLeaderboardId = "quorvel.leaderboard.hard";
    // The pages default to those the local content server serves with the maker's games
    // catalogue; a real deployment overrides them.
    std::string storePageUrl = "http://127.0.0.1:8765/gamesdata/orbelgames/pages/quorvel/index.html";
    std::string privacyPageUrl = "http://127.0.0.1:8765/gamesdata/orbelgames/pages/privacy/index.html";
    std::string homePageUrl = "http://127.0.0.1:8765/gamesdata/orbelgames/pages/home/index.html";
    std::string gdprInfoUrl = "http://127.0.0.1:8765/gamesdata/orbelgames/pages/privacy/index.html";
    std::string renderer = "auto";

    // Defaults, then <configDir>/settings.json if it exists, then each "name=value" override.
    static DeploymentSettings Load(const std::filesystem::path& configDir,
                                   const std::vector<std::string>& overrides);

    // Sets one member after checking the value; false (and a warning naming the source) otherwise.
    bool Set(std::string_view name, std::string_view value, std::string_view source);
    // Applies the members of a JSON object. False when the text is not a JSON object.
    bool ApplyJson(std::string_view text, std::string_view source);
    // A missing file is not an error; an unreadable or malformed one is logged and gives false.
    bool ApplyFile(const std::filesystem::path& file);
    bool ApplyOverride(std::string_view nameEqualsValue);

    static std::vector<std::string_view> MemberNames();

    // The settings the game uses; set once at start-up, defaults before that.
    static const DeploymentSettings& Current();
    static void SetCurrent(DeploymentSettings settings);
};

}  // namespace qv
