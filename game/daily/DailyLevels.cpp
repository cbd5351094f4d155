// The index routine, the bundle queue and its routine, and safe delivery of the results.
#include "game/daily/DailyLevels.h"

#include <exception>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/BundleCache.h"
#include "engine/net/HttpClient.h"
#include "game/catalogue/LevelInfo.h"
#include "game/core/Settings.h"

namespace qv {
namespace {

constexpr const char* kTag = "daily";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::string DailyLevels::UnwrapIndex(std::string text) {
    ReplaceAll(text, "\\n", "");
    ReplaceAll(text, "\\\"", "\"");
    ReplaceAll(text, "\"{", "{");
    ReplaceAll(text, "}\"", "}");
    return text;
}

void DailyLevels::Awake() {
    if (instance_ && instance_ != this) {
        Log::Warning(kTag, "a second DailyLevels on {} removes itself", node()->path());
        Destroy(this);
        return;
    }
    instance_ = this;
    isInited_ = true;
    OnInit.Raise();
    TryStartNextLoad();  // requests made while there was no downloader
}

void DailyLevels::OnDestroy() {
    if (instance_ != this) return;
    instance_ = nullptr;
    isBundleLoading_ = false;  // the routine in flight ended with this component
}

void DailyLevels::ResetForTests() {
    instance_ = nullptr;
    isInited_ = false;
    assetBundles_.clear();
    bundleQueue_.clear();
    isBundleLoading_ = false;
    bundleCache_ = nullptr;
    httpClient_ = nullptr;
    OnInit.DisconnectAll();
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

HttpClient& DailyLevels::http() { return httpClient_ ? *httpClient_ : HttpClient::Instance(); }

// Results that need no download still arrive on a later frame, in order with the downloads.
void DailyLevels::DeliverLater(DailyLevelsCallback callback, DailyLevelsResult result) {
    http().Post([callback = std::move(callback), result = std::move(result)] {
        Deliver(callback, result);
    });
}

void DailyLevels::LoadLevels(DailyLevelsCallback successCallback, DailyLevelsCallback errorCallback) {
    if (!instance_) {
        Log::Error(kTag, "the daily index was asked for before the downloader exists");
        DeliverLater(std::move(errorCallback), {DailyLevelsResult::ERROR, std::string("daily levels are not ready")});
        return;
    }
    instance_->StartRoutine(instance_->IndexRoutine(std::move(successCallback), std::move(errorCallback)));
}

Routine DailyLevels::IndexRoutine(DailyLevelsCallback successCallback, DailyLevelsCallback errorCallback) {
    std::shared_ptr<HttpRequest> request = http().Get(Settings::dailyLevelsUrl() + INDEX_NAME);
    // The predicate holds no ownership: a temporary in a co_await expression must not own anything
    // (GCC 12 may destroy such a temporary twice).
    HttpRequest* pending = request.get();
    auto received = [pending] { return pending->isDone(); };
    co_await Until(received);
    if (!request->error().empty()) {
        Log::Warning(kTag, "daily index download failed: {}", request->error());
        DailyLevelsResult failure(DailyLevelsResult::ERROR, std::string(request->error()));
        Deliver(errorCallback, failure);
    } else {
        DailyLevelsResult success(DailyLevelsResult::SUCCESS, UnwrapIndex(request->text()));
        Deliver(successCallback, success);
    }
    request.reset();
}

void DailyLevels::LoadBundle(const std::string& url, DailyLevelsCallback successCallback,
                             DailyLevelsCallback errorCallback) {
    bundleQueue_.push_back({url, std::move(successCallback), std::move(errorCallback)});
    TryStartNextLoad();
}

void DailyLevels::TryStartNextLoad() {
    if (isBundleLoading_ || bundleQueue_.empty() || !instance_) return;
    BundleQueueInfo entry = std::move(bundleQueue_.front());
    bundleQueue_.pop_front();
    instance_->StartRoutine(instance_->BundleRoutine(std::move(entry)));
}

Routine DailyLevels::BundleRoutine(BundleQueueInfo entry) {
    // The queue is held while a bundle is answered, from memory too, so answers keep request order.
    isBundleLoading_ = true;
    auto cached = assetBundles_.find(entry.url);
    if (cached != assetBundles_.end()) {
        std::shared_ptr<const BundleArchive> bundle = cached->second;
        co_await NextFrame();
        DailyLevelsResult success(DailyLevelsResult::SUCCESS, bundle);
        Deliver(entry.successCallback, success);
    } else {
        // The device cache is ready as soon as the program runs: no wait is needed for it.
        BundleCache& cache = bundleCache_ ? *bundleCache_ : BundleCache::Instance();
        bool done = false;
        std::shared_ptr<const BundleArchive> bundle;
        std::string error;
        auto received = [&](std::shared_ptr<const BundleArchive> loaded, const std::string& failure) {
            bundle = std::move(loaded);
            error = failure;
            done = true;
        };
        std::shared_ptr<BundleFetch> fetch = cache.Fetch(Settings::dailyLevelsUrl() + BUNDLES_FOLDER + entry.url,
                                                         entry.url, BUNDLE_VERSION, {LevelInfo::BUNDLE_ENTRY}, received);
        auto finished = [&done] { return done; };
        co_await Until(finished);
        if (!bundle) {
            Log::Warning(kTag, "bundle {} failed: {}", entry.url, error);
            DailyLevelsResult failure(DailyLevelsResult::ERROR, error.empty() ? std::string("bundle failed") : error);
            Deliver(entry.errorCallback, failure);
        } else {
            assetBundles_[entry.url] = bundle;
            DailyLevelsResult success(DailyLevelsResult::SUCCESS, bundle);
            Deliver(entry.successCallback, success);
        }
        fetch.reset();
    }
    isBundleLoading_ = false;
    TryStartNextLoad();
}

void DailyLevels::Dump(DumpFields& out) const {
    out.Add("isBundleLoading", isBundleLoading_);
    out.Add("queuedBundles", static_cast<int>(bundleQueue_.size()));
    out.Add("loadedBundles", static_cast<int>(assetBundles_.size()));
}

}  // namespace qv
