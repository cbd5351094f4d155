// Zip writing in memory with libzip: deflated entries, every time stamp at the zip epoch.
#include "server/site/BundleWriter.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace qv::site {
namespace {

// 1980-01-01 00:00 local time is the earliest time a zip entry can hold; using it for every entry
// keeps the archive independent of when it was built.
time_t ZipEpoch() {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 80 and 0 mean January 1980.
    tm.tm_year = 80;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;  // midday, so that no time zone shifts the day
    // A negative value makes mktime work out for itself whether daylight saving applies.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

}  // namespace

std::optional<std::string> BundleWriter::Write(const Entries& entries, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!buffer) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    // The opened archive takes over one reference and drops it when closed. This second one, held
    // by `keep`, is what lets the finished bytes be read after zip_close.
    zip_source_keep(buffer);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, &zip_source_free);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zipError);
    if (!archive) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    const time_t epoch = ZipEpoch();
    for (const auto& [name, data] : entries) {
        // The last argument, 0, leaves ownership with the caller: libzip neither copies nor frees
        // the data, so `entries` must stay unchanged until zip_close has read it.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes the source over only when it succeeds, so after a failure it is
            // still ours to free.
            if (source) zip_source_free(source);
            // The message is copied before zip_discard, which frees the archive that owns the
            // text.
            error = "cannot add " + name + ": " + zip_strerror(archive);
            zip_discard(archive);
            return std::nullopt;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // Left unset, the time would be that of the build and the bytes would change from run to
        // run. 0100644 is a regular file with rw-r--r--, placed in the upper 16 bits where Unix
        // zip tools keep the mode.
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) != 0 || zip_file_set_mtime(archive, at, epoch, 0) != 0 ||
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
            error = "cannot set the attributes of " + name + ": " + zip_strerror(archive);
            zip_discard(archive);
            return std::nullopt;
        }
    }
    // Compression and writing happen here, so data errors surface now. A failed close leaves the
    // archive open, hence the discard.
    if (zip_close(archive) != 0) {
        error = std::string("cannot finish the archive: ") + zip_strerror(archive);
        zip_discard(archive);
        return std::nullopt;
    }
    std::string bytes;
    if (zip_source_open(buffer) != 0) {
        error = "cannot read the archive back";
        return std::nullopt;
    }
    // The size comes from seeking to the end; the source is then rewound so that one read fetches
    // the whole archive.
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    if (read < 0 || static_cast<std::size_t>(read) != bytes.size()) {
        error = "cannot read the archive back";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace qv::site
