// How the local game services behave: sign-in result and delays, submission failures, the
// leaderboards listed on the screen, optional keeping of the scores in the preferences, texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv::platform {

enum class SignInResult { Ok, Fail };

struct LeaderboardInfo {
    std::string id;
    std::string title;  // shown on the leaderboards screen (the id when empty)
};

struct GameServicesLabels {
    std::string title = "Leaderboards";
    std::string close = "Close";
    std::string empty = "No scores yet";
};

struct GameServicesSettings {
    SignInResult signIn = SignInResult::Ok;
    // Real seconds from Authenticate to its completion.
    float signInDelay = 0.5f;
    // Real seconds from ReportScore to its completion.
    float submitDelay = 0.2f;
    // Every submission is refused (completion false, nothing kept).
    bool submitFails = false;
    std::string playerName = "Player";
    // Boards shown on the screen in this order, even before any score; boards that receive a
    // score without being listed follow, titled by their id.
    std::vector<LeaderboardInfo> leaderboards;
    // Keep the best scores in the preferences under `scoresKey` (as a JSON object id -> score).
    bool persistScores = false;
    std::string scoresKey = "GameServices.Scores";
    int sortingOrder = 1020;
    GameServicesLabels labels;
    // Asked each time the screen is built, so that it speaks the player's current language (as a
    // real client follows the device's); unset, `labels` and the boards' own titles are shown.
    std::function<GameServicesLabels()> labelsSource;
    // A board's title by its id; an empty answer keeps the board's own title.
    std::function<std::string(const std::string& leaderboardId)> boardTitleSource;
};

}  // namespace qv::platform
