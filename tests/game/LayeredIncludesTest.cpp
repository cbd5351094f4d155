// The game's subsystems include only those of lower layers, as game/layers.txt orders them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Enforces the direction of includes by reading the source tree as text. ReadLayers turns the
// layer list into numbers, GameIncludes collects the includes of game subsystems found under a
// folder, and the first test compares the numbers of the including and the included subsystem. The
// second test runs the same scan on folders where a single such include is already a failure.
const fs::path kGame = fs::path(QUORVEL_SOURCE_DIR) / "game";

// Subsystem name to its layer's number, bottom first.
std::map<std::string, int> ReadLayers(const fs::path& file) {
    std::map<std::string, int> layers;
    std::ifstream in(file);
    std::string line;
    int layer = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream names(line);
        std::string name;
        // A line of blanks gets past the check above but must not use up a layer number.
        bool any = false;
        while (names >> name) {
            EXPECT_FALSE(layers.count(name)) << name << " is listed twice in " << file;
            // Names on one line share a number: the lines "a b" and "c" give a = 0, b = 0, c = 1.
            layers[name] = layer;
            any = true;
        }
        if (any) ++layer;
    }
    return layers;
}

struct Include {
    std::string file;
    int line;
    std::string subsystem;
};

std::vector<Include> GameIncludes(const fs::path& folder) {
    // The captured name is the folder right after game/, so a header lying directly in game/ does
    // not match and is not reported.
    static const std::regex kInclude(R"(^\s*#\s*include\s*"game/([^/"]+)/)");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch match;
            if (std::regex_search(text, match, kInclude))
                found.push_back({fs::relative(entry.path(), kGame).string(), number, match[1]});
        }
    }
    return found;
}

TEST(LayeredIncludesTest, EverySubsystemIsPlacedAndIncludesOnlyLowerLayers) {
    const auto layers = ReadLayers(kGame / "layers.txt");
    // Without this stop, an unreadable list would show up as a missing layer for each folder.
    ASSERT_FALSE(layers.empty()) << "game/layers.txt lists no layer";
    for (const auto& entry : fs::directory_iterator(kGame)) {
        if (!entry.is_directory()) continue;
        const std::string subsystem = entry.path().filename().string();
        auto own = layers.find(subsystem);
        if (own == layers.end()) {
            ADD_FAILURE() << "game/" << subsystem << " has no layer in game/layers.txt";
            continue;
        }
        for (const Include& include : GameIncludes(entry.path())) {
            // Files of one subsystem may include each other freely.
            if (include.subsystem == subsystem) continue;
            auto other = layers.find(include.subsystem);
            if (other == layers.end()) {
                ADD_FAILURE() << "game/" << include.file << ":" << include.line << " includes game/"
                              << include.subsystem << ", which has no layer";
            } else if (other->second >= own->second) {
                // An equal number fails too: subsystems on the same line may not include each
                // other.
                ADD_FAILURE() << "game/" << include.file << ":" << include.line << " includes game/"
                              << include.subsystem << " from " << subsystem
                              << ", which is not below it in game/layers.txt";
            }
        }
    }
}

TEST(LayeredIncludesTest, TheEngineAndThePlatformNeverIncludeTheGame) {
    for (const char* folder : {"engine", "platform"}) {
        // Paths are printed relative to game/, so they begin with ../ here.
        for (const Include& include : GameIncludes(fs::path(QUORVEL_SOURCE_DIR) / folder))
            ADD_FAILURE() << folder << " file " << include.file << ":" << include.line << " includes game/"
                          << include.subsystem;
    }
}

}  // namespace
