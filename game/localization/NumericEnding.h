// The word form after a number, for texts such as "5 hints": one of three forms chosen by the
// plural rule of the language.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class NumericEnding {
public:
    NumericEnding() = delete;

    // The plural categories of the cardinal rules that the three forms stand for.
    enum class Category { One, Few, Other };

    // The category of `num` in `language` (the Unicode CLDR cardinal rules for whole numbers):
    // "ru", "uk", "be": One for 1, 21, 101 (not 11); Few for 2..4, 22..24 (not 12..14); Other
    // for the rest. "fr", "hi": One for 0 and 1. Every other language, "en", "de", "es" and "pt"
    // among them: One for 1 alone. Negative numbers are Other.
    static Category CategoryOf(std::string_view language, int num);

    // `one`, `two` or `five` for the categories One, Few and Other of the current language.
    static std::string Choose(int num, std::string_view one, std::string_view two, std::string_view five);
    static std::string Choose(std::string_view language, int num, std::string_view one, std::string_view two,
                              std::string_view five);
};

}  // namespace qv
