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

constexpr const char* kTag = "crosspromo";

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

HttpClient& OrbelGames::http() { return httpOverride ? *httpOverride : HttpClient::Instance(); }

std::string OrbelGames::ORBELGAMES_URL() { return DeploymentSettings::Current().serverUrl + kOrbelgamesPath; }

void OrbelGames::Awake() {
    if (instance_ && instance_ != this) {
        Log::Warning(kTag, "a second OrbelGames on {} removes itself", node()->path());
        duplicate_ = true;
        Destroy(this);
        return;
    }
    instance_ = this;
}

void OrbelGames::Start() {
    if (duplicate_) return;
    RestoreState();
    Load();
}

void OrbelGames::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void OrbelGames::ResetForTests() {
    instance_ = nullptr;
    descriptions_.clear();
    isLoaded_ = isNew_ = false;
    currentGameDescription_.reset();
    crossPromoGameDescription_.reset();
    OnLoadComplete.DisconnectAll();
    OnLoadError.DisconnectAll();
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
    if (!instance_ || instance_->loadStarted) return;
    instance_->loadStarted = true;
    instance_->StartRoutine(instance_->DownloadRoutine());
}

Routine OrbelGames::DownloadRoutine() {
    std::shared_ptr<HttpRequest> request = http().Get(ORBELGAMES_URL());
    HttpRequest* pending = request.get();
    auto received = [pending] { return pending->isDone(); };
    co_await Until(received);
    loadStarted = false;
    if (!request->error().empty()) {
        Log::Warning(kTag, "the games catalogue could not be downloaded: {}", request->error());
        OnLoadError.Raise();
        co_return;
    }
    if (!Parse(request->text())) {
        OnLoadError.Raise();
        co_return;
    }
    isLoaded_ = true;
    OnLoadComplete.Raise();
    if (!crossPromoGameDescription_) co_return;
    if (ScenesManager::currentScene() == kLobbyScene) {
        StartRoutine(CrossPromoRoutine());
    } else {
        WaitForTheLobby();
    }
}

void OrbelGames::WaitForTheLobby() {
    if (!sceneLoad_.IsConnected())
        sceneLoad_ = ScenesManager::OnLoadComplete.Connect([this] { OnSceneLoadComplete(); });
}

bool OrbelGames::Parse(std::string_view text) {
    std::optional<GamesCatalogue> catalogue = GamesCatalogue::Parse(text);
    if (!catalogue) return false;
    isNew_ = catalogue->revision != storedRevision;
    storedRevision = catalogue->revision;
    SaveState();
    descriptions_.clear();
    currentGameDescription_.reset();
    for (GameDescription& description : catalogue->games) {
        if (description.id == gameId) {
            currentGameDescription_ = std::move(description);
        } else {
            descriptions_.push_back(std::move(description));
        }
    }
    const GameDescription* target =
        currentGameDescription_ ? GetGameDescription(currentGameDescription_->crossPromo) : nullptr;
    crossPromoGameDescription_ = target ? std::optional<GameDescription>(*target) : std::nullopt;
    return true;
}

const GameDescription* OrbelGames::GetGameDescription(std::string_view id) const {
    auto it = std::find_if(descriptions_.begin(), descriptions_.end(),
                           [id](const GameDescription& d) { return d.id == id; });
    return it == descriptions_.end() ? nullptr : &*it;
}

void OrbelGames::OnSceneLoadComplete() {
    if (ScenesManager::currentScene() != kLobbyScene) return;
    sceneLoad_.Disconnect();
    StartRoutine(CrossPromoRoutine());
}

Routine OrbelGames::CrossPromoRoutine() {
    co_await RealSeconds(0.1f);
    // A window the lobby opened by itself (the daily levels and their description) is answered
    // first: the promotion never stacks on top of it.
    auto freeOrLeft = [] {
        return WindowsManager::isAllWindowsClosed() || ScenesManager::currentScene() != kLobbyScene;
    };
    co_await Until(freeOrLeft);
    if (ScenesManager::currentScene() != kLobbyScene) {
        WaitForTheLobby();
        co_return;
    }
    if (!crossPromoGameDescription_) co_return;
    const std::string& id = crossPromoGameDescription_->id;
    if (std::find(visitedCrossPromo.begin(), visitedCrossPromo.end(), id) != visitedCrossPromo.end()) co_return;
    if (!WindowsManager::ShowDialog(kCrossPromoWindow, false))
        Log::Error(kTag, "the window {} could not be opened", kCrossPromoWindow);
}

void OrbelGames::VisitCrossPromo() {
    if (!instance_ || !crossPromoGameDescription_) return;
    const std::string& id = crossPromoGameDescription_->id;
    auto& visited = instance_->visitedCrossPromo;
    if (std::find(visited.begin(), visited.end(), id) == visited.end()) {
        visited.push_back(id);
        instance_->SaveState();
    }
    OsServices::OpenUrl(crossPromoGameDescription_->link.ToString());
}

void OrbelGames::Dump(DumpFields& out) const {
    out.Add("isLoaded", isLoaded_);
    out.Add("isNew", isNew_);
    out.Add("loadStarted", loadStarted);
    out.Add("storedRevision", storedRevision);
    out.Add("games", static_cast<int>(descriptions_.size()));
    out.Add("crossPromo", crossPromoGameDescription_ ? crossPromoGameDescription_->id : std::string());
}

}  // namespace qv
