// Reading a level description file (packed, or the "level" text of a daily bundle).
#include "game/catalogue/LevelInfo.h"

#include <fmt/format.h>

#include "engine/json/JsonDocument.h"

namespace qv {

// Parses a description text and checks its picture count before reading the pictures one by one;
// the first failure at any stage returns nothing, with `error` saying where.
std::optional<LevelInfo> LevelInfo::Parse(std::string_view text, ReadError& error) {
    JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.ok()) {
        error = {"", "not valid JSON: " + doc.error().ToString()};
        return std::nullopt;
    }
    JsonValue images = doc["ims"];
    // A root that is not an object is reported under "ims" as well.
    if (!doc.Root().IsObject() || !images.IsArray()) {
        error = {"ims", "expected an array of pictures"};
        return std::nullopt;
    }
    if (images.Size() < kMinImages || images.Size() > kMaxImages) {
        error = {"ims", fmt::format("a level has 5, 6 or 7 pictures, not {}", images.Size())};
        return std::nullopt;
    }
    LevelInfo level;
    for (size_t i = 0; i < images.Size(); ++i) {
        std::optional<ImageInfo> image = ImageInfo::FromJson(images[i], error);
        if (!image) {
            // Turns the picture's own path into one from the root: "s" in the third picture
            // becomes "ims[2].s".
            error = error.Within(fmt::format("ims[{}]", i));
            return std::nullopt;
        }
        // Appending in array order keeps the order of the solution.
        level.images.push_back(std::move(*image));
    }
    return level;
}

}  // namespace qv
