// A level's entry in an episode: its id, theme, file or bundle name and title.
#pragma once

#include <optional>
#include <string>

#include "game/catalogue/ReadError.h"
#include "game/localization/LocalizedString.h"

namespace qv {

class JsonValue;

struct LevelIdInfo {
    std::string id;     // unique across the catalogue, daily levels included
    std::string theme;  // a theme id, or empty
    std::string path;   // description file in the episode folder, or the bundle name of a daily level
    LocalizedString title;

    // Level entry: "id" and "p" (non-empty strings), optional "th" (string) and "t" (texts).
    static std::optional<LevelIdInfo> FromJson(const JsonValue& object, ReadError& error);
};

}  // namespace qv
