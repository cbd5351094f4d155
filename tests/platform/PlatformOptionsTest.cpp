// Command-line values of the stand-ins: every accepted form, and bad values refused with an error
// that names the option, leaving the setting as it was.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/PlatformOptions.h"

namespace qv::platform {
namespace {

// Feeds the option parsers accepted and refused texts, then checks the returned flag, the value
// written through the reference argument and the error text. Targets are mostly preset to a value
// that the refused text must leave alone, which is how an unwanted write shows up. The tests share
// no state and need no particular order.
TEST(PlatformOptionsTest, AdsFill) {
    struct Case {
        std::string text;
        bool ok;
        AdFillMode mode;
        double rate;
    };
    // A rate is plain decimal digits from 0 to 1, both ends included, and ".5" may omit the
    // leading zero. Exponents, "nan", spaces and trailing letters are refused even though common
    // number parsers take some of them. "1" stays in Rate mode and doesn't turn into Always,
    // although both give a rate of 1.
    for (const Case& c : std::vector<Case>{
             {"always", true, AdFillMode::Always, 1},
             {"never", true, AdFillMode::Never, 0},
             {"0.25", true, AdFillMode::Rate, 0.25},
             {"1", true, AdFillMode::Rate, 1},
             {"0", true, AdFillMode::Rate, 0},
             {".5", true, AdFillMode::Rate, 0.5},
             {"1.5", false, {}, 0},
             {"-0.1", false, {}, 0},
             {"0.5x", false, {}, 0},
             {"1e-1", false, {}, 0},
             {"nan", false, {}, 0},
             {"Always", false, {}, 0},
             {"", false, {}, 0},
             {" 0.5", false, {}, 0},
         }) {
        // No accepted case yields 0.75, so the named modes must set the rate too: "always" has to
        // turn it into 1 and "never" into 0.
        AdFill fill{AdFillMode::Never, 0.75};
        std::string error;
        EXPECT_EQ(ParseAdsFill(c.text, fill, error), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(fill.mode, c.mode) << c.text;
            EXPECT_DOUBLE_EQ(fill.rate, c.rate) << c.text;
        } else {
            EXPECT_EQ(fill.rate, 0.75) << "left as it was: " << c.text;
            EXPECT_NE(error.find("--ads-fill"), std::string::npos) << error;
        }
    }
}

TEST(PlatformOptionsTest, AdsLatency) {
    // The range includes both 0 and 600, while 601 and -1 fall outside it. "inf" is refused
    // although it can be read as a float.
    for (auto [text, ok, seconds] : std::vector<std::tuple<std::string, bool, float>>{{"0", true, 0},
                                                                                      {"2.5", true, 2.5f},
                                                                                      {"600", true, 600},
                                                                                      {"601", false, 0},
                                                                                      {"-1", false, 0},
                                                                                      {"abc", false, 0},
                                                                                      {"", false, 0},
                                                                                      {"inf", false, 0}}) {
        float value = 9;
        std::string error;
        EXPECT_EQ(ParseAdsLatency(text, value, error), ok) << text;
        // For a refused text the table's seconds are ignored and the preset 9 must remain: "601"
        // leaves 9, not 0.
        EXPECT_FLOAT_EQ(value, ok ? seconds : 9) << text;
        if (!ok) {
            EXPECT_NE(error.find("--ads-latency"), std::string::npos) << error;
        }
    }
}

TEST(PlatformOptionsTest, ChoicesByName) {
    // One string serves all the calls below, and its content is compared only straight after a
    // refusal.
    std::string error;
    RewardedOutcome rewarded = RewardedOutcome::Complete;
    EXPECT_TRUE(ParseAdsRewarded("close-early", rewarded, error));
    EXPECT_EQ(rewarded, RewardedOutcome::CloseEarly);
    EXPECT_TRUE(ParseAdsRewarded("complete", rewarded, error));
    EXPECT_EQ(rewarded, RewardedOutcome::Complete);
    EXPECT_FALSE(ParseAdsRewarded("early", rewarded, error));
    EXPECT_EQ(error, "--ads-rewarded: expected complete or close-early, got \"early\"");

    StoreInit init = StoreInit::Ok;
    EXPECT_TRUE(ParseStoreInit("fail", init, error));
    EXPECT_EQ(init, StoreInit::Fail);
    EXPECT_FALSE(ParseStoreInit("no", init, error));
    // Still Fail from the accepted call before, so the refused "no" neither changed the value nor
    // reset it to a default.
    EXPECT_EQ(init, StoreInit::Fail);
    EXPECT_EQ(error, "--store-init: expected ok or fail, got \"no\"");

    StoreAnswer answer = StoreAnswer::Ask;
    for (auto [text, expected] : {std::pair{"ask", StoreAnswer::Ask}, std::pair{"buy", StoreAnswer::Buy},
                                  std::pair{"cancel", StoreAnswer::Cancel}}) {
        EXPECT_TRUE(ParseStoreAnswer(text, answer, error));
        EXPECT_EQ(answer, expected);
    }
    // Names are matched with their case, so "BUY" is not "buy".
    EXPECT_FALSE(ParseStoreAnswer("BUY", answer, error));
    EXPECT_EQ(error, "--store-answer: expected ask, buy or cancel, got \"BUY\"");

    SignInResult signIn = SignInResult::Ok;
    EXPECT_TRUE(ParseServicesSignIn("fail", signIn, error));
    EXPECT_EQ(signIn, SignInResult::Fail);
    EXPECT_FALSE(ParseServicesSignIn("", signIn, error));
    EXPECT_EQ(error, "--services-signin: expected ok or fail, got \"\"");
}

TEST(PlatformOptionsTest, ProductPrice) {
    struct Case {
        std::string text;
        bool ok;
        // A whole number followed by its count of decimals: 0.99 is {99, 2} and 149 is {149, 0}.
        // Trailing zeros survive, so "12.50" is {1250, 2} and prints as "12.50" again.
        Decimal price;
        std::string currency;
        std::string shown;
    };
    // The accepted form is an amount, exactly one space and a code of three capital letters. Four
    // decimals pass (0.0001) and five don't (0.00001). A comma, a sign, a point without digits and
    // a 17-digit amount are refused as well.
    for (const Case& c : std::vector<Case>{
             {"0.99 USD", true, {99, 2}, "USD", "0.99"},
             {"149 INR", true, {149, 0}, "INR", "149"},
             {"12.50 EUR", true, {1250, 2}, "EUR", "12.50"},
             {"0.0001 BTC", true, {1, 4}, "BTC", "0.0001"},
             {"0.00001 USD", false, {}, "", ""},
             {"0.99 usd", false, {}, "", ""},
             {"0.99 US", false, {}, "", ""},
             {"0.99USD", false, {}, "", ""},
             {"-1 USD", false, {}, "", ""},
             {"1,5 EUR", false, {}, "", ""},
             {". USD", false, {}, "", ""},
             {"0.99  USD", false, {}, "", ""},
             {"99999999999999999 USD", false, {}, "", ""},
         }) {
        // A new price starts with the currency "USD", which is what the refused cases expect to
        // find afterwards.
        ProductPrice price;
        std::string error;
        EXPECT_EQ(ParseProductPrice(c.text, price, error), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(price.price, c.price) << c.text;
            EXPECT_EQ(price.currency, c.currency);
            EXPECT_EQ(price.price.ToString(), c.shown);
        } else {
            EXPECT_EQ(price.currency, "USD") << "left as it was";
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
}  // namespace qv::platform
