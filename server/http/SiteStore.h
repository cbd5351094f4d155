// A published site held in memory: every served file with its type, ETag and caching rule, and
// the schedule the daily index of each day is built from.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/site/DailySchedule.h"

namespace qv::site {

struct StoredFile {
    std::string bytes;
    std::string contentType;
    std::string etag;  // strong, quoted
    std::string cacheControl;
};

class SiteStore {
public:
    // The served tree is everything under "gamesdata/"; at most this much is kept in memory.
    static constexpr std::size_t kMaxSiteBytes = 512u * 1024u * 1024u;
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

    // Reads a site written by quorvel-publish; nothing, with `error` set, when it is not one.
    static std::unique_ptr<SiteStore> Load(const std::filesystem::path& root, std::string& error);

    // The file served at `path` (relative, no leading "/") on `date`: the daily index of that
    // date, a bundle only once its level is published, or a stored file. Null when there is none.
    std::shared_ptr<const StoredFile> Find(std::string_view path, std::chrono::year_month_day date) const;

    const DailySchedule& schedule() const { return schedule_; }
    std::size_t fileCount() const { return files_.size(); }

    static std::string ETagOf(std::string_view bytes);
    static std::string ContentTypeOf(std::string_view path);

private:
    std::shared_ptr<const StoredFile> IndexFor(std::chrono::year_month_day date) const;

    std::map<std::string, std::shared_ptr<const StoredFile>, std::less<>> files_;
    DailySchedule schedule_;
    mutable std::mutex indexMutex_;
    mutable std::optional<std::chrono::year_month_day> indexDate_;
    mutable std::shared_ptr<const StoredFile> index_;
};

}  // namespace qv::site
