// The game-services stand-in: a local player who signs in (or is refused) after a delay, the best
// score of each leaderboard kept in memory (and in the preferences when set to), and the
// leaderboards screen ("LeaderboardScreen" with "LeaderboardCloseButton") drawn over the game.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/FrameCallback.h"
#include "platform/PlatformRoot.h"
#include "platform/PlatformUi.h"
#include "platform/services/GameServicesSettings.h"
#include "platform/services/IGameServices.h"

namespace qv::platform {

class LocalGameServices : public IGameServices {
public:
    static constexpr const char* kTag = "services";

    explicit LocalGameServices(GameServicesSettings settings = {})
        : settings_(std::move(settings)), root_("GameServices", settings_.sortingOrder) {
        if (settings_.persistScores) LoadScores();
    }
    ~LocalGameServices() override {
        if (Active() == this) Activate(nullptr);
    }

    void SetDebugLogging(bool enabled) override { debugLogging_ = enabled; }
    void Authenticate(std::function<void(bool)> onComplete) override {
        if (onComplete) waitingForSignIn_.push_back(std::move(onComplete));
        if (signingIn_) return;
        signingIn_ = true;
        const float delay = authenticated_ ? 0.0f : settings_.signInDelay;
        root_.After(delay, alive_, [this] {
            signingIn_ = false;
            if (!authenticated_) authenticated_ = settings_.signIn == SignInResult::Ok;
            Debug("sign-in of {}: {}", settings_.playerName, authenticated_ ? "signed in" : "refused");
            std::weak_ptr<void> alive = alive_;
            auto waiting = std::move(waitingForSignIn_);
            waitingForSignIn_.clear();
            const bool result = authenticated_;
            for (auto& call : waiting) {
                call(result);
                if (alive.expired()) return;
            }
        });
    }
    bool IsAuthenticated() const override { return authenticated_; }
    std::string LocalPlayerName() const override { return settings_.playerName; }

    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> onComplete) override {
        root_.After(settings_.submitDelay, alive_,
                    [this, score, leaderboardId, onComplete = std::move(onComplete)] {
                        const bool ok = authenticated_ && !leaderboardId.empty() && !settings_.submitFails;
                        if (ok) Keep(leaderboardId, score);
                        Debug("score {} to {}: {}", score, leaderboardId, ok ? "accepted" : "refused");
                        if (onComplete) onComplete(ok);
                    });
    }
    void ShowLeaderboardUI() override {
        if (!authenticated_) {
            Log::Warning(kTag, "leaderboards asked for while signed out");
            return;
        }
        BuildScreen();
    }

    // ---- the stand-in's own controls, for tests, automation and the command line
    GameServicesSettings& settings() { return settings_; }
    void SetLabels(GameServicesLabels labels) { settings_.labels = std::move(labels); }
    // The best score kept for a board, if any.
    std::optional<std::int64_t> BestScore(const std::string& leaderboardId) const {
        auto it = best_.find(leaderboardId);
        if (it == best_.end()) return std::nullopt;
        return it->second;
    }
    bool isLeaderboardShown() const { return screen_.Get() != nullptr; }
    Node* screen() const { return screen_.Get(); }
    void HideLeaderboardUI() {
        qv::Destroy(screen_.Get());
        screen_.Reset();
    }

private:
    template <typename... Args>
    void Debug(fmt::format_string<Args...> f, Args&&... args) {
        if (debugLogging_) Log::Info(kTag, f, std::forward<Args>(args)...);
    }
    void Keep(const std::string& id, std::int64_t score) {
        auto [it, added] = best_.emplace(id, score);
        if (!added) {
            if (score <= it->second) return;
            it->second = score;
        }
        if (settings_.persistScores) SaveScores();
        if (screen_.Get()) BuildScreen();
    }
    void LoadScores() {
        Preferences& prefs = Preferences::Instance();
        if (!prefs.HasKey(settings_.scoresKey)) return;
        JsonDocument doc = JsonDocument::Parse(prefs.GetString(settings_.scoresKey));
        if (!doc.ok() || !doc.Root().IsObject()) {
            Log::Warning(kTag, "stored scores under {} are not a JSON object; starting without them",
                         settings_.scoresKey);
            return;
        }
        for (const JsonMember& m : doc.Root().Members())
            if (m.value.IsNumber()) best_[std::string(m.key)] = m.value.AsInt64();
    }
    void SaveScores() {
        JsonWriter w;
        w.BeginObject();
        for (const auto& [id, score] : best_) w.Key(id).Int(score);
        w.EndObject();
        Preferences::Instance().SetString(settings_.scoresKey, w.str());
    }

