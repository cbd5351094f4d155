// Masks are drawn with the game's own SVG rasteriser, so the check sees what the renderer draws.
#include "game/app/SilhouetteCheck.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "engine/render/SilhouetteMask.h"
#include "engine/storage/AssetFiles.h"

namespace qv {

// Turns each picture of a level into a small mask, then reports masks that fill too little of
// their box and pairs that are nearly alike. Draw keeps its results in cache_ for the life of the
// object. A file that yields no mask is cached too, with an empty optional, and takes part in
// neither test.
struct SilhouetteCheck::Drawn {
    std::optional<SilhouetteMask> mask;
};

const SilhouetteCheck::Drawn& SilhouetteCheck::Draw(const std::filesystem::path& file) {
    for (const auto& [path, drawn] : cache_)
        if (path == file) return *drawn;
    // Held by pointer, so the masks CheckLevel points to stay put when cache_ grows.
    auto drawn = std::make_shared<Drawn>();
    if (file.extension() == ".svg")
        if (std::optional<std::string> text = AssetFiles::ReadFile(file))
            drawn->mask = SilhouetteMask::FromSvg(*text, kMaskSize);
    cache_.emplace_back(file, drawn);
    return *drawn;
}

std::vector<SilhouetteCheck::Fault> SilhouetteCheck::CheckLevel(const std::vector<Picture>& pictures) {
    std::vector<Fault> faults;
    std::vector<const SilhouetteMask*> masks;
    for (const Picture& picture : pictures) {
        const Drawn& drawn = Draw(picture.file);
        // A null is pushed as well, to keep masks[i] in step with pictures[i].
        masks.push_back(drawn.mask ? &*drawn.mask : nullptr);
        if (drawn.mask && drawn.mask->Coverage() < kMinCoverage)
            faults.push_back({picture.key, fmt::format("the picture covers {:.0f}% of its box at {} px, less "
                                                       "than {:.0f}%: too thin or small to read",
                                                       100 * drawn.mask->Coverage(), kMaskSize, 100 * kMinCoverage)});
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            // The same file used twice is not reported as a lookalike.
            if (!masks[i] || !masks[j] || pictures[i].file == pictures[j].file) continue;
            const int differing = masks[i]->Differing(*masks[j], kMaxShift);
            // 13 differing pixels are a fault, 14 are not; the later picture of the pair carries
            // it.
            if (differing < kMinDifferingPixels)
                faults.push_back({pictures[j].key, fmt::format("looks like {} at {} px: they differ in only {} pixels",
                                                               pictures[i].key, kMaskSize, differing)});
        }
    return faults;
}

}  // namespace qv
