// Texts of the consumable windows: localized strings, composite formatting with numbered
// arguments, and word forms after a number.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qv::ConsumableTexts {

// The key's text in the current language ("" for a missing key).
std::string Get(std::string_view key);
// Replaces "{0}", "{1}", ... by the arguments in order; other braces stay as they are.
std::string Format(std::string format, std::initializer_list<std::string> args);
// The key's text formatted with the arguments.
std::string FormatKey(std::string_view key, std::initializer_list<std::string> args);
// The word form after `count` from the texts of stem + "_One", "_Two" and "_Five".
std::string Plural(std::string_view stem, int count);
// The format's text with the count and its word form joined by a no-break space, so that a
// narrow label never wraps between "+1" and "key" ("Watch a video: +1 key").
std::string FormatCount(std::string_view key, int count, std::string_view stem);

}  // namespace qv::ConsumableTexts
