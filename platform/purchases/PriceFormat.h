// A price as a player of a language reads it: "$0.99" in English, "0,99 US$" in German.
#pragma once

#include <string>

#include "platform/purchases/Decimal.h"

namespace qv::platform {

class PriceFormat {
public:
    PriceFormat() = delete;

    // The amount with the language's decimal and group separators and the currency's symbol where
    // the language has one (the ISO code otherwise), placed before or after the amount as the
    // language writes it. Languages other than en, ru, de, fr, es, pt and hi are written as in English.
    static std::string Format(const Decimal& amount, const std::string& currency, const std::string& language);
    // The amount alone with the language's separators ("0,99" in German), for a layout that shows
    // the currency beside it.
    static std::string Amount(const Decimal& amount, const std::string& language);
};

}  // namespace qv::platform
