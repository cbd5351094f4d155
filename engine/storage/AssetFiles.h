// Files packed with the game under assets/: finding the folder and resolving resource paths to files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A resource path such as "Levels/levels" or "Windows/Icons/star" names a file under the assets
// root without its extension; each kind of resource tries a fixed list of extensions in order.
//
// The assets root is, in this order:
//   1. the --assets DIR option (used as given, even if it does not exist, so a typo is reported);
//   2. <executable dir>/assets;
//   3. <executable dir>/../share/quorvel/assets (an installed prefix);
//   4. <parent>/assets for the three parents above the executable dir (running from a build tree).
class AssetFiles {
public:
    static constexpr std::string_view kTextExtensions[] = {".json", ".txt", ""};
    static constexpr std::string_view kSpriteExtensions[] = {".svg", ".png", ".jpg"};
    static constexpr std::string_view kAudioExtensions[] = {".ogg", ".wav"};

    // Finds the assets root by the order above and makes it current. Returns false (and logs)
    // when no candidate exists; the root is then the --assets value or <executable dir>/assets.
    static bool Locate(const std::optional<std::filesystem::path>& assetsOption);
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The first existing regular file for the resource path with one of the extensions, or nothing.
    // Paths that are absolute or contain a ".." component are refused, so names taken from
    // downloaded data cannot reach outside the assets folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                                        std::span<const std::string_view> extensions);

    // The text resource (".json", then ".txt", then the bare name), or nothing when absent or unreadable.
    static std::optional<std::string> LoadText(std::string_view resourcePath);

    // Reads a whole file; nothing when it cannot be read (a folder, a read error). Never throws.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

    // The directory holding the running executable (from /proc/self/exe), or the current directory.
    static std::filesystem::path ExecutableDir();
};

}  // namespace qv
