// Reading a theme object of the catalogue or of the daily index.
#include "game/catalogue/ThemeInfo.h"

#include "engine/json/JsonValue.h"
#include "game/catalogue/JsonFields.h"

namespace qv {

// Reads one theme, stopping at the first bad member with `error` set.
std::optional<ThemeInfo> ThemeInfo::FromJson(const JsonValue& object, ReadError& error) {
    if (!object.IsObject()) {
        error = {"", "expected a theme object"};
        return std::nullopt;
    }
    ThemeInfo theme;
    if (!JsonFields::RequiredString(object, "id", theme.id, error)) return std::nullopt;
    if (theme.id.empty()) {
        error = {"id", "empty"};
        return std::nullopt;
    }
    if (!JsonFields::OptionalText(object, "t", theme.title, error)) return std::nullopt;
    // Unlike a skin's colours, this one has no fallback: a theme without "c" is refused, although
    // the field itself starts out white.
    if (!JsonFields::RequiredColor(object, "c", theme.color, error)) return std::nullopt;
    return theme;
}

}  // namespace qv
