// The catalogue download and parse, the stored revision and followed promotions, and the timing
// of the cross-promotion window.
#include "game/crosspromo/OrbelGames.h"

#include <algorithm>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/os/OsServices.h"
#include "engine/storage/Preferences.h"
#include "game/core/DeploymentSettings.h"
#include "game/crosspromo/GamesCatalogue.h"
#include "game/scenes/ScenesManager.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Downloads the games catalogue, works out which game this one promotes and offers that game in
// the lobby until the player follows it. Start restores the stored revision and followed ids
// before Load, because Parse compares with the revision and writes both back. A good download
// passes through Parse, raises OnLoadComplete and leads to CrossPromoRoutine, at once in the lobby
// or after the next scene load that lands there. The results live in the shared State, while the
// revision and followed ids belong to the single registered instance.
constexpr const char* kTag = "crosspromo";

// Empty parts are dropped: "a,,b" gives "a" and "b", and an empty text gives no parts. The loop
// ends because a missing comma counts as one at the end of the text, which moves start past it.
std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        if (comma > start) parts.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

HttpClient& OrbelGames::http() {
    return state().httpOverride ? *state().httpOverride : HttpClient::Instance();
}

std::string OrbelGames::ORBELGAMES_URL() { return DeploymentSettings::Current().serverUrl + kOrbelgamesPath; }

void OrbelGames::Awake() {
    if (state().instance && state().instance != this) {
        Log::Warning(kTag, "a second OrbelGames on {} removes itself", node()->path());
        // Start tests this flag, so a duplicate that still gets its Start call neither reads the
        // preferences nor downloads.
        duplicate_ = true;
        Destroy(this);
        return;
    }
    state().instance = this;
}

void OrbelGames::Start() {
    if (duplicate_) return;
    RestoreState();
    Load();
}

void OrbelGames::OnDestroy() {
    // A duplicate being destroyed must not unregister the instance that stays.
    if (state().instance == this) state().instance = nullptr;
}

void OrbelGames::RestoreState() {
    storedRevision = 0;
    visitedCrossPromo.clear();
    Preferences& prefs = Preferences::Instance();
    const std::string text = prefs.GetString(ORBELGAMES_PREFS_KEY, "");
    if (text.empty()) return;
    JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.ok() || !doc.Root().IsObject()) {
        // Counts as no stored state; the text is kept aside once so nothing is destroyed by the next save.
        Log::Warning(kTag, "the stored \"{}\" is unreadable; starting from no stored state", ORBELGAMES_PREFS_KEY);
        const std::string backup = std::string(ORBELGAMES_PREFS_KEY) + ".unreadable";
        if (!prefs.HasKey(backup)) prefs.SetString(backup, text);
        return;
    }
    const JsonValue root = doc.Root();
    if (root.Has("r")) storedRevision = root["r"].AsInt(0);
    if (root.Has("cp")) visitedCrossPromo = SplitAtCommas(root["cp"].AsString());
}

// The ids are joined with bare commas and no escaping, so an id must not contain a comma if
// RestoreState is to read it back whole.
std::string OrbelGames::StoredState(int revision, const std::vector<std::string>& visited) {
    std::string joined;
    for (size_t i = 0; i < visited.size(); ++i) {
        if (i) joined += ',';
        joined += visited[i];
    }
    JsonWriter writer;
    writer.BeginObject().Key("r").Int(revision).Key("cp").String(joined).EndObject();
    return writer.Take();
}

void OrbelGames::SaveState() const {
    Preferences::Instance().SetString(ORBELGAMES_PREFS_KEY, StoredState(storedRevision, visitedCrossPromo));
}

void OrbelGames::Load() {
    if (!state().instance || state().instance->loadStarted) return;
    // Set before the routine starts, so a second Load during the download returns at once instead
    // of sending another request.
    state().instance->loadStarted = true;
    state().instance->StartRoutine(state().instance->DownloadRoutine());
}

Routine OrbelGames::DownloadRoutine() {
    std::shared_ptr<HttpRequest> request = http().Get(ORBELGAMES_URL());
    // The lambda holds a plain pointer; the shared pointer above lives in the coroutine and keeps
    // the request alive across the wait.
    HttpRequest* pending = request.get();
    auto received = [pending] { return pending->isDone(); };
    co_await Until(received);
    // Cleared before the events are raised, so that a listener may call Load again from its
    // handler.
    loadStarted = false;
    if (!request->error().empty()) {
        Log::Warning(kTag, "the games catalogue could not be downloaded: {}", request->error());
        state().OnLoadError.Raise();
        co_return;
    }
    if (!Parse(request->text())) {
        state().OnLoadError.Raise();
        co_return;
    }
    // Set before the event, so listeners that ask isLoaded see true. A later failed download
    // leaves it set, along with the catalogue already in memory.
    state().isLoaded = true;
    state().OnLoadComplete.Raise();
    if (!state().crossPromoGameDescription) co_return;
    if (ScenesManager::currentScene() == kLobbyScene) {
        StartRoutine(CrossPromoRoutine());
    } else {
        WaitForTheLobby();
    }
}

