// The index routine, the bundle queue and its routine, and safe delivery of the results.
#include "game/daily/DailyLevels.h"

#include <exception>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/TextReplace.h"
#include "engine/core/World.h"
#include "engine/net/BundleCache.h"
#include "engine/net/BundleArchive.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprites.h"
#include "game/catalogue/LevelInfo.h"
#include "game/core/Settings.h"

namespace qv {
namespace {

constexpr const char* kTag = "daily";

}  // namespace

std::string DailyLevels::CheckBundle(const BundleArchive& bundle) {
    try {
        const std::optional<std::string> text = bundle.Text(LevelInfo::kBundleEntry);
        if (!text) return "it has no level";
        ReadError error;
        const std::optional<LevelInfo> info = LevelInfo::Parse(*text, error);
        if (!info) return "its level does not parse: " + error.ToString();
        for (const ImageInfo& image : info->images) {
            if (image.kind == ImageInfo::Kind::Color) continue;  // drawn as a coloured disc: no picture
            const std::optional<std::string> entry = bundle.FindSprite(image.path);
            const auto bytes = entry ? bundle.Entry(*entry) : std::nullopt;
            if (!bytes) return "it has no picture \"" + image.path + "\"";
            const std::shared_ptr<const Sprite> sprite = Sprites::FromBytes(*bytes, image.path);
            // Decoded pixels are what matters here; without a renderer (tests) there is no texture.
            if (!sprite || sprite->region.width <= 0 || sprite->region.height <= 0)
                return "its picture \"" + image.path + "\" does not decode";
        }
        return {};
    } catch (const std::exception& e) {
        return std::string("checking it failed: ") + e.what();
    }
}

std::string DailyLevels::UnwrapIndex(std::string text) {
    return UnwrapEscapedJson(std::move(text));
}

void DailyLevels::Awake() {
    if (state().instance && state().instance != this) {
        Log::Warning(kTag, "a second DailyLevels on {} removes itself", node()->path());
        Destroy(this);
        return;
    }
    state().instance = this;
    state().isInited = true;
    state().OnInit.Raise();
    TryStartNextLoad();  // requests made while there was no downloader
}

void DailyLevels::OnDestroy() {
    if (state().instance != this) return;
    state().instance = nullptr;
    state().isBundleLoading = false;  // the routine in flight ended with this component
}

void DailyLevels::Deliver(const DailyLevelsCallback& callback, const DailyLevelsResult& result) {
    if (!callback) return;
    try {
        callback(result);
    } catch (const std::exception& e) {
        Log::Error(kTag, "a daily-levels callback failed: {}", e.what());
    } catch (...) {
        Log::Error(kTag, "a daily-levels callback failed");
    }
}

HttpClient& DailyLevels::http() { return state().httpClient ? *state().httpClient : HttpClient::Instance(); }

// Results that need no download still arrive on a later frame, in order with the downloads.
void DailyLevels::DeliverLater(DailyLevelsCallback callback, DailyLevelsResult result) {
    http().Post([callback = std::move(callback), result = std::move(result)] {
        Deliver(callback, result);
    });
}

void DailyLevels::LoadLevels(DailyLevelsCallback successCallback, DailyLevelsCallback errorCallback) {
    if (!state().instance) {
        Log::Error(kTag, "the daily index was asked for before the downloader exists");
        DeliverLater(std::move(errorCallback),
                     {DailyLevelsResult::kError, std::string("daily levels are not ready")});
        return;
    }
    state().instance->StartRoutine(
        state().instance->IndexRoutine(std::move(successCallback), std::move(errorCallback)));
}

Routine DailyLevels::IndexRoutine(DailyLevelsCallback successCallback, DailyLevelsCallback errorCallback) {
    std::shared_ptr<HttpRequest> request = http().Get(Settings::dailyLevelsUrl() + kIndexName);
    // The predicate holds no ownership: a temporary in a co_await expression must not own anything
    // (GCC 12 may destroy such a temporary twice).
    HttpRequest* pending = request.get();
    auto received = [pending] { return pending->isDone(); };
    co_await Until(received);
    if (!request->error().empty()) {
        Log::Warning(kTag, "daily index download failed: {}", request->error());
        DailyLevelsResult failure(DailyLevelsResult::kError, std::string(request->error()));
        Deliver(errorCallback, failure);
    } else {
        DailyLevelsResult success(DailyLevelsResult::kSuccess, UnwrapIndex(request->text()));
        Deliver(successCallback, success);
    }
    request.reset();
}

void DailyLevels::LoadBundle(const std::string& url, DailyLevelsCallback successCallback,
                             DailyLevelsCallback errorCallback) {
    state().bundleQueue.push_back({url, std::move(successCallback), std::move(errorCallback)});
    TryStartNextLoad();
}

void DailyLevels::TryStartNextLoad() {
    if (state().isBundleLoading || state().bundleQueue.empty() || !state().instance) return;
    BundleQueueInfo entry = std::move(state().bundleQueue.front());
    state().bundleQueue.pop_front();
    state().instance->StartRoutine(state().instance->BundleRoutine(std::move(entry)));
}

Routine DailyLevels::BundleRoutine(BundleQueueInfo entry) {
    // The queue is held while a bundle is answered, from memory too, so answers keep request order.
    state().isBundleLoading = true;
    // A routine ended by an exception (or by its owner going) is destroyed without reaching its
    // last line: the queue is released then too, and the next bundle starts on a later frame.
    struct QueueRelease {
        bool released = false;
        ~QueueRelease() {
            if (released) return;
            state().isBundleLoading = false;
            if (state().instance) http().Post([] { TryStartNextLoad(); });
        }
    } release;
    auto cached = state().assetBundles.find(entry.url);
    if (cached != state().assetBundles.end()) {
        std::shared_ptr<const BundleArchive> bundle = cached->second;
        co_await NextFrame();
        DailyLevelsResult success(DailyLevelsResult::kSuccess, bundle);
        Deliver(entry.successCallback, success);
    } else {
        // The device cache is ready as soon as the program runs: no wait is needed for it.
        BundleCache& cache = state().bundleCache ? *state().bundleCache : BundleCache::Instance();
        bool done = false;
        std::shared_ptr<const BundleArchive> bundle;
        std::string error;
        auto received = [&](std::shared_ptr<const BundleArchive> loaded, const std::string& failure) {
            bundle = std::move(loaded);
            error = failure;
            done = true;
        };
        std::shared_ptr<BundleFetch> fetch =
            cache.Fetch(Settings::dailyLevelsUrl() + kBundlesFolder + entry.url, entry.url, kBundleVersion,
                        {LevelInfo::kBundleEntry}, received, {}, &DailyLevels::CheckBundle);
        auto finished = [&done] { return done; };
        co_await Until(finished);
        if (!bundle) {
            Log::Warning(kTag, "bundle {} failed: {}", entry.url, error);
            DailyLevelsResult failure(
                fetch->contentRefused() ? DailyLevelsResult::kBroken : DailyLevelsResult::kError,
                error.empty() ? std::string("bundle failed") : error);
            Deliver(entry.errorCallback, failure);
        } else {
            state().assetBundles[entry.url] = bundle;
            DailyLevelsResult success(DailyLevelsResult::kSuccess, bundle);
            Deliver(entry.successCallback, success);
        }
        fetch.reset();
    }
    release.released = true;
    state().isBundleLoading = false;
    TryStartNextLoad();
}

void DailyLevels::Dump(DumpFields& out) const {
    out.Add("isBundleLoading", state().isBundleLoading);
    out.Add("queuedBundles", static_cast<int>(state().bundleQueue.size()));
    out.Add("loadedBundles", static_cast<int>(state().assetBundles.size()));
}

}  // namespace qv
