// Bundle cache: cached file or download, validation, temporary file and rename, corrupt-file recovery.
#include "engine/net/BundleCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/AssetFiles.h"
#include "engine/storage/DataPaths.h"

namespace qv {
namespace {

// Supplies a named, versioned bundle from disk or by download and reports the outcome through a
// callback. Fetch tries the cached file first; failing that, it starts a request whose completion
// opens the bytes, stores them and hands the bundle over. Both routes end in Deliver, where done_
// prevents a second report. Pending work holds the fetch only weakly, so a result that arrives
// after its release is dropped.
constexpr const char* kTag = "bundles";
// Shared by the writer and the clean-up, which recognises leftovers by this text alone.
constexpr const char* kTemporaryMarker = ".tmp-";

// Opens bundle bytes and checks that they hold the required entries; the error says why not.
std::shared_ptr<const BundleArchive> OpenBundle(std::span<const std::uint8_t> bytes,
                                                const BundleArchive::EntryNameList& required, std::string& error) {
    auto bundle = std::make_shared<BundleArchive>(BundleArchive::Open(bytes, required));
    if (!bundle->ok()) {
        error = bundle->error();
        return nullptr;
    }
    return bundle;
}

// Writes the file under a temporary name, flushes it to disk and renames it into place, so the
// cache never holds a partly written bundle under its real name.
bool WriteAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                     std::string& error) {
    // Process id and counter give each write its own file, such as "a.1.zip.tmp-1234-0", so that
    // two writers do not mix their bytes. It lies beside the target because a rename is atomic
    // only within one file system.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = target;
    temporary += fmt::format("{}{}-{}", kTemporaryMarker, getpid(), counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal interrupted the call before anything was written, so it is tried again. A
        // partial write is no error either: the loop goes on from the bytes already written.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The flush must precede the rename; otherwise a power failure could leave the real name on a
    // file whose data never reached the disk.
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // Read before close, which may change errno.
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temporary, target, ec);
        if (ec) {
            error = ec.message();
            ok = false;
        }
    }
    if (!ok) std::filesystem::remove(temporary, ec);
    return ok;
}

}  // namespace

float BundleFetch::progress() const {
    // A fetch answered from the cache has no request, so its progress jumps from 0 to 1 on
    // delivery.
    if (done_) return 1.0f;
    return request_ ? request_->progress() : 0.0f;
}

void BundleFetch::Cancel() {
    // Cleared before the request is cancelled, so that a completion arriving during or after that
    // call finds nothing to report.
    callback_ = nullptr;
    done_ = true;
    if (request_) request_->Cancel();
}

void BundleFetch::Deliver(std::shared_ptr<const BundleArchive> bundle, const std::string& error) {
    if (done_) return;
    done_ = true;
    // Moved to a local so that the callback can call Cancel on this fetch without destroying the
    // function that is running. A moved-from std::function has no specified state, hence the
    // explicit null.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(std::move(bundle), error);
}

BundleCache::BundleCache(std::filesystem::path cacheDir, HttpClient& http)
    : directory_(std::move(cacheDir) / "bundles"), http_(http) {
    RemoveStaleTemporaryFiles();
}

BundleCache& BundleCache::Instance() {
    static BundleCache cache(DataPaths::Current().CacheDir(), HttpClient::Instance());
    return cache;
}

// The name becomes part of a file name, so separators must not pass: "level_01-b" is accepted,
// "a/b" is not.
bool BundleCache::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

std::filesystem::path BundleCache::FileFor(std::string_view name, int version) const {
    return directory_ / fmt::format("{}.{}.zip", name, version);
}

// A crash between writing and renaming leaves a temporary file; those older than an hour belong
// to no running download.
void BundleCache::RemoveStaleTemporaryFiles() const {
    std::error_code ec;
    auto limit = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // The error-code forms do not throw: if the directory does not exist yet, the loop simply does
    // not run.
    for (auto it = std::filesystem::directory_iterator(directory_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().find(kTemporaryMarker) == std::string::npos) continue;
        std::error_code timeError;
        // On failure last_write_time returns the earliest possible time, which would pass as old;
        // the error test after it keeps such a file.
        if (it->last_write_time(timeError) < limit && !timeError)
            std::filesystem::remove(it->path(), timeError);
    }
}

std::shared_ptr<BundleFetch> BundleCache::Fetch(const std::string& url, const std::string& name, int version,
                                                const BundleArchive::EntryNameList& requiredEntries,
                                                Callback callback, const HttpOptions& options) {
    auto fetch = std::make_shared<BundleFetch>();
    fetch->callback_ = std::move(callback);
    // A strong pointer in the callbacks would keep the fetch alive after its holder let go, and
    // through request_ would make a cycle.
    std::weak_ptr<BundleFetch> weak = fetch;
    auto report = [this, weak](std::shared_ptr<const BundleArchive> bundle, std::string error) {
        // Posted rather than called, so the callback does not run inside Fetch, before the caller
        // has the returned pointer.
        http_.Post([weak, bundle = std::move(bundle), error = std::move(error)] {
            if (auto alive = weak.lock()) alive->Deliver(bundle, error);
        });
    };

    if (!IsValidName(name) || version < 0) {
        report(nullptr, fmt::format("invalid bundle name '{}' or version {}", name, version));
        return fetch;
    }
    // The URL is not part of the key: the same name and version from another address gets the
    // cached file. Changed content needs a new version.
    std::filesystem::path file = FileFor(name, version);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // Reading and unpacking a cached bundle happen here, on the calling thread; only the
        // report is deferred.
        std::optional<std::string> bytes = AssetFiles::ReadFile(file);
        std::string error = bytes ? "" : "cannot read the file";
        std::shared_ptr<const BundleArchive> bundle;
        if (bytes)
            bundle = OpenBundle({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                                requiredEntries, error);
        if (bundle) {
            report(std::move(bundle), "");
            return fetch;
        }
        Log::Warning(kTag, "cached bundle {} is unusable ({}); deleting it and downloading again",
                     file.string(), error);
        std::filesystem::remove(file, ec);
    }

    fetch->request_ = http_.Get(url, options);
    std::filesystem::path directory = directory_;
    // Captures copies and not the cache itself, so completion does not touch the cache's members.
    fetch->request_->OnComplete([weak, file, directory, name, requiredEntries](HttpRequest& request) {
        auto alive = weak.lock();
        if (!alive) return;
        if (!request.error().empty()) {
            alive->Deliver(nullptr, fmt::format("download of bundle '{}' failed: {}", name, request.error()));
            return;
        }
        std::string error;
        // Opened before it is stored, so a damaged or incomplete download never enters the cache.
        std::shared_ptr<const BundleArchive> bundle = OpenBundle(request.bytes(), requiredEntries, error);
        if (!bundle) {
            alive->Deliver(nullptr, fmt::format("downloaded bundle '{}' is invalid: {}", name, error));
            return;
        }
        // Failing to keep a copy only costs a download next time.
        std::error_code dirError;
        std::filesystem::create_directories(directory, dirError);
        if (dirError || !WriteAtomically(file, request.bytes(), error))
            Log::Warning(kTag, "cannot cache bundle {}: {}", file.string(),
                         dirError ? dirError.message() : error);
        alive->Deliver(std::move(bundle), "");
    });
    return fetch;
}

}  // namespace qv
