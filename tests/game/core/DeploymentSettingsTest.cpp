// Deployment settings: defaults, then the settings file, then command-line overrides; bad input ignored.
#include "game/core/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Binary mode keeps the text byte for byte. The stream is a temporary, so the file is closed and
// complete before the caller goes on to Load.
void WriteSettings(const test::TempDir& dir, const std::string& text) {
    std::ofstream(dir / DeploymentSettings::kFileName, std::ios::binary) << text;
}

TEST(DeploymentSettings, FileOverridesDefaultsAndCommandLineOverridesBoth) {
    test::TempDir dir;
    // The comma before the closing brace is accepted: the members above it still apply.
    WriteSettings(dir, R"({
        "serverUrl": "https://levels.example.org/api",
        "adAppId": "file-app",
        "homePageUrl": "https://file.example/",
        "storePageUrl": "market://details?id=org.example.quorvel",
    })");
    // An argument is split at its first equals sign, so "easyLeaderboardId=board=1" gives the
    // value "board=1".
    DeploymentSettings settings = DeploymentSettings::Load(
        dir.path(),
        {"adAppId=cli-app", "privacyPageUrl=https://cli.example/privacy", "easyLeaderboardId=board=1"});
    EXPECT_EQ(settings.serverUrl, "https://levels.example.org/api/");  // base URL gets its final slash
    EXPECT_EQ(settings.adAppId, "cli-app");
    EXPECT_EQ(settings.homePageUrl, "https://file.example/");
    EXPECT_EQ(settings.storePageUrl, "market://details?id=org.example.quorvel");
    EXPECT_EQ(settings.privacyPageUrl, "https://cli.example/privacy");
    EXPECT_EQ(settings.easyLeaderboardId, "board=1");
    DeploymentSettings defaults;
    // ipCountryUrl is set by neither source, and it keeps its own default instead of following the
    // changed serverUrl.
    EXPECT_EQ(settings.ipCountryUrl, defaults.ipCountryUrl);
    EXPECT_EQ(defaults.serverUrl, "http://127.0.0.1:8765/");
    EXPECT_EQ(defaults.ipCountryUrl, "http://127.0.0.1:8765/ipcountry");
}

TEST(DeploymentSettings, UnknownNamesAndBadValuesAreIgnored) {
    test::TempDir dir;
    // Each member is judged alone. A market link is accepted for storePageUrl in the test above
    // but not for privacyPageUrl, and 42 is refused because it is not a string.
    WriteSettings(dir, R"({
        "serverUrl": "file:///etc/passwd",
        "privacyPageUrl": "market://details?id=x",
        "adAppId": "has space",
        "hardLeaderboardId": 42,
        "noSuchSetting": "x",
        "easyLeaderboardId": "from-file"
    })");
    // In order: a scheme that is refused, no equals sign, an empty name, and an empty value, which
    // leaves the default instead of clearing it.
    DeploymentSettings settings = DeploymentSettings::Load(
        dir.path(), {"gdprInfoUrl=javascript:alert(1)", "noEquals", "=x", "adBannerUnitId="});
    DeploymentSettings defaults;
    EXPECT_EQ(settings.serverUrl, defaults.serverUrl);
    EXPECT_EQ(settings.privacyPageUrl, defaults.privacyPageUrl);
    EXPECT_EQ(settings.adAppId, defaults.adAppId);
    EXPECT_EQ(settings.hardLeaderboardId, defaults.hardLeaderboardId);
    EXPECT_EQ(settings.gdprInfoUrl, defaults.gdprInfoUrl);
    EXPECT_EQ(settings.adBannerUnitId, defaults.adBannerUnitId);
    EXPECT_EQ(settings.easyLeaderboardId, "from-file");  // the good member of the file still applies
}

TEST(DeploymentSettings, MissingOrMalformedFileLeavesDefaults) {
    // No file, an object cut short, an array instead of an object, and an empty file. The cast
    // gives the null the same type as the literals, so that the list has one element type.
    for (const char* text : {static_cast<const char*>(nullptr), "{\"adAppId\": \"x\"", "[\"adAppId\"]", ""}) {
        SCOPED_TRACE(text ? text : "(no file)");
        test::TempDir dir;
        if (text) WriteSettings(dir, text);
        DeploymentSettings settings = DeploymentSettings::Load(dir.path(), {"adRewardedUnitId=cli"});
        EXPECT_EQ(settings.adAppId, DeploymentSettings().adAppId);
        // Command-line values still apply when the file gives nothing.
        EXPECT_EQ(settings.adRewardedUnitId, "cli");
    }
}

}  // namespace
}  // namespace qv
