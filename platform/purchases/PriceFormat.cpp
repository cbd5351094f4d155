// Per-language number and currency conventions for the few languages the game ships.
#include "platform/purchases/PriceFormat.h"

#include <string_view>

namespace qv::platform {
namespace {

// Builds price text from one table row per language: the row gives the separators, the number of
// digits from which grouping starts, and the place and spacing of the currency symbol. Format
// looks up the row, has Amount write the number with the same language, then joins the symbol to
// it. No state is kept between calls.
struct Convention {
    std::string_view language;
    char decimal;
    std::string_view group;
    int minGroupedDigits;     // integer digits from which thousands are grouped
    bool symbolFirst;         // "$0.99" rather than "0,99 $"
    bool spaceAfterSymbol;    // "US$ 0,99"
    std::string_view dollar;  // the US dollar's symbol
};

// English must stay first, because ConventionOf falls back to the first row.
constexpr Convention kConventions[] = {
    {"en", '.', ",", 4, true, false, "$"},   {"hi", '.', ",", 4, true, false, "$"},
    {"de", ',', ".", 4, false, false, "US$"}, {"fr", ',', " ", 4, false, false, "$US"},
    {"ru", ',', " ", 4, false, false, "$"},   {"es", ',', ".", 5, false, false, "US$"},
    {"pt", ',', ".", 4, true, true, "US$"},
};

// The match is exact, so "de" finds German while "de-AT" gets the English row.
const Convention& ConventionOf(const std::string& language) {
    for (const Convention& c : kConventions)
        if (c.language == language) return c;
    return kConventions[0];
}

// Returning the code unchanged also tells Format that there is no symbol and a space is needed.
std::string SymbolOf(const std::string& currency, const Convention& c) {
    if (currency == "USD") return std::string(c.dollar);
    if (currency == "EUR") return "\u20AC";
    if (currency == "GBP") return "\u00A3";
    if (currency == "INR") return "\u20B9";
    if (currency == "RUB" && c.language == "ru") return "\u20BD";
    return currency;
}

}  // namespace

std::string PriceFormat::Amount(const Decimal& amount, const std::string& language) {
    const Convention& c = ConventionOf(language);
    std::string digits = amount.ToString();
    std::string sign;
    // The sign comes off before digits are counted; otherwise "-123" would count as four
    // characters and become "-,123".
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // Separators go in from the right, so positions further left stay valid: "1234567" becomes
    // "1234,567", then "1,234,567". Spanish starts at five digits, leaving "1234" whole.
    if (static_cast<int>(whole.size()) >= c.minGroupedDigits)
        for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<size_t>(at), c.group);
    std::string number = sign + whole;
    if (!fraction.empty()) number += c.decimal + fraction;
    return number;
}

std::string PriceFormat::Format(const Decimal& amount, const std::string& currency, const std::string& language) {
    const Convention& c = ConventionOf(language);
    const std::string number = Amount(amount, language);
    const std::string symbol = SymbolOf(currency, c);
    // A symbol that is the ISO code always stands apart from the amount.
    const bool isCode = symbol == currency;
    // An English price in an unlisted currency such as CHF gives "CHF 0.99", while dollars give
    // "$0.99".
    if (c.symbolFirst) return symbol + (c.spaceAfterSymbol || isCode ? " " : "") + number;
    return number + " " + symbol;
}

}  // namespace qv::platform
