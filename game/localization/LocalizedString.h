// A text with one value per language code; shows the current language, else English, else "".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

class JsonValue;

class LocalizedString {
public:
    LocalizedString() = default;

    // From a JSON object: an optional "key" and one member per language code. A number or boolean
    // member reads as its JSON text; a member that holds an object, an array or null is skipped
    // with a log line naming it (its name is added to `skipped` when given), and the rest is read.
    // No-break spaces become ordinary spaces and "hi" texts go through the Hindi correction.
    // Nothing (and `error` says why) when the value is not an object.
    static std::optional<LocalizedString> FromJson(const JsonValue& object, std::string* error = nullptr,
                                                   std::vector<std::string>* skipped = nullptr);

    std::string key;
    // Language code → text, in the order the source gave them.
    std::vector<std::pair<std::string, std::string>> values;

    // The text in the current language, else in "en", else "".
    std::string ToString() const;
    operator std::string() const { return ToString(); }  // NOLINT: texts convert where strings are expected

    // Exactly that language's text, or "" (no fallback).
    std::string GetValue(std::string_view language) const;
    bool HasValue(std::string_view language) const;
    void SetValue(std::string_view language, std::string_view value);

private:
    const std::string* Find(std::string_view language) const;
};

}  // namespace qv
