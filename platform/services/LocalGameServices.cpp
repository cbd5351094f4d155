// The local game services: sign-in, score submission and keeping, the scores in the preferences,
// and the leaderboards screen.
#include "platform/services/LocalGameServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/PlatformUi.h"

namespace qv::platform {
namespace {

// The client's own diagnostic output, while SetDebugLogging has it on.
template <typename... Args>
void Debug(bool enabled, fmt::format_string<Args...> f, Args&&... args) {
    if (enabled) Log::Info(LocalGameServices::kTag, f, std::forward<Args>(args)...);
}

}  // namespace

// The sorting order is read from the member, not from the parameter that was just moved from; this
// relies on settings_ being declared before root_.
LocalGameServices::LocalGameServices(GameServicesSettings settings)
    : settings_(std::move(settings)), root_("GameServices", settings_.sortingOrder) {
    // Scores are read only here, so turning persistScores on later starts saving without loading.
    if (settings_.persistScores) LoadScores();
}

LocalGameServices::~LocalGameServices() {
    // The key catcher holds a pointer to this object and must not outlive it.
    ReleaseBackKey();
    // Another service may have been activated since; only this one's own registration is cleared.
    if (Active() == this) Activate(nullptr);
}

void LocalGameServices::CatchBackKey() {
    // Zero means no catcher is registered, which keeps this to one catcher at a time.
    if (keyCatcher_) return;
    keyCatcher_ = Input::AddKeyCatcher([this](Key key) {
        // Other keys, and Escape with no screen open, are reported as not handled.
        if (key != Key::Escape || !screen_.Get()) return false;
        HideLeaderboardUI();
        return true;
    });
}

void LocalGameServices::ReleaseBackKey() {
    if (keyCatcher_) Input::RemoveKeyCatcher(keyCatcher_);
    keyCatcher_ = 0;
}

// Completions queue up in waitingForSignIn_ and a single timer answers them all with the same
// result. A null completion still starts a sign-in.
void LocalGameServices::Authenticate(std::function<void(bool)> onComplete) {
    if (onComplete) waitingForSignIn_.push_back(std::move(onComplete));
    if (signingIn_) return;
    signingIn_ = true;
    // A player who is already signed in is answered through the same timer path, with no delay.
    const float delay = authenticated_ ? 0.0f : settings_.signInDelay;
    root_.After(delay, alive_, [this] {
        signingIn_ = false;
        // Once signed in, the player stays so: changing the setting to Fail afterwards affects
        // nothing here.
        if (!authenticated_) authenticated_ = settings_.signIn == SignInResult::Ok;
        Debug(debugLogging_, "sign-in of {}: {}", settings_.playerName,
              authenticated_ ? "signed in" : "refused");
        // A completion may destroy this service, so a weak reference on the stack tells the loop
        // whether the members still exist.
        std::weak_ptr<void> alive = alive_;
        // The queue is emptied before any call, and signingIn_ is already false, so a completion
        // that calls Authenticate again starts a new sign-in instead of changing the list being
        // walked.
        auto waiting = std::move(waitingForSignIn_);
        waitingForSignIn_.clear();
        const bool result = authenticated_;
        for (auto& call : waiting) {
            call(result);
            // Once the service is gone, the remaining completions are dropped.
            if (alive.expired()) return;
        }
    });
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> onComplete) {
    // Acceptance is decided when the delay ends, not when the score is reported. With the default
    // delays, a score sent 0.4 s after Authenticate is judged at about 0.6 s, after the sign-in
    // finished at 0.5 s, and can be accepted.
    root_.After(
        settings_.submitDelay, alive_, [this, score, leaderboardId, onComplete = std::move(onComplete)] {
            const bool ok = authenticated_ && !leaderboardId.empty() && !settings_.submitFails;
            // The score is kept before the completion runs, so the completion can already read it
            // with BestScore.
            if (ok) Keep(leaderboardId, score);
            Debug(debugLogging_, "score {} to {}: {}", score, leaderboardId, ok ? "accepted" : "refused");
            // This stays last because the completion may destroy the service; no member is touched
            // after it.
            if (onComplete) onComplete(ok);
        });
}

void LocalGameServices::ShowLeaderboardUI() {
    if (!authenticated_) {
        Log::Warning(kTag, "leaderboards asked for while signed out");
        return;
    }
    BuildScreen();
}

void LocalGameServices::SetLabels(GameServicesLabels labels) {
    // A screen already open keeps its texts until it is next built, and labelsSource, when set,
    // takes precedence over these.
    settings_.labels = std::move(labels);
}

std::optional<std::int64_t> LocalGameServices::BestScore(const std::string& leaderboardId) const {
    auto it = best_.find(leaderboardId);
    if (it == best_.end()) return std::nullopt;
    return it->second;
}

bool LocalGameServices::isLeaderboardShown() const {
    return screen_.Get() != nullptr;
}

Node* LocalGameServices::screen() const {
    return screen_.Get();
}

void LocalGameServices::HideLeaderboardUI() {
    // BuildScreen also comes through here first, so the catcher and the old screen always go
    // together.
    ReleaseBackKey();
    ui::DestroyScreen(screen_);
}

// Only an improvement changes anything: with 500 kept, 300 or another 500 returns early without
// saving or redrawing, while 700 replaces it. A board's first score is kept whatever its value,
// even zero or negative.
void LocalGameServices::Keep(const std::string& id, std::int64_t score) {
    auto [it, added] = best_.emplace(id, score);
    if (!added) {
        if (score <= it->second) return;
        it->second = score;
    }
    if (settings_.persistScores) SaveScores();
    // An open screen is rebuilt whole, so that the new score or a new board appears at once.
    if (screen_.Get()) BuildScreen();
}

void LocalGameServices::LoadScores() {
    Preferences& prefs = Preferences::Instance();
    if (!prefs.HasKey(settings_.scoresKey)) return;
    JsonDocument doc = JsonDocument::Parse(prefs.GetString(settings_.scoresKey));
    if (!doc.ok() || !doc.Root().IsObject()) {
        Log::Warning(kTag, "stored scores under {} are not a JSON object; starting without them",
                     settings_.scoresKey);
        return;
    }
    // A member that is not a number is skipped without losing the others.
    for (const JsonMember& m : doc.Root().Members())
        if (m.value.IsNumber()) best_[std::string(m.key)] = m.value.AsInt64();
}

void LocalGameServices::SaveScores() {
    JsonWriter w;
    w.BeginObject();
    // The whole map is written each time, replacing the stored text.
    for (const auto& [id, score] : best_) w.Key(id).Int(score);
    w.EndObject();
    Preferences::Instance().SetString(settings_.scoresKey, w.str());
}

std::vector<LeaderboardInfo> LocalGameServices::Boards() const {
    std::vector<LeaderboardInfo> boards = settings_.leaderboards;
    // Boards that are already listed are skipped so none appears twice; the rest follow in id
    // order, as the map is sorted.
    for (const auto& [id, score] : best_)
        if (std::none_of(boards.begin(), boards.end(), [&](const LeaderboardInfo& b) { return b.id == id; }))
            boards.push_back({id, ""});
    // The source is asked last, so it can also title boards that were added only because of a
    // score.
    if (settings_.boardTitleSource)
        for (LeaderboardInfo& board : boards)
            if (std::string title = settings_.boardTitleSource(board.id); !title.empty()) board.title = std::move(title);
    return boards;
}

void LocalGameServices::BuildScreen() {
    // Clearing the old screen first lets this method serve both the first showing and a refresh.
    HideLeaderboardUI();
    Node* overlay = root_.node();
    // Without an overlay node nothing is shown, and the back key stays released.
    if (!overlay) return;
    namespace pal = ui::palette;
    const GameServicesLabels l = settings_.labelsSource ? settings_.labelsSource() : settings_.labels;
    Node* n = ui::Backdrop(overlay, "LeaderboardScreen", Color::FromHex(0xf1f3f8))->node();
    screen_ = n;
    Image* header = ui::Backdrop(n, "Header", pal::kNight);
    header->rectTransform()->SetAnchors({0, 1}, {1, 1});
    header->rectTransform()->SetOffsetMin({0, -260});
    header->rectTransform()->SetOffsetMax({0, 0});
    Text* title = ui::Label(header->node(), "Title", l.title, 64, Color::White(), TextAnchor::MiddleLeft,
                            FontStyle::Bold);
    title->rectTransform()->SetOffsetMin({70, 0});
    title->rectTransform()->SetOffsetMax({-320, 0});
    Button* close = ui::CloseButton(header->node(), "LeaderboardCloseButton", l.close, {1, 0.5f}, {-170, 0});
    ui::OnClick(close, alive_, [this] { HideLeaderboardUI(); });

    RectTransform* list = ui::Place(n, "List", {0, 0}, {1, 1}, {0, 0}, {0, -260});
    // Here y is the top edge of the next card, measured down from the top of the list. The first
    // card is centred at -60 - 125 = -185, and the next starts at -60 - 290 = -350.
    float y = -60;
    int index = 0;
    for (const LeaderboardInfo& board : Boards()) {
        const Vec2 size{960, 250};
        Image* card = ui::Panel(list->node(), "Board" + std::to_string(index++), {0.5f, 1},
                                {0, y - size.y / 2}, size, 40, pal::kCard);
        Node* c = card->node();
        ui::LabelAt(c, "BoardTitle", board.title.empty() ? board.id : board.title, {0.5f, 0.5f}, {0, 70},
                    {860, 70}, 44, pal::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
        ui::Fill(c, "Divider", {0.5f, 0.5f}, {0, 22}, {860, 3}, pal::kLine);
        if (std::optional<std::int64_t> score = BestScore(board.id)) {
            // The rank is a fixed "1", since the only score kept for a board is the local
            // player's.
            ui::Badge(c, "Rank", "1", {0.5f, 0.5f}, {-390, -52}, {84, 84}, 44);
            ui::LabelAt(c, "Player", settings_.playerName, {0.5f, 0.5f}, {-90, -52}, {480, 80}, 44, pal::kInk,
                        TextAnchor::MiddleLeft);
            ui::LabelAt(c, "Score", std::to_string(*score), {0.5f, 0.5f}, {280, -52}, {300, 80}, 54,
                        pal::kAccent, TextAnchor::MiddleRight, FontStyle::Bold);
        } else {
            ui::LabelAt(c, "Empty", l.empty, {0.5f, 0.5f}, {0, -52}, {860, 80}, 40, pal::kInkSoft,
                        TextAnchor::MiddleLeft);
        }
        y -= size.y + 40;
    }
    // The key is caught only once the screen exists, and again after each rebuild, because
    // HideLeaderboardUI released it.
    CatchBackKey();
}

}  // namespace qv::platform
