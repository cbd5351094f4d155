// Loading a published site into memory and answering file look-ups by date.
#include "server/http/SiteStore.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "server/site/SiteBuilder.h"

namespace qv::site {
namespace {

namespace fs = std::filesystem;

// Reads a published site into memory once and then answers look-ups without touching the disk.
// Load parses the schedule first, then walks the served tree and stores each accepted file under
// its path relative to the site root, with its headers worked out in advance by MakeFile. Find
// chooses between the generated index, the date check for bundles and the stored files. Nothing
// changes the files or the schedule after Load, so the lock guards just the cached index.
constexpr std::string_view kServedRoot = "gamesdata/";

std::string CacheControlOf(std::string_view path) {
    // The index gets the shortest life, five minutes, because its content changes with the date;
    // bundles and game pictures may be cached for a day, the rest for an hour.
    if (path == SiteBuilder::kIndexPath) return "public, max-age=300";
    if (path.starts_with(SiteBuilder::kBundlesPath) || path.starts_with(SiteBuilder::kGamesPicturesPath))
        return "public, max-age=86400";
    return "public, max-age=3600";
}

std::shared_ptr<const StoredFile> MakeFile(std::string_view path, std::string bytes) {
    auto file = std::make_shared<StoredFile>();
    // The tag has to be taken before the next line moves the bytes away.
    file->etag = SiteStore::ETagOf(bytes);
    file->bytes = std::move(bytes);
    file->contentType = SiteStore::ContentTypeOf(path);
    file->cacheControl = CacheControlOf(path);
    return file;
}

}  // namespace

std::string SiteStore::ETagOf(std::string_view bytes) {
    // FNV-1a, 64 bits: the tag only has to change when the bytes do.
    std::uint64_t hash = 14695981039346656037ull;
    // Reading the bytes as unsigned char keeps values above 0x7F from being sign-extended into the
    // hash; the product wraps modulo 2^64, as FNV-1a expects.
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return fmt::format("\"{:016x}-{:x}\"", hash, bytes.size());
}

std::string SiteStore::ContentTypeOf(std::string_view path) {
    if (path.ends_with(".json")) return "application/json";
    if (path.ends_with(".png")) return "image/png";
    if (path.ends_with(".jpg") || path.ends_with(".jpeg")) return "image/jpeg";
    if (path.ends_with(".svg")) return "image/svg+xml";
    if (path.ends_with(".html")) return "text/html; charset=utf-8";
    // Extensions are tested first, so the zip type applies only to bundle paths with none of the
    // endings above.
    if (path.starts_with(SiteBuilder::kBundlesPath)) return "application/zip";
    return "application/octet-stream";
}

std::unique_ptr<SiteStore> SiteStore::Load(const fs::path& root, std::string& error) {
    auto store = std::unique_ptr<SiteStore>(new SiteStore());
    std::ifstream scheduleFile(root / DailySchedule::kFileName, std::ios::binary);
    if (!scheduleFile) {
        error = fmt::format("{} has no {}: publish the site with quorvel-publish first", root.string(),
                            DailySchedule::kFileName);
        return nullptr;
    }
    std::ostringstream scheduleText;
    scheduleText << scheduleFile.rdbuf();
    std::string scheduleError;
    auto schedule = DailySchedule::FromJson(scheduleText.str(), scheduleError);
    if (!schedule) {
        error = fmt::format("{}: {}", (root / DailySchedule::kFileName).string(), scheduleError);
        return nullptr;
    }
    store->schedule_ = std::move(*schedule);

    std::error_code walkError;
    std::size_t total = 0;
    const fs::path served = root / kServedRoot;
    // The error_code forms end the loop on a failure instead of throwing, and the check after the
    // loop tells that from a finished walk. A missing served folder is reported there too.
    for (auto it = fs::recursive_directory_iterator(served, fs::directory_options::none, walkError);
         !walkError && it != fs::recursive_directory_iterator(); it.increment(walkError)) {
        if (!it->is_regular_file()) continue;
        const std::string relative = fs::relative(it->path(), root).generic_string();
        if (relative.find("/.") != std::string::npos) continue;  // hidden files are never served
        const auto size = it->file_size();
        // The per-file limit is tested first, so an oversized file is refused before it is added
        // to the total.
        if (size > kMaxFileBytes || (total += size) > kMaxSiteBytes) {
            error = fmt::format("{}: the site is larger than the server keeps in memory", relative);
            return nullptr;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // A file that cannot be opened leaves `in` failed. An empty file only sets the fail bit on
        // `bytes`, so it is stored with no content.
        if (!in) {
            error = "cannot read " + relative;
            return nullptr;
        }
        store->files_.emplace(relative, MakeFile(relative, bytes.str()));
    }
    if (walkError) {
        error = fmt::format("cannot read {}: {}", served.string(), walkError.message());
        return nullptr;
    }
    return store;
}

std::shared_ptr<const StoredFile> SiteStore::IndexFor(std::chrono::year_month_day date) const {
    std::lock_guard lock(indexMutex_);
    // One day's index is kept and rebuilt when another date is asked for. Building under the lock
    // lets simultaneous first requests of a new day share one build, and a response still holding
    // the old index keeps it alive through its shared_ptr.
    if (!index_ || indexDate_ != date) {
        index_ = MakeFile(SiteBuilder::kIndexPath, schedule_.IndexFor(date));
        indexDate_ = date;
    }
    return index_;
}

std::shared_ptr<const StoredFile> SiteStore::Find(std::string_view path, std::chrono::year_month_day date) const {
    // This comes before the map look-up, so a file stored at the index path is never the one
    // returned.
    if (path == SiteBuilder::kIndexPath) return IndexFor(date);
    // A bundle whose level is not out yet gives the same null as a path that does not exist, even
    // though its bytes are already in memory.
    if (path.starts_with(SiteBuilder::kBundlesPath) &&
        !schedule_.IsPublished(path.substr(std::string_view(SiteBuilder::kBundlesPath).size()), date))
        return nullptr;
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : it->second;
}

}  // namespace qv::site
