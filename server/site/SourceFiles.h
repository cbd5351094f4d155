// Reading source files of the content folder, with faults reported as "file: key: problem".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/json/JsonDocument.h"
#include "server/site/SourceProblems.h"

namespace qv::site {

class SourceFiles {
public:
    SourceFiles() = delete;

    // The file's bytes; nothing when it cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // `file` (relative to `root`) parsed as a JSON object; otherwise nothing, and the problem added.
    static std::optional<JsonDocument> ReadObject(const std::filesystem::path& root, const std::string& file,
                                                  SourceProblems& problems);
};

}  // namespace qv::site
