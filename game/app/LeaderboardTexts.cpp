// Board ids from the deployment settings, titles and labels from the strings.
#include "game/app/LeaderboardTexts.h"

#include <string>

#include "game/localization/Strings.h"
#include "game/services/SocialManager.h"
#include "platform/services/GameServicesSettings.h"

namespace qv {
namespace {

// Fills in the two Blitz boards and installs two callbacks that look their texts up through Text
// on each call, so nothing is fixed at set-up.
std::string Text(const char* key) {
    return Strings::Get(key).ToString();
}

}  // namespace

void AddLeaderboardTexts(platform::GameServicesSettings& settings) {
    settings.leaderboards = {{SocialManager::gpsEasyRecordId(), ""}, {SocialManager::gpsHardRecordId(), ""}};
    settings.labelsSource = [] {
        platform::GameServicesLabels labels;
        labels.title = Text("Leaderboards_Title");
        labels.close = Text("Common_Close");
        labels.empty = Text("Leaderboards_Empty");
        return labels;
    };
    // Compares the id with the same two getters that built the list above, which leaves the
    // boards' own titles blank; an id that matches neither gets an empty title.
    settings.boardTitleSource = [](const std::string& id) -> std::string {
        if (id == SocialManager::gpsEasyRecordId()) return Text("Leaderboards_Easy");
        if (id == SocialManager::gpsHardRecordId()) return Text("Leaderboards_Hard");
        return {};
    };
}

}  // namespace qv
