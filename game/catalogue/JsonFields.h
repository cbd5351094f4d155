// Typed reads of optional and required members for the catalogue readers; nothing beyond the
// documented types is accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"
#include "engine/math/Color.h"
#include "game/catalogue/ReadError.h"
#include "game/localization/LocalizedString.h"

namespace qv {

class JsonFields {
public:
    JsonFields() = delete;

    // A present string member; otherwise `error` is set. Absent optional members leave `out` alone.
    static bool RequiredString(const JsonValue& object, std::string_view name, std::string& out, ReadError& error);
    static bool OptionalString(const JsonValue& object, std::string_view name, std::string& out, ReadError& error);
    // A number, or a string holding a decimal number with "." as separator.
    static bool OptionalFloat(const JsonValue& object, std::string_view name, float& out, bool& present,
                              ReadError& error);
    static bool RequiredColor(const JsonValue& object, std::string_view name, Color& out, ReadError& error);
    static bool OptionalColor(const JsonValue& object, std::string_view name, Color& out, bool& present,
                              ReadError& error);
    static bool OptionalText(const JsonValue& object, std::string_view name, LocalizedString& out,
                             ReadError& error);
    static bool RequiredText(const JsonValue& object, std::string_view name, LocalizedString& out,
                             ReadError& error);
};

}  // namespace qv
