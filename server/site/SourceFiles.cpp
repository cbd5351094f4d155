// Source file reading shared by the daily sources and the rest of the site.
#include "server/site/SourceFiles.h"

#include <fstream>
#include <sstream>

namespace qv::site {

// Loads source files whole into memory. Read returns the raw bytes, or nothing if the file cannot
// be opened, so an empty file gives an empty string. ReadObject builds on it and parses the text.
std::optional<std::string> SourceFiles::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stops at the first failing step and records it under the relative name. An empty result
// therefore means the problem is already noted, and callers need not add one.
std::optional<JsonDocument> SourceFiles::ReadObject(const std::filesystem::path& root, const std::string& file,
                                                    SourceProblems& problems) {
    auto text = Read(root / file);
    if (!text) {
        problems.Add(file, "", "cannot be read");
        return std::nullopt;
    }
    JsonDocument doc = JsonDocument::Parse(*text);
    if (!doc.ok()) {
        problems.Add(file, "", "not valid JSON: " + doc.error().ToString());
        return std::nullopt;
    }
    if (!doc.Root().IsObject()) {
        problems.Add(file, "", "must be a JSON object");
        return std::nullopt;
    }
    return doc;
}

}  // namespace qv::site
