// The word form after a number, by the language's plural rule.
#include "game/localization/NumericEnding.h"

#include "game/localization/Localizing.h"

namespace qv {

// Maps a number to a plural category by language, and Choose turns that category into one of three
// word forms supplied by the caller.
NumericEnding::Category NumericEnding::CategoryOf(std::string_view language, int num) {
    // Must precede the remainders, which are negative for negative numbers in C++.
    if (num < 0) return Category::Other;
    if (language == "ru" || language == "uk" || language == "be") {
        const int hundreds = num % 100, tens = num % 10;
        // 121 leaves 21 and 1, so it is One; 111 leaves 11 and 1 and falls through to Other.
        if (tens == 1 && hundreds != 11) return Category::One;
        // 22 is Few, while 112 leaves 12 and is Other.
        if (tens >= 2 && tens <= 4 && (hundreds < 12 || hundreds > 14)) return Category::Few;
        return Category::Other;
    }
    if (language == "fr" || language == "hi") return num <= 1 ? Category::One : Category::Other;
    return num == 1 ? Category::One : Category::Other;
}

std::string NumericEnding::Choose(int num, std::string_view one, std::string_view two, std::string_view five) {
    return Choose(Localizing::currentLanguage(), num, one, two, five);
}

std::string NumericEnding::Choose(std::string_view language, int num, std::string_view one, std::string_view two,
                                  std::string_view five) {
    switch (CategoryOf(language, num)) {
        case Category::One: return std::string(one);
        case Category::Few: return std::string(two);
        case Category::Other: break;
    }
    return std::string(five);
}

}  // namespace qv
