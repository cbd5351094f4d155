// Prices written as each of the game's languages writes them.
#include "platform/purchases/PriceFormat.h"

#include <gtest/gtest.h>

namespace qv::platform {
namespace {

TEST(PriceFormatTest, EachLanguagePlacesSeparatorsAndCurrency) {
    struct Case {
        Decimal amount;
        const char* currency;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {{99, 2}, "USD", "en", "$0.99"},
        {{99, 2}, "USD", "de", "0,99 US$"},
        {{99, 2}, "USD", "fr", "0,99 $US"},
        {{99, 2}, "USD", "ru", "0,99 $"},
        {{99, 2}, "USD", "es", "0,99 US$"},
        {{99, 2}, "USD", "pt", "US$ 0,99"},
        {{99, 2}, "USD", "hi", "$0.99"},
        {{149, 2}, "EUR", "de", "1,49 \u20AC"},
        {{149, 2}, "EUR", "en", "\u20AC1.49"},
        {{149, 0}, "INR", "hi", "\u20B9149"},
        {{7900, 2}, "RUB", "ru", "79,00 \u20BD"},
        {{7900, 2}, "RUB", "en", "RUB 79.00"},        // no symbol: the code, apart from the amount
        {{123456, 2}, "USD", "en", "$1,234.56"},      // thousands grouped
        {{123456, 2}, "USD", "fr", "1 234,56 $US"},
        {{123456, 2}, "EUR", "es", "1234,56 \u20AC"},  // four digits stay together in Spanish
        {{99, 2}, "USD", "xx", "$0.99"},              // an unknown language is written as English
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceFormat::Format(c.amount, c.currency, c.language), c.expected)
            << c.language << " " << c.currency;
    EXPECT_EQ(PriceFormat::Amount({99, 2}, "de"), "0,99");
    EXPECT_EQ(PriceFormat::Amount({3, 0}, "fr"), "3");
}

}  // namespace
}  // namespace qv::platform
