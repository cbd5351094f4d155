// A level's picture description: its pictures in the order of the solution.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/catalogue/ImageInfo.h"
#include "game/catalogue/ReadError.h"

namespace qv {

struct LevelInfo {
    static constexpr int kMinImages = 5;
    static constexpr int kMaxImages = 7;
    // The entry of a daily level's bundle that holds this description; a bundle without it is invalid.
    static constexpr const char* kBundleEntry = "level";

    // The first picture of the chain first; 5, 6 or 7 of them.
    std::vector<ImageInfo> images;

    // The description text {"ims":[...]}; any other picture count is an error.
    static std::optional<LevelInfo> Parse(std::string_view text, ReadError& error);
};

}  // namespace qv
