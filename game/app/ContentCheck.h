// The game's own check of its packed content (`quorvel --check-content`): reads the assets through
// the game's readers and resource paths and reports every fault, not only the first one.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// One fault: the file under the assets root ("Levels/Easy/5.json"), the member at fault inside it
// ("ims[2].p", empty for the whole file) and what is wrong.
struct ContentFault {
    std::string file;
    std::string key;
    std::string problem;

    // "file: key: problem" (or "file: problem" without a key).
    std::string ToString() const;
};

class ContentCheck {
public:
    ContentCheck() = delete;

    // Checks the assets under AssetFiles::Root(): the strings and their languages, the skins and
    // their backgrounds, the catalogue and every level file with its pictures, the music list and
    // its tracks, the sound effects and the credits. Faults come in the order of that walk.
    // Leaves the catalogue, the string table and the language list empty.
    static std::vector<ContentFault> Run();

    // The command: finds the assets folder as the game does (`assetsDir` is --assets), runs the
    // check and prints each fault on `out`, one a line, and a summary on `err`. Returns 0 when
    // clean, 1 when anything is wrong, 2 when the assets folder cannot be found.
    static int Main(const std::optional<std::filesystem::path>& assetsDir, std::ostream& out,
                    std::ostream& err);
};

}  // namespace qv
