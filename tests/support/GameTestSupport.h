// Shared set-up of the game's data tests: fixture assets, a sandbox for malformed resources,
// fresh in-memory preferences and static managers back to their program-start state.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/AssetFiles.h"
#include "engine/storage/Preferences.h"
#include "tests/support/TestTempDir.h"

namespace qv::test {

inline std::filesystem::path FixtureAssets() {
    return std::filesystem::path(QUORVEL_SOURCE_DIR) / "tests/game/fixtures/assets";
}

// Points the assets root somewhere for the lifetime of the object.
class ScopedAssetsRoot {
public:
    explicit ScopedAssetsRoot(const std::filesystem::path& root) : previous_(AssetFiles::Root()) {
        AssetFiles::SetRoot(root);
    }
    ~ScopedAssetsRoot() { AssetFiles::SetRoot(previous_); }

private:
    std::filesystem::path previous_;
};

// A temporary assets folder: starts as a copy of the fixture assets; tests overwrite resources.
class AssetSandbox {
public:
    AssetSandbox() : root_(dir_.path()) {
        std::filesystem::copy(FixtureAssets(), dir_.path(), std::filesystem::copy_options::recursive);
    }
    // Writes `text` as the resource (resourcePath + ".json").
    void Write(const std::string& resourcePath, const std::string& text) {
        std::filesystem::path file = dir_.path() / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& resourcePath) {
        std::filesystem::remove(dir_.path() / (resourcePath + ".json"));
    }

private:
    TempDir dir_;
    ScopedAssetsRoot root_;
};

// Preferences that start empty for each test (in memory).
inline Preferences& FreshPreferences() {
    Preferences::Close();
    return Preferences::Instance();
}

}  // namespace qv::test
