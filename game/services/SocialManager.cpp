// Sign-in and record submission through the game-services client.
#include "game/services/SocialManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/DeploymentSettings.h"
#include "game/core/PlatformServices.h"
#include "game/profile/Profile.h"
#include "platform/services/IGameServices.h"

namespace qv {

// Connects the profile's two Blitz records to the leaderboards of a game-services client. Init
// installs the report callbacks and asks for sign-in, and OnSignIn opens the gate that Report
// checks before each submission. Records reported while signed out are dropped, but the current
// ones are sent again right after sign-in.
std::string SocialManager::gpsEasyRecordId() { return DeploymentSettings::Current().easyLeaderboardId; }
std::string SocialManager::gpsHardRecordId() { return DeploymentSettings::Current().hardLeaderboardId; }

platform::IGameServices* SocialManager::client() {
    // The override is looked up on each call, so a client replaced later takes effect at once.
    return state().clientOverride ? state().clientOverride : PlatformServices::gameServices();
}

void SocialManager::Init() {
    // The callbacks are installed before the client check, so the profile can call them even in a
    // run without a client.
    Profile::reportEasyRecord() = [] { ReportEasyRecord(); };
    Profile::reportHardRecord() = [] { ReportHardRecord(); };
    platform::IGameServices* services = client();
    if (!services) {
        Log::Warning("services", "no game-services client: leaderboards stay unavailable in this run");
        return;
    }
    services->SetDebugLogging(false);
    platform::IGameServices::Activate(services);
    services->Authenticate([](bool success) { OnSignIn(success); });
}

void SocialManager::OnSignIn(bool success) {
    // A second success is ignored, which keeps the event and the two submissions to one per run.
    if (state().isAuthenticated || !success) return;
    platform::IGameServices* services = client();
    if (!services || !services->IsAuthenticated()) return;
    // The flag must be set before the reports, since Report returns early without it.
    state().isAuthenticated = true;
    ReportEasyRecord();
    ReportHardRecord();
    state().onAuthenticate.Raise();
}

void SocialManager::ReportEasyRecord() { Report(Profile::blitzEasyRecord(), gpsEasyRecordId(), "ReportEasyRecord = "); }
void SocialManager::ReportHardRecord() { Report(Profile::blitzHardRecord(), gpsHardRecordId(), "ReportHardRecord = "); }

void SocialManager::Report(int record, const std::string& leaderboardId, const char* label) {
    if (!state().isAuthenticated || record <= 0) return;
    platform::IGameServices* services = client();
    if (!services) return;
    // The label is captured as a bare pointer and read when the reply arrives, so callers must
    // pass string literals.
    services->ReportScore(static_cast<std::int64_t>(record), leaderboardId, [label](bool ok) {
        DebugLog(std::string(label) + (ok ? "True" : "False"));
    });
}

void SocialManager::ShowLeaderboardUI() {
    if (platform::IGameServices* services = client()) services->ShowLeaderboardUI();
}

void SocialManager::DebugLog(std::string_view) {}

}  // namespace qv
