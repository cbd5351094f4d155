// The maker's games catalogue, downloaded at every start, and the promotion of one other game:
// which game this one promotes, whether the player has followed it, and the cross-promotion
// window that offers it in the lobby until then.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameState.h"
#include "game/crosspromo/GameDescription.h"

namespace qv {

class HttpClient;

class OrbelGames : public Component {
    QV_COMPONENT(OrbelGames)

public:
    static constexpr const char* kOrbelgamesPath = "gamesdata/orbelgames/orbelgamesandroid.json";
    static constexpr const char* ORBELGAMES_PREFS_KEY = "OrbelGames";
    static constexpr const char* kCrossPromoWindow = "CrossPromoWindow";
    static constexpr const char* kLobbyScene = "Lobby";
    // This game's id in the catalogue.
    static constexpr const char* kGameId = "quorvel";

    // The catalogue's address: the maker's server (a deployment setting) and the fixed path.
    static std::string ORBELGAMES_URL();

    static OrbelGames* instance() { return state().instance; }
    static Event<>& OnLoadComplete() { return state().OnLoadComplete; }  // a download and its parse succeeded
    static Event<>& OnLoadError() {
        return state().OnLoadError;
    }  // a download failed (or its answer was not a catalogue)

    static const std::vector<GameDescription>& descriptions() { return state().descriptions; }
    static bool isLoaded() { return state().isLoaded; }
    static bool isNew() { return state().isNew; }
    static const std::optional<GameDescription>& currentGameDescription() {
        return state().currentGameDescription;
    }
    static const std::optional<GameDescription>& crossPromoGameDescription() {
        return state().crossPromoGameDescription;
    }

    // ---- instance fields
    std::string gameId = kGameId;
    bool loadStarted = false;
    int storedRevision = 0;
    std::vector<std::string> visitedCrossPromo;

    // Starts a download unless one is running.
    static void Load();
    // Records that the player followed the promotion and opens the promoted game's store page.
    static void VisitCrossPromo();
    static void SetShown() { state().isNew = false; }
    const GameDescription* GetGameDescription(std::string_view id) const;

    // The stored state as it is written under "OrbelGames": {"r":3,"cp":"a,b"}.
    static std::string StoredState(int revision, const std::vector<std::string>& visited);

    // The client of the catalogue and picture downloads; tests set `httpOverride()`.
    static HttpClient& http();
    static HttpClient*& httpOverride() { return state().httpOverride; }

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RestoreState();
    void SaveState() const;
    // False when the text is not a catalogue (the catalogue in memory stays as it was).
    bool Parse(std::string_view text);
    Routine DownloadRoutine();
    Routine CrossPromoRoutine();
    // Starts the cross-promotion at the next scene load that lands in the lobby.
    void WaitForTheLobby();
    void OnSceneLoadComplete();

    ScopedConnection sceneLoad_;
    bool duplicate_ = false;

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        Event<> OnLoadComplete;  // a download and its parse succeeded
        Event<> OnLoadError;  // a download failed (or its answer was not a catalogue)
        HttpClient* httpOverride = nullptr;
        OrbelGames* instance = nullptr;
        std::vector<GameDescription> descriptions;
        bool isLoaded = false;
        bool isNew = false;
        std::optional<GameDescription> currentGameDescription;
        std::optional<GameDescription> crossPromoGameDescription;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
