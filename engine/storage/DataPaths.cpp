// Resolution of the data, cache and configuration directories.
#include "engine/storage/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace qv {
namespace {

// Works out the data, cache and configuration directories from an optional folder and a variable
// lookup supplied by the caller. Resolve only computes paths; creating them is left to Ensure. One
// process-wide result is shared through g_current, filled by SetCurrent or by the first Current
// call.
constexpr const char* kAppFolder = "quorvel";

std::optional<std::filesystem::path> AbsoluteVariable(const DataPaths::Environment& env, const char* name) {
    const char* value = env(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// An unusable HOME falls back to the password database entry of the real user id, then to the
// current directory.
std::filesystem::path HomeDirectory(const DataPaths::Environment& env) {
    if (auto home = AbsoluteVariable(env, "HOME")) return *home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    Log::Warning("paths", "no home directory; using the current directory");
    return std::filesystem::current_path();
}

}  // namespace

DataPaths DataPaths::Resolve(const std::optional<std::filesystem::path>& dataDirOption,
                             const Environment& env) {
    DataPaths paths;
    auto xdg = [&](const char* variable, const char* fallback) {
        if (auto base = AbsoluteVariable(env, variable)) return *base / kAppFolder;
        // Reached only when the variable is unusable: with HOME=/home/p, data becomes
        // /home/p/.local/share/quorvel.
        return HomeDirectory(env) / fallback / kAppFolder;
    };
    if (dataDirOption && !dataDirOption->empty()) {
        paths.data_ = std::filesystem::absolute(*dataDirOption);
        paths.cache_ = paths.data_ / "cache";
    } else {
        paths.data_ = xdg("XDG_DATA_HOME", ".local/share");
        paths.cache_ = xdg("XDG_CACHE_HOME", ".cache");
    }
    // Set outside the branch because the data folder option does not move the configuration.
    paths.config_ = xdg("XDG_CONFIG_HOME", ".config");
    return paths;
}

DataPaths DataPaths::FromEnvironment(const std::optional<std::filesystem::path>& dataDirOption) {
    return Resolve(dataDirOption, [](const char* name) -> const char* { return std::getenv(name); });
}

bool DataPaths::Ensure(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code decides, since create_directories also returns false when the directory
    // already exists.
    if (ec) {
        Log::Error("paths", "cannot create directory {}: {}", dir.string(), ec.message());
        return false;
    }
    return true;
}

namespace {
std::unique_ptr<DataPaths> g_current;
}

// Replaces the held object, so references obtained earlier from Current() end here.
void DataPaths::SetCurrent(DataPaths paths) {
    g_current = std::make_unique<DataPaths>(std::move(paths));
}

const DataPaths& DataPaths::Current() {
    if (!g_current) g_current = std::make_unique<DataPaths>(FromEnvironment());
    return *g_current;
}

}  // namespace qv
