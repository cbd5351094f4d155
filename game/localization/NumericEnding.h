// The word form after a number, for texts such as "5 hints": one of three forms chosen by the
// number's last digits.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class NumericEnding {
public:
    NumericEnding() = delete;

    // `one` for 1, 21, 101; `two` for 2..4, 22..24; `five` otherwise (11..19 of every hundred,
    // and negative numbers).
    static std::string Choose(int num, std::string_view one, std::string_view two, std::string_view five);
};

}  // namespace qv
