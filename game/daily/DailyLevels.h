// Downloads the daily level index and level bundles from the maker's server. Bundles load one at a
// time, in request order, and stay in memory for the run; the device cache keeps them across runs.
//
// The component sits on the persistent application node; it must exist before the profile starts
// the first index download. Every request is answered through exactly one of its two callbacks, on
// a later frame. A callback that throws is logged and the queue goes on.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameState.h"
#include "game/daily/DailyLevelsResult.h"

namespace qv {

class BundleArchive;
class BundleCache;
class HttpClient;

class DailyLevels : public Component {
    QV_COMPONENT(DailyLevels)

public:
    static constexpr const char* kIndexName = "levels.json";
    static constexpr const char* kBundlesFolder = "android/";
    static constexpr int kBundleVersion = 0;

    struct BundleQueueInfo {
        std::string url;  // the bundle name
        DailyLevelsCallback successCallback;
        DailyLevelsCallback errorCallback;
    };

    static DailyLevels* instance() { return state().instance; }
    static bool isInited() { return state().isInited; }
    static Event<>& OnInit() { return state().OnInit; }

    // Fetches the index; success carries the index text, unwrapped from a JSON string if need be.
    static void LoadLevels(DailyLevelsCallback successCallback, DailyLevelsCallback errorCallback);
    // Queues the loading of the bundle named `url`.
    static void LoadBundle(const std::string& url, DailyLevelsCallback successCallback,
                           DailyLevelsCallback errorCallback);

    // The four replacements that turn an index served as a JSON string literal into the object:
    // "\n" pairs deleted, \" to ", "{ to {, }" to }.
    static std::string UnwrapIndex(std::string text);
    // Why a bundle cannot be played (no level, a level that does not parse, a picture missing or
    // not decoding), or empty when it can; a refused bundle never enters the cache.
    static std::string CheckBundle(const BundleArchive& bundle);

    static bool isBundleLoading() { return state().isBundleLoading; }
    static size_t queuedBundlesCount() { return state().bundleQueue.size(); }
    static bool HasLoadedBundle(const std::string& url) { return state().assetBundles.count(url) > 0; }

    // The HTTP client and device cache used (HttpClient::Instance() and BundleCache::Instance()
    // unless replaced, as tests do). Answers that need no transfer are posted to the same client.
    static HttpClient& http();
    static void SetHttpClient(HttpClient* client) { state().httpClient = client; }
    static void SetBundleCache(BundleCache* cache) { state().bundleCache = cache; }
    // Hands `result` to `callback` at the client's next poll.
    static void DeliverLater(DailyLevelsCallback callback, DailyLevelsResult result);

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine IndexRoutine(DailyLevelsCallback successCallback, DailyLevelsCallback errorCallback);
    Routine BundleRoutine(BundleQueueInfo entry);
    static void TryStartNextLoad();
    static void Deliver(const DailyLevelsCallback& callback, const DailyLevelsResult& result);

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        Event<> OnInit;
        DailyLevels* instance = nullptr;
        bool isInited = false;
        std::map<std::string, std::shared_ptr<const BundleArchive>, std::less<>> assetBundles;
        std::deque<BundleQueueInfo> bundleQueue;
        bool isBundleLoading = false;
        BundleCache* bundleCache = nullptr;
        HttpClient* httpClient = nullptr;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
