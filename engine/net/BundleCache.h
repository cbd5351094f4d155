// The device cache of level bundles, keyed by name and version, filled through HttpClient.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/BundleArchive.h"
#include "engine/net/HttpRequest.h"

namespace qv {

class HttpClient;

// What Fetch returns. Holding it keeps the fetch alive; releasing it (or Cancel) drops the
// callback and stops the download.
class BundleFetch {
public:
    bool isDone() const { return done_; }
    // Download progress 0..1 (1 once done).
    float progress() const;
    void Cancel();

private:
    friend class BundleCache;
    using Callback = std::function<void(std::shared_ptr<const BundleArchive>, const std::string&)>;
    void Deliver(std::shared_ptr<const BundleArchive> bundle, const std::string& error);

    Callback callback_;
    std::shared_ptr<HttpRequest> request_;
    bool done_ = false;
};

// A bundle is kept as <cache dir>/bundles/<name>.<version>.zip. A cached file is used without
// contacting the server; otherwise the bundle is downloaded, checked by opening it, written to a
// temporary name and renamed into place. A cached file that does not open is deleted and fetched again.
class BundleCache {
public:
    // Called exactly once (unless the fetch is cancelled or released), always from HttpClient::Poll:
    // with the bundle and an empty error, or with no bundle and a readable error.
    using Callback =
        std::function<void(std::shared_ptr<const BundleArchive> bundle, const std::string& error)>;

    explicit BundleCache(std::filesystem::path cacheDir, HttpClient& http);
    // The cache under DataPaths::Current().CacheDir(), using HttpClient::Instance().
    static BundleCache& Instance();

    // A bundle without one of `requiredEntries` counts as invalid, downloaded or cached.
    [[nodiscard]] std::shared_ptr<BundleFetch> Fetch(const std::string& url, const std::string& name,
                                                     int version,
                                                     const BundleArchive::EntryNameList& requiredEntries,
                                                     Callback callback, const HttpOptions& options = {});

    // Names are letters, digits, '_', '-' and '.', at most 100 characters, not starting with '.'.
    static bool IsValidName(std::string_view name);
    std::filesystem::path FileFor(std::string_view name, int version) const;
    const std::filesystem::path& Directory() const { return directory_; }

private:
    void RemoveStaleTemporaryFiles() const;

    std::filesystem::path directory_;
    HttpClient& http_;
};

}  // namespace qv
