// An exact decimal amount for prices: `units` / 10^`scale` (0.99 is {99, 2}).
#pragma once

#include <cstdint>
#include <string>

namespace qv::platform {

struct Decimal {
    std::int64_t units = 0;
    int scale = 0;

    double ToDouble() const;
    // Invariant-culture text with all its decimals ("0.99", "12.50", "3").
    std::string ToString() const;
    bool operator==(const Decimal&) const = default;
};

}  // namespace qv::platform
