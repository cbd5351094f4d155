// Leaderboards: sign-in to the game services at start-up, the two Blitz records submitted after
// sign-in and whenever they grow, and whether the leaderboards screen can be shown.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/core/GameState.h"

namespace qv {

namespace platform {
class IGameServices;
}

class SocialManager {
public:
    SocialManager() = delete;

    // The easy and hard Blitz leaderboards of this edition (deployment settings).
    static std::string gpsEasyRecordId();
    static std::string gpsHardRecordId();
    // The same two boards in the game service of the iOS edition (not used here).
    static constexpr const char* agcEasyRecordId = "quorvel_easy";
    static constexpr const char* agcHardRecordId = "quorvel_hard";

    // Raised once, after the first successful sign-in of the run.
    static Event<>& OnAuthenticate() { return state().onAuthenticate; }
    static bool isAuthenticated() { return state().isAuthenticated; }

    // Starts the client and asks for sign-in; connects the profile's record reports here.
    static void Init();
    // Submit the record to its board; nothing while signed out or for a record of 0 or less.
    static void ReportEasyRecord();
    static void ReportHardRecord();
    // The client's own leaderboards screen (the lobby asks only while signed in).
    static void ShowLeaderboardUI();

    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        bool isAuthenticated = false;
        platform::IGameServices* clientOverride = nullptr;
        Event<> onAuthenticate;
    };
    // Diagnostic sink: writes nothing.
    static void DebugLog(std::string_view message);

    // The client used: the platform's game services unless replaced (tests).
    static platform::IGameServices* client();
    static void SetClient(platform::IGameServices* client) { state().clientOverride = client; }

private:
    static State& state() { return GameState::Current().Get<State>(); }

    static void OnSignIn(bool success);
    static void Report(int record, const std::string& leaderboardId, const char* label);
};

}  // namespace qv
