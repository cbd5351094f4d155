// A content bundle: a zip archive read from memory, with its entries unpacked and checked up front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A bundle holds the data entries its user requires (named by that user) and the sprites of its
// pictures, each entry named by its picture name (with or without an extension). Opening unpacks
// every entry and verifies its checksum, so a bundle that opened can be read without further errors.
//
// Rejected archives: not a zip or damaged; an entry name that is empty, has "/" or "\" (a path,
// also a folder entry), "..", or a control character; two entries with one name; more than
// kMaxEntries entries; more than kMaxUnpackedBytes unpacked in total; encrypted entries; a
// missing required entry.
class BundleArchive {
public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxUnpackedBytes = 32u * 1024u * 1024u;
    using EntryNameList = std::vector<std::string>;

    // `requiredEntries` must all be present; they hold data, so FindSprite never answers with one.
    static BundleArchive Open(std::span<const std::uint8_t> bytes, const EntryNameList& requiredEntries = {});

    bool ok() const { return error_.empty(); }
    // Why the archive was rejected; empty when it opened.
    const std::string& error() const { return error_; }

    std::optional<std::span<const std::uint8_t>> Entry(std::string_view name) const;
    std::optional<std::string> Text(std::string_view name) const;
    // The entry holding a picture: the name itself (unless a required entry), else the name with
    // .svg, .png or .jpg.
    std::optional<std::string> FindSprite(std::string_view picture) const;

    // Entry names in archive order.
    const std::vector<std::string>& EntryNames() const { return names_; }
    std::size_t UnpackedBytes() const { return unpacked_; }

private:
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> entries_;
    std::vector<std::string> names_;
    EntryNameList required_;
    std::size_t unpacked_ = 0;
    std::string error_;
};

}  // namespace qv
