// Writes a level bundle: a zip archive that the game's BundleArchive opens, with the same bytes
// for the same entries (fixed times and attributes, entries in the order given).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv::site {

class BundleWriter {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;  // name, bytes

    // The archive, or nothing with `error` set.
    static std::optional<std::string> Write(const Entries& entries, std::string& error);
};

}  // namespace qv::site