void OrbelGames::WaitForTheLobby() {
    if (!sceneLoad_.IsConnected())
        sceneLoad_ = ScenesManager::OnLoadComplete().Connect([this] { OnSceneLoadComplete(); });
}

bool OrbelGames::Parse(std::string_view text) {
    std::optional<GamesCatalogue> catalogue = GamesCatalogue::Parse(text);
    if (!catalogue) return false;
    // The comparison must come before the stored revision is overwritten. With 3 stored, a
    // catalogue of revision 4 counts as new and another of revision 3 does not; a lower number
    // counts as new too.
    state().isNew = catalogue->revision != storedRevision;
    storedRevision = catalogue->revision;
    SaveState();
    state().descriptions.clear();
    state().currentGameDescription.reset();
    for (GameDescription& description : catalogue->games) {
        // This game is kept apart from the others, so the games list does not show it and the
        // lookup below cannot make it promote itself.
        if (description.id == gameId) {
            state().currentGameDescription = std::move(description);
        } else {
            state().descriptions.push_back(std::move(description));
        }
    }
    const GameDescription* target = state().currentGameDescription
                                        ? GetGameDescription(state().currentGameDescription->crossPromo)
                                        : nullptr;
    // Copied, because target points into descriptions, which the next Parse clears. The promotion
    // is empty when this game is not in the catalogue or its crossPromo names no other listed
    // game.
    state().crossPromoGameDescription = target ? std::optional<GameDescription>(*target) : std::nullopt;
    return true;
}

// The pointer is good until the next successful Parse rebuilds descriptions; an unknown id gives
// null.
const GameDescription* OrbelGames::GetGameDescription(std::string_view id) const {
    auto it = std::find_if(state().descriptions.begin(), state().descriptions.end(),
                           [id](const GameDescription& d) { return d.id == id; });
    return it == state().descriptions.end() ? nullptr : &*it;
}

void OrbelGames::OnSceneLoadComplete() {
    // Other scenes leave the connection in place, so the wait goes on until the lobby loads.
    if (ScenesManager::currentScene() != kLobbyScene) return;
    sceneLoad_.Disconnect();
    StartRoutine(CrossPromoRoutine());
}

Routine OrbelGames::CrossPromoRoutine() {
    co_await RealSeconds(0.1f);
    // A window the lobby opened by itself (the daily levels and their description) is answered
    // first: the promotion never stacks on top of it.
    auto freeOrLeft = [] {
        // Leaving the lobby also ends the wait; otherwise the dialog could open over another scene
        // once its windows were closed.
        return WindowsManager::isAllWindowsClosed() || ScenesManager::currentScene() != kLobbyScene;
    };
    co_await Until(freeOrLeft);
    if (ScenesManager::currentScene() != kLobbyScene) {
        WaitForTheLobby();
        co_return;
    }
    // Checked again after the waits, since a newer catalogue may have removed or replaced the
    // promotion meanwhile.
    if (!state().crossPromoGameDescription) co_return;
    const std::string& id = state().crossPromoGameDescription->id;
    if (std::find(visitedCrossPromo.begin(), visitedCrossPromo.end(), id) != visitedCrossPromo.end()) co_return;
    if (!WindowsManager::ShowDialog(kCrossPromoWindow, false))
        Log::Error(kTag, "the window {} could not be opened", kCrossPromoWindow);
}

void OrbelGames::VisitCrossPromo() {
    if (!state().instance || !state().crossPromoGameDescription) return;
    const std::string& id = state().crossPromoGameDescription->id;
    auto& visited = state().instance->visitedCrossPromo;
    // The id is stored once however often the player follows the promotion, and it is saved before
    // the store page opens. The page opens each time.
    if (std::find(visited.begin(), visited.end(), id) == visited.end()) {
        visited.push_back(id);
        state().instance->SaveState();
    }
    OsServices::OpenUrl(state().crossPromoGameDescription->link.ToString());
}

void OrbelGames::Dump(DumpFields& out) const {
    out.Add("isLoaded", state().isLoaded);
    out.Add("isNew", state().isNew);
    out.Add("loadStarted", loadStarted);
    out.Add("storedRevision", storedRevision);
    out.Add("games", static_cast<int>(state().descriptions.size()));
    out.Add("crossPromo",
            state().crossPromoGameDescription ? state().crossPromoGameDescription->id : std::string());
}

}  // namespace qv
