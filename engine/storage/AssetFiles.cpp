// Locating the assets folder and reading resource files from it.
#include "engine/storage/AssetFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace qv {
namespace {

// Keeps one process-wide assets root and turns resource names into files under it. Locate picks
// the root from the option or from folders around the executable and stores it through SetRoot.
// Resolve joins checked names to that root, and LoadText hands the file it finds to ReadFile.
// Until a root is set it is an empty path, so names resolve against the current directory.
constexpr const char* kTag = "assets";

std::filesystem::path& RootStorage() {
    static std::filesystem::path root;
    return root;
}

// The error_code overload makes a failed lookup count as "no directory" instead of throwing.
bool IsDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Compares whole components, so "a/../b" is refused while "a..b" passes.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes size(): for "a/" the last pass starts at 2 and sees an empty component,
    // which substr allows.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::filesystem::path AssetFiles::ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

bool AssetFiles::Locate(const std::optional<std::filesystem::path>& assetsOption) {
    if (assetsOption && !assetsOption->empty()) {
        // Made absolute so that a later change of the working directory does not move the root.
        SetRoot(std::filesystem::absolute(*assetsOption));
        if (IsDirectory(Root())) return true;
        Log::Error(kTag, "assets folder {} given by --assets does not exist", Root().string());
        return false;
    }
    std::filesystem::path exeDir = ExecutableDir();
    std::vector<std::filesystem::path> candidates = {exeDir / "assets",
                                                     exeDir / ".." / "share" / "quorvel" / "assets"};
    std::filesystem::path parent = exeDir;
    // The filesystem root is its own parent, which ends the climb early. From /a/b/bin the loop
    // adds /a/b/assets, /a/assets and /assets.
    for (int level = 0; level < 3 && parent.has_parent_path() && parent.parent_path() != parent; ++level) {
        parent = parent.parent_path();
        candidates.push_back(parent / "assets");
    }
    for (const auto& candidate : candidates) {
        if (IsDirectory(candidate)) {
            // Resolves links and "..", so /usr/bin/../share becomes /usr/share in the stored root.
            SetRoot(std::filesystem::weakly_canonical(candidate));
            return true;
        }
    }
    SetRoot(exeDir / "assets");
    Log::Error(kTag, "no assets folder found next to {}; use --assets DIR", exeDir.string());
    return false;
}

void AssetFiles::SetRoot(std::filesystem::path root) {
    RootStorage() = std::move(root);
}

const std::filesystem::path& AssetFiles::Root() {
    return RootStorage();
}

std::optional<std::filesystem::path> AssetFiles::Resolve(std::string_view resourcePath,
                                                         std::span<const std::string_view> extensions) {
    if (!IsSafeResourcePath(resourcePath)) {
        Log::Error(kTag, "refusing resource path '{}'", resourcePath);
        return std::nullopt;
    }
    for (std::string_view extension : extensions) {
        std::filesystem::path file = Root() / std::string(resourcePath);
        // Appends text without a separator and keeps dots in the name: "a.b" with ".json" gives
        // "a.b.json".
        file += std::string(extension);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> AssetFiles::ReadFile(const std::filesystem::path& file) {
    // A folder opens as a stream and then fails its first read by throwing; it is no file to read.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return content;
    } catch (const std::exception&) {
        return std::nullopt;  // a read error (or no memory for the content): the file cannot be read
    }
}

std::optional<std::string> AssetFiles::LoadText(std::string_view resourcePath) {
    std::optional<std::filesystem::path> file = Resolve(resourcePath, kTextExtensions);
    if (!file) return std::nullopt;
    std::optional<std::string> text = ReadFile(*file);
    // Only a file that was found but could not be read is logged here; an absent one returns
    // nothing silently.
    if (!text) Log::Error(kTag, "cannot read {}", file->string());
    return text;
}

}  // namespace qv