    // The boards to list: the configured ones in order, then any other board with a score.
    std::vector<LeaderboardInfo> Boards() const {
        std::vector<LeaderboardInfo> boards = settings_.leaderboards;
        for (const auto& [id, score] : best_)
            if (std::none_of(boards.begin(), boards.end(),
                             [&](const LeaderboardInfo& b) { return b.id == id; }))
                boards.push_back({id, ""});
        return boards;
    }
    void BuildScreen() {
        HideLeaderboardUI();
        Node* overlay = root_.node();
        if (!overlay) return;
        namespace pal = ui::palette;
        const GameServicesLabels& l = settings_.labels;
        RectTransform* rootRt = ui::Place(overlay, "LeaderboardScreen", {0, 0}, {1, 1});
        Node* n = rootRt->node();
        screen_ = n;
        n->AddComponent<Image>()->color = Color::FromHex(0xf1f3f8);
        Image* header = ui::Backdrop(n, "Header", pal::kNight);
        header->rectTransform()->SetAnchors({0, 1}, {1, 1});
        header->rectTransform()->SetOffsetMin({0, -260});
        header->rectTransform()->SetOffsetMax({0, 0});
        Text* title = ui::Label(header->node(), "Title", l.title, 64, Color::White(), TextAnchor::MiddleLeft,
                                FontStyle::Bold);
        title->rectTransform()->SetOffsetMin({70, 0});
        title->rectTransform()->SetOffsetMax({-320, 0});
        Button* close = ui::MakeButton(header->node(), "LeaderboardCloseButton", l.close, {1, 0.5f},
                                       {-170, 0}, {260, 96}, Color(1, 1, 1, 0.16f), Color::White(), 40);
        ui::OnClick(close, alive_, [this] { HideLeaderboardUI(); });

        RectTransform* list = ui::Place(n, "List", {0, 0}, {1, 1}, {0, 0}, {0, -260});
        float y = -60;
        int index = 0;
        for (const LeaderboardInfo& board : Boards()) {
            const Vec2 size{960, 250};
            Image* card = ui::Panel(list->node(), "Board" + std::to_string(index++), {0.5f, 1},
                                    {0, y - size.y / 2}, size, 40, pal::kCard);
            Node* c = card->node();
            ui::LabelAt(c, "BoardTitle", board.title.empty() ? board.id : board.title, {0.5f, 0.5f}, {0, 70},
                        {860, 70}, 44, pal::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
            RectTransform* line = ui::PlaceAt(c, "Divider", {0.5f, 0.5f}, {0, 22}, {860, 3});
            line->node()->AddComponent<Image>()->color = pal::kLine;
            if (std::optional<std::int64_t> score = BestScore(board.id)) {
                Image* rank = ui::Panel(c, "Rank", {0.5f, 0.5f}, {-390, -52}, {84, 84}, 42, pal::kGold);
                rank->raycastTarget = false;
                ui::Label(rank->node(), "Label", "1", 44, pal::kInk, TextAnchor::MiddleCenter,
                          FontStyle::Bold);
                ui::LabelAt(c, "Player", settings_.playerName, {0.5f, 0.5f}, {-90, -52}, {480, 80}, 44,
                            pal::kInk, TextAnchor::MiddleLeft);
                ui::LabelAt(c, "Score", std::to_string(*score), {0.5f, 0.5f}, {280, -52}, {300, 80}, 54,
                            pal::kAccent, TextAnchor::MiddleRight, FontStyle::Bold);
            } else {
                ui::LabelAt(c, "Empty", l.empty, {0.5f, 0.5f}, {0, -52}, {860, 80}, 40, pal::kInkSoft,
                            TextAnchor::MiddleLeft);
            }
            y -= size.y + 40;
        }
    }

    GameServicesSettings settings_;
    PlatformRoot root_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool debugLogging_ = true;
    bool authenticated_ = false;
    bool signingIn_ = false;
    std::vector<std::function<void(bool)>> waitingForSignIn_;
    std::map<std::string, std::int64_t> best_;
    Handle<Node> screen_;
};

}  // namespace qv::platform
