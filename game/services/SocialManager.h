// Leaderboards: sign-in to the game services at start-up, the two Blitz records submitted after
// sign-in and whenever they grow, and whether the leaderboards screen can be shown.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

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
    static inline Event<> OnAuthenticate;
    static bool isAuthenticated() { return isAuthenticated_; }

    // Starts the client and asks for sign-in; connects the profile's record reports here.
    static void Init();
    // Submit the record to its board; nothing while signed out or for a record of 0 or less.
    static void ReportEasyRecord();
    static void ReportHardRecord();
    // The client's own leaderboards screen (the lobby asks only while signed in).
    static void ShowLeaderboardUI();
    // Diagnostic sink: writes nothing.
    static void DebugLog(std::string_view message);

    // The client used: the platform's game services unless replaced (tests).
    static platform::IGameServices* client();
    static void SetClient(platform::IGameServices* client) { clientOverride_ = client; }
    // Back to the program-start state (signed out, no subscribers, the platform's client).
    static void ResetForTests();

private:
    static void OnSignIn(bool success);
    static void Report(int record, const std::string& leaderboardId, const char* label);

    static inline bool isAuthenticated_ = false;
    static inline platform::IGameServices* clientOverride_ = nullptr;
};

}  // namespace qv
