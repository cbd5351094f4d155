// Reading a level entry of the catalogue or of the daily index.
#include "game/catalogue/LevelIdInfo.h"

#include "engine/json/JsonValue.h"
#include "game/catalogue/JsonFields.h"

namespace qv {

// Reads one level entry, stopping at the first bad member with `error` set; id and path must be
// present and not empty, theme and title may be absent.
std::optional<LevelIdInfo> LevelIdInfo::FromJson(const JsonValue& object, ReadError& error) {
    if (!object.IsObject()) {
        error = {"", "expected a level object"};
        return std::nullopt;
    }
    LevelIdInfo level;
    if (!JsonFields::RequiredString(object, "id", level.id, error)) return std::nullopt;
    if (level.id.empty()) {
        error = {"id", "empty"};
        return std::nullopt;
    }
    // An absent theme leaves the string empty. The id is not matched against the list of themes
    // here.
    if (!JsonFields::OptionalString(object, "th", level.theme, error)) return std::nullopt;
    if (!JsonFields::RequiredString(object, "p", level.path, error)) return std::nullopt;
    if (level.path.empty()) {
        error = {"p", "empty"};
        return std::nullopt;
    }
    if (!JsonFields::OptionalText(object, "t", level.title, error)) return std::nullopt;
    return level;
}

}  // namespace qv
