// A theme that levels belong to: id, title and colour.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "game/catalogue/ReadError.h"
#include "game/localization/LocalizedString.h"

namespace qv {

class JsonValue;

struct ThemeInfo {
    std::string id;
    LocalizedString title;  // empty when absent
    Color color = Color::White();

    // Theme object: "id" (non-empty string), optional "t" (texts), "c" (colour, required).
    static std::optional<ThemeInfo> FromJson(const JsonValue& object, ReadError& error);
};

}  // namespace qv
