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

    static DailyLevels* instance() { return instance_; }
    static bool isInited() { return isInited_; }
    static inline Event<> OnInit;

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

    static bool isBundleLoading() { return isBundleLoading_; }
    static size_t queuedBundlesCount() { return bundleQueue_.size(); }
    static bool HasLoadedBundle(const std::string& url) { return assetBundles_.count(url) > 0; }

    // The HTTP client and device cache used (HttpClient::Instance() and BundleCache::Instance()
    // unless replaced, as tests do). Answers that need no transfer are posted to the same client.
    static HttpClient& http();
    static void SetHttpClient(HttpClient* client) { httpClient_ = client; }
    static void SetBundleCache(BundleCache* cache) { bundleCache_ = cache; }
    // Hands `result` to `callback` at the client's next poll.
    static void DeliverLater(DailyLevelsCallback callback, DailyLevelsResult result);
    // Back to the program-start state: no instance, no bundles in memory, an empty queue.
    static void ResetForTests();

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine IndexRoutine(DailyLevelsCallback successCallback, DailyLevelsCallback errorCallback);
    Routine BundleRoutine(BundleQueueInfo entry);
    static void TryStartNextLoad();
    static void Deliver(const DailyLevelsCallback& callback, const DailyLevelsResult& result);

    static inline DailyLevels* instance_ = nullptr;
    static inline bool isInited_ = false;
    static inline std::map<std::string, std::shared_ptr<const BundleArchive>, std::less<>> assetBundles_;
    static inline std::deque<BundleQueueInfo> bundleQueue_;
    static inline bool isBundleLoading_ = false;
    static inline BundleCache* bundleCache_ = nullptr;
    static inline HttpClient* httpClient_ = nullptr;
};

}  // namespace qv
