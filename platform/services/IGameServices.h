// The game-services client as the game sees it: sign-in of the local player, scores submitted to
// leaderboards by id, and the leaderboards screen. Completions arrive later, on the main thread.
// A real client can sit behind this interface in place of the local stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qv::platform {

class IGameServices {
public:
    virtual ~IGameServices() = default;

    // The client's own diagnostic output.
    virtual void SetDebugLogging(bool enabled) = 0;
    // Signs the local player in; `onComplete(success)` follows. A call while a sign-in runs is
    // answered with that sign-in's result.
    virtual void Authenticate(std::function<void(bool success)> onComplete) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string LocalPlayerName() const = 0;
    // Submits a score; `onComplete(success)` follows (false when signed out, for an empty id, or
    // when the service refuses it).
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> onComplete) = 0;
    // Shows the leaderboards over the game (nothing while signed out).
    virtual void ShowLeaderboardUI() = 0;

    // The active provider of the platform's social functions, for code that has no reference
    // to the client (null until one is activated).
    static void Activate(IGameServices* services) { active_ = services; }
    static IGameServices* Active() { return active_; }

private:
    static inline IGameServices* active_ = nullptr;
};

}  // namespace qv::platform
