// The three-form word rule after a number.
#include "game/localization/NumericEnding.h"

namespace qv {

std::string NumericEnding::Choose(int num, std::string_view one, std::string_view two, std::string_view five) {
    int hundreds = num % 100;  // truncating: negative numbers fall through to `five`
    int tens = num % 10;
    if (hundreds >= 11 && hundreds <= 19) return std::string(five);
    if (tens >= 2 && tens <= 4) return std::string(two);
    if (tens == 1) return std::string(one);
    return std::string(five);
}

}  // namespace qv
