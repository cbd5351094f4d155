// Where the game keeps its data, caches and configuration (XDG base directories or --data-dir).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace qv {

// Data: the --data-dir value, else $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel.
// Cache: <data dir>/cache when --data-dir was given (so one directory holds a whole test run),
//        else $XDG_CACHE_HOME/quorvel, else ~/.cache/quorvel.
// Config: $XDG_CONFIG_HOME/quorvel, else ~/.config/quorvel.
// XDG variables that are empty or relative are ignored, as the XDG base directory rules say.
// Directories are created on demand by Ensure().
class DataPaths {
public:
    // Reads a variable of the environment; returns null when it is not set.
    using Environment = std::function<const char*(const char* name)>;

    static DataPaths Resolve(const std::optional<std::filesystem::path>& dataDirOption,
                             const Environment& env);
    static DataPaths FromEnvironment(
        const std::optional<std::filesystem::path>& dataDirOption = std::nullopt);

    const std::filesystem::path& DataDir() const { return data_; }
    const std::filesystem::path& CacheDir() const { return cache_; }
    const std::filesystem::path& ConfigDir() const { return config_; }

    // Creates the directory (and its parents) if missing; logs and returns false on failure.
    static bool Ensure(const std::filesystem::path& dir);

    // The process-wide paths, set once at start-up; before that, FromEnvironment().
    static void SetCurrent(DataPaths paths);
    static const DataPaths& Current();

private:
    std::filesystem::path data_, cache_, config_;
};

}  // namespace qv
