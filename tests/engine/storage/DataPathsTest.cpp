// DataPaths: the XDG lookup and the --data-dir override.
#include "engine/storage/DataPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qv {
namespace {

// Checks how the data, cache and config folders are chosen from an optional directory and a set of
// environment variables. The table's rows hold the inputs with the three expected paths, and the
// test resolves each row and compares. The environment is a map handed over as a lookup function,
// so a row states the variables it offers.
struct PathsCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::optional<std::filesystem::path> dataDir;
    const char* data;
    const char* cache;
    const char* config;
};

TEST(DataPaths, ResolvesFromOptionThenXdgThenHome) {
    const PathsCase cases[] = {
        {"home only",
         {{"HOME", "/home/p"}},
         std::nullopt,
         "/home/p/.local/share/quorvel",
         "/home/p/.cache/quorvel",
         "/home/p/.config/quorvel"},
        {"xdg set",
         {{"HOME", "/home/p"},
          {"XDG_DATA_HOME", "/x/data"},
          {"XDG_CACHE_HOME", "/x/cache"},
          {"XDG_CONFIG_HOME", "/x/config"}},
         std::nullopt,
         "/x/data/quorvel",
         "/x/cache/quorvel",
         "/x/config/quorvel"},
        {"relative and empty xdg ignored",
         {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_CACHE_HOME", ""}},
         std::nullopt,
         "/home/p/.local/share/quorvel",
         "/home/p/.cache/quorvel",
         "/home/p/.config/quorvel"},
        {"data dir option wins and holds the cache",
         {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}},
         std::filesystem::path("/run/test"),
         "/run/test",
         "/run/test/cache",
         "/home/p/.config/quorvel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A name not in the map gives nullptr, as getenv does, so an unset variable differs from
        // one set to an empty string. The pointer belongs to the row's map, which outlives the
        // call.
        DataPaths paths = DataPaths::Resolve(c.dataDir, [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(paths.DataDir(), c.data);
        // With /run/test given, the cache is /run/test/cache even though XDG_CACHE_HOME is set;
        // the config folder still comes from HOME.
        EXPECT_EQ(paths.CacheDir(), c.cache);
        EXPECT_EQ(paths.ConfigDir(), c.config);
    }
}

}  // namespace
}  // namespace qv
