// Member reads with a readable error for the member at fault.
#include "game/catalogue/JsonFields.h"

#include <cmath>
#include <limits>

#include "engine/math/Color.h"

namespace qv {
namespace {

// Reads single members of a JSON object into typed outputs, reporting a failure as false plus a
// ReadError that names the member. The optional reads do the type checks and count an absent
// member as success; the required ones add the presence test and otherwise rely on them. An output
// is written only after its value has passed, so a default set by the caller survives both absence
// and failure.
bool Fail(ReadError& error, std::string_view name, std::string problem) {
    error = {std::string(name), std::move(problem)};
    return false;
}

}  // namespace

bool JsonFields::RequiredString(const JsonValue& object, std::string_view name, std::string& out,
                                ReadError& error) {
    // Tests presence only; an empty string passes, so callers that need text check for it
    // themselves.
    if (!object.Has(name)) return Fail(error, name, "missing");
    return OptionalString(object, name, out, error);
}

bool JsonFields::OptionalString(const JsonValue& object, std::string_view name, std::string& out,
                                ReadError& error) {
    if (!object.Has(name)) return true;
    JsonValue value = object[name];
    if (!value.IsString()) return Fail(error, name, "expected a string");
    out = value.AsString();
    return true;
}

bool JsonFields::OptionalFloat(const JsonValue& object, std::string_view name, float& out, bool& present,
                               ReadError& error) {
    present = object.Has(name);
    if (!present) return true;
    JsonValue value = object[name];
    // NaN marks "no number", so a value of another type fails the finite test below, as does an
    // infinite one.
    double number = std::numeric_limits<double>::quiet_NaN();
    if (value.IsNumber() || value.IsString()) number = value.AsDouble(number);
    if (!std::isfinite(number)) return Fail(error, name, "expected a number");
    out = static_cast<float>(number);
    return true;
}

bool JsonFields::RequiredColor(const JsonValue& object, std::string_view name, Color& out, ReadError& error) {
    bool present = false;
    if (!OptionalColor(object, name, out, present, error)) return false;
    // OptionalColor also succeeds for an absent member, so `present` has to be tested to tell that
    // case from a colour that was read.
    return present || Fail(error, name, "missing");
}

bool JsonFields::OptionalColor(const JsonValue& object, std::string_view name, Color& out, bool& present,
                               ReadError& error) {
    present = object.Has(name);
    if (!present) return true;
    JsonValue value = object[name];
    // Only strings are parsed as hexadecimal; a JSON number such as 112233 is refused even though
    // its digits would fit.
    std::optional<Color> color = value.IsString() ? Color::FromHexText(value.AsString()) : std::nullopt;
    if (!color) return Fail(error, name, "expected a colour of six hexadecimal digits");
    out = *color;
    return true;
}

bool JsonFields::OptionalText(const JsonValue& object, std::string_view name, LocalizedString& out,
                              ReadError& error) {
    if (!object.Has(name)) return true;
    std::string problem;
    std::optional<LocalizedString> text = LocalizedString::FromJson(object[name], &problem);
    if (!text) return Fail(error, name, problem);
    out = std::move(*text);
    return true;
}

bool JsonFields::RequiredText(const JsonValue& object, std::string_view name, LocalizedString& out,
                              ReadError& error) {
    if (!object.Has(name)) return Fail(error, name, "missing");
    return OptionalText(object, name, out, error);
}

}  // namespace qv
