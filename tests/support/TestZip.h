// Builds zip archives in memory with libzip for bundle tests.
#pragma once

#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Lets libzip write the archive into a growing memory buffer, then reads that buffer back as
// bytes. An entry that cannot be added, such as a repeated name, throws.
inline std::vector<std::uint8_t> MakeZip(const ZipEntries& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's reference to the buffer; this extra one keeps it readable
    // afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create a test zip");
    for (const auto& [name, data] : entries) {
        // The final 0 leaves the data with the caller; libzip reads it only in zip_close, so
        // `entries` must live until then.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over a source only when adding succeeds.
            zip_source_free(source);
            throw std::runtime_error("cannot add " + name + ": " + zip_strerror(archive));
        }
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot finish a test zip");
    std::vector<std::uint8_t> bytes;
    zip_source_open(buffer);
    // The position at the end gives the size.
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

}  // namespace qv::test
