// Whether the pictures of one level read at phone size: each fills enough of its box to be seen,
// and no two of them are nearly the same shape.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv {

class SilhouetteCheck {
public:
    // The size the pictures are compared at: a small picture slot, where a detail of a pixel or
    // two no longer tells two pictures apart.
    static constexpr int kMaskSize = 48;
    // A picture covering less of its box than this is a speck or a hairline on the ring (a thin
    // digit "1" covers about 4%).
    static constexpr double kMinCoverage = 0.03;
    // Two pictures whose masks differ in fewer pixels than this, even after moving one by up to
    // kMaxShift pixels, are copies with a tiny change (letters such as "b" and "d" differ in about
    // twenty).
    static constexpr int kMinDifferingPixels = 14;
    static constexpr int kMaxShift = 2;

    struct Picture {
        std::string key;  // "ims[2]"
        std::filesystem::path file;
    };
    struct Fault {
        std::string key;
        std::string problem;
    };

    // Checks the sprite pictures of one level (SVG files; others are skipped). Each picture file is
    // drawn once per run and kept for the levels that share it.
    std::vector<Fault> CheckLevel(const std::vector<Picture>& pictures);

private:
    struct Drawn;
    const Drawn& Draw(const std::filesystem::path& file);

    std::vector<std::pair<std::filesystem::path, std::shared_ptr<Drawn>>> cache_;
};

}  // namespace qv
