// The game-services stand-in: a local player who signs in (or is refused) after a delay, the best
// score of each leaderboard kept in memory (and in the preferences when set to), and the
// leaderboards screen ("LeaderboardScreen" with "LeaderboardCloseButton") drawn over the game,
// which the back key closes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "platform/PlatformRoot.h"
#include "platform/services/GameServicesSettings.h"
#include "platform/services/IGameServices.h"

namespace qv {
class Node;
}

namespace qv::platform {

class LocalGameServices : public IGameServices {
public:
    static constexpr const char* kTag = "services";

    explicit LocalGameServices(GameServicesSettings settings = {});
    ~LocalGameServices() override;

    void SetDebugLogging(bool enabled) override { debugLogging_ = enabled; }
    void Authenticate(std::function<void(bool)> onComplete) override;
    bool IsAuthenticated() const override { return authenticated_; }
    std::string LocalPlayerName() const override { return settings_.playerName; }
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> onComplete) override;
    void ShowLeaderboardUI() override;

    // ---- the stand-in's own controls, for tests, automation and the command line
    GameServicesSettings& settings() { return settings_; }
    void SetLabels(GameServicesLabels labels);
    // The best score kept for a board, if any.
    std::optional<std::int64_t> BestScore(const std::string& leaderboardId) const;
    bool isLeaderboardShown() const;
    Node* screen() const;
    void HideLeaderboardUI();

private:
    void Keep(const std::string& id, std::int64_t score);
    void LoadScores();
    void SaveScores();

    // The boards to list: the configured ones in order, then any other board with a score.
    std::vector<LeaderboardInfo> Boards() const;
    void BuildScreen();
    // The back key closes the screen without reaching the game below, as a system screen's would.
    void CatchBackKey();
    void ReleaseBackKey();

    GameServicesSettings settings_;
    PlatformRoot root_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool debugLogging_ = true;
    bool authenticated_ = false;
    bool signingIn_ = false;
    std::vector<std::function<void(bool)>> waitingForSignIn_;
    std::map<std::string, std::int64_t> best_;
    Handle<Node> screen_;
    int keyCatcher_ = 0;
};

}  // namespace qv::platform
