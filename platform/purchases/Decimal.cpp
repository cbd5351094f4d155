// Conversions of an exact decimal amount to a number and to invariant text.
#include "platform/purchases/Decimal.h"

#include <cstddef>

namespace qv::platform {

double Decimal::ToDouble() const {
    double d = static_cast<double>(units);
    for (int i = 0; i < scale; ++i) d /= 10;
    return d;
}

std::string Decimal::ToString() const {
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (scale > 0) {
        if (digits.size() <= static_cast<size_t>(scale)) digits.insert(0, scale + 1 - digits.size(), '0');
        digits.insert(digits.size() - scale, ".");
    }
    return units < 0 ? "-" + digits : digits;
}

}  // namespace qv::platform
