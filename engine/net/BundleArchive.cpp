// Reading a bundle with libzip from a memory buffer, enforcing the name, count and size limits.
#include "engine/net/BundleArchive.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <memory>

#include "engine/net/LibzipOnDemand.h"
#include "engine/os/SharedLibrary.h"

namespace qv {
namespace {

// Turns a zip held in memory into a map of unpacked entries, or into an error text. Open works in
// passes: it opens the archive, checks the names and announced sizes, unpacks the entries and
// finally looks for the required ones. Each failure leaves through one lambda that empties what
// was gathered, so a rejected bundle has an error and no entries. Entry, Text and FindSprite then
// only consult the map and need no libzip.
std::string ZipMessage(zip_error_t* error) {
    return zip_error_strerror(error);
}

// Why the entry name is refused, or empty when it is acceptable.
std::string CheckName(std::string_view name) {
    if (name.empty()) return "an entry has an empty name";
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return fmt::format("entry '{}' is a path", name);
    // Refused anywhere in the name, so "a..b" fails too.
    if (name.find("..") != std::string_view::npos) return fmt::format("entry '{}' contains '..'", name);
    // Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is
    // signed and count as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "an entry name has a control character";
    return {};
}

struct ZipCloser {
    // Closes without writing anything back, which suits an archive opened read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

BundleArchive BundleArchive::Open(std::span<const std::uint8_t> bytes, const EntryNameList& requiredEntries) {
    BundleArchive bundle;
    // Moves the bundle out, so the caller must return the result at once. The message must not be
    // empty, because ok() takes an empty error for success.
    auto fail = [&](std::string message) {
        bundle.entries_.clear();
        bundle.names_.clear();
        bundle.unpacked_ = 0;
        bundle.error_ = std::move(message);
        return std::move(bundle);
    };
    if (bytes.empty()) return fail("bundle is empty");
    if (!LibzipLibrary().handle()) return fail("cannot read bundle: " + LibzipLibrary().error());

    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller. libzip reads from it without taking a copy, so the
    // bytes must stay valid until Open returns, but not after: the entries are copies.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        std::string message = ZipMessage(&error);
        zip_error_fini(&error);
        return fail("cannot read bundle: " + message);
    }
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        // A successful open hands the source to the archive, which frees it on closing; only after
        // a failed open is it still ours to free.
        zip_source_free(source);
        std::string message = ZipMessage(&error);
        zip_error_fini(&error);
        return fail("not a valid zip archive: " + message);
    }
    zip_error_fini(&error);

    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) return fail("cannot list the bundle's entries");
    if (static_cast<std::size_t>(count) > kMaxEntries)
        return fail(fmt::format("bundle has {} entries, more than {}", count, kMaxEntries));

    // Names and announced sizes are checked before anything is unpacked.
    std::vector<zip_uint64_t> sizes;
    std::size_t announced = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
            return fail(fmt::format("cannot read entry {}: {}", i, zip_strerror(archive.get())));
        std::string name = stat.name;
        if (std::string problem = CheckName(name); !problem.empty()) return fail(problem);
        if (bundle.entries_.count(name)) return fail(fmt::format("entry '{}' appears twice", name));
        // The entry's own size is tested first so that a huge 64-bit value cannot wrap the sum.
        // With 20 MiB announced so far, an entry of 13 MiB is refused, as 33 exceeds 32.
        if (stat.size > kMaxUnpackedBytes || announced + stat.size > kMaxUnpackedBytes)
            return fail(fmt::format("bundle unpacks to more than {} bytes", kMaxUnpackedBytes));
        announced += static_cast<std::size_t>(stat.size);
        sizes.push_back(stat.size);
        // The empty vector claims the name, which is how the duplicate test above finds a second
        // entry. It must come before the move below, which empties the string.
        bundle.entries_.emplace(name, std::vector<std::uint8_t>());
        bundle.names_.push_back(std::move(name));
    }

    // Unpacks each entry, never past its announced size: a lying header cannot make it grow.
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string& name = bundle.names_[static_cast<std::size_t>(i)];
        std::unique_ptr<zip_file_t, ZipFileCloser> file(
            zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) return fail(fmt::format("cannot open entry '{}': {}", name, zip_strerror(archive.get())));
        std::vector<std::uint8_t>& data = bundle.entries_[name];
        data.resize(static_cast<std::size_t>(sizes[static_cast<std::size_t>(i)]));
        std::size_t filled = 0;
        while (true) {
            std::uint8_t extra;
            // A full buffer is followed by a one-byte read: 0 bytes means the entry really ends
            // there, 1 means it is longer than announced. An entry of size 0 starts out full and
            // goes straight to this read. Reading to the end also lets libzip compare the
            // checksum.
            bool full = filled == data.size();
            zip_int64_t got = full ? zip_fread(file.get(), &extra, 1)
                                   : zip_fread(file.get(), data.data() + filled, data.size() - filled);
            if (got < 0)
                return fail(fmt::format("entry '{}' is damaged: {}", name, zip_file_strerror(file.get())));
            if (got == 0) break;
            if (full) return fail(fmt::format("entry '{}' is larger than its header says", name));
            filled += static_cast<std::size_t>(got);
        }
        if (filled != data.size())
            return fail(fmt::format("entry '{}' is shorter than its header says", name));
        bundle.unpacked_ += filled;
    }
    for (const std::string& name : requiredEntries)
        if (!bundle.entries_.count(name)) return fail(fmt::format("bundle has no {} entry", name));
    bundle.required_ = requiredEntries;
    return bundle;
}

// The span points into this archive's storage and must not outlive it. An empty entry gives an
// empty span, a missing one gives nothing.
std::optional<std::span<const std::uint8_t>> BundleArchive::Entry(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return std::span<const std::uint8_t>(it->second);
}

std::optional<std::string> BundleArchive::Text(std::string_view name) const {
    auto entry = Entry(name);
    if (!entry) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(entry->data()), entry->size());
}

std::optional<std::string> BundleArchive::FindSprite(std::string_view picture) const {
    // A picture named like a required entry skips the exact match and goes on to the extensions.
    // These are tried in order, so with both "cat.svg" and "cat.png" present, "cat" gives
    // "cat.svg".
    const bool isData = std::find(required_.begin(), required_.end(), picture) != required_.end();
    if (entries_.count(picture) && !isData) return std::string(picture);
    for (std::string_view extension : {".svg", ".png", ".jpg"}) {
        std::string name = std::string(picture) + std::string(extension);
        if (entries_.count(name)) return name;
    }
    return std::nullopt;
}

}  // namespace qv
