// The parsers of the stand-ins' command-line values.
#include "platform/PlatformOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace qv::platform {

namespace {

// A whole decimal number in invariant notation ("0.25", "3", ".5"); no signs other than a leading
// "-", no exponents, no spaces, nothing after it.
bool ParsePlainNumber(const std::string& text, double& out) {
    // Refusing empty text first makes the look at text[0] below valid.
    if (text.empty() || text.size() > 32) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    // The scan is stricter than from_chars, which would also take exponents, "inf" and "nan". So
    // "1e5" stops at the "e" and "1.2.3" at its second point.
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9')
            digits = true;
        else if (ch == '.' && !point)
            point = true;
        else
            return false;
    }
    // Text such as "-", "." or "-." gets through the scan but holds no number.
    if (!digits) return false;
    // from_chars: "." is the decimal point whatever the process locale says.
    double value = 0;
    const char* first = text.c_str();
    if (first[0] == '.' || (first[0] == '-' && first[1] == '.')) {
        // from_chars wants a digit before the point; ".5" and "-.5" are accepted here too.
        std::string padded = text[0] == '-' ? "-0" + text.substr(1) : "0" + text;
        // The padded copy turns "-.5" into "-0.5". The end pointer must reach the end of that
        // copy, so a partly read number counts as a failure.
        auto [ptr, ec] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
        if (ec != std::errc() || ptr != padded.data() + padded.size() || !std::isfinite(value)) return false;
    } else {
        auto [ptr, ec] = std::from_chars(first, first + text.size(), value);
        if (ec != std::errc() || ptr != first + text.size() || !std::isfinite(value)) return false;
    }
    // The result is written only on success; a failed parse leaves the caller's value alone.
    out = value;
    return true;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

// --ads-fill always|never|RATE, RATE a number from 0 to 1.
bool ParseAdsFill(const std::string& text, AdFill& out, std::string& error) {
    if (text == "always") {
        out = {AdFillMode::Always, 1};
        return true;
    }
    if (text == "never") {
        out = {AdFillMode::Never, 0};
        return true;
    }
    // A number always selects Rate mode, even at the ends: "1" gives Rate with 1, not Always, and
    // "0" gives Rate with 0, not Never.
    double rate = 0;
    if (!ParsePlainNumber(text, rate) || rate < 0 || rate > 1) {
        error = "--ads-fill: expected always, never or a rate from 0 to 1, got " + Quoted(text);
        return false;
    }
    out = {AdFillMode::Rate, rate};
    return true;
}

// --ads-latency SECONDS, from 0 to 600.
bool ParseAdsLatency(const std::string& text, float& seconds, std::string& error) {
    double value = 0;
    if (!ParsePlainNumber(text, value) || value < 0 || value > 600) {
        error = "--ads-latency: expected seconds from 0 to 600, got " + Quoted(text);
        return false;
    }
    // The range is checked on the double; only an accepted value is narrowed to float.
    seconds = static_cast<float>(value);
    return true;
}

// --ads-rewarded complete|close-early
bool ParseAdsRewarded(const std::string& text, RewardedOutcome& out, std::string& error) {
    // The match is exact, so another letter case such as "Complete" is an error.
    if (text == "complete") {
        out = RewardedOutcome::Complete;
        return true;
    }
    if (text == "close-early") {
        out = RewardedOutcome::CloseEarly;
        return true;
    }
    error = "--ads-rewarded: expected complete or close-early, got " + Quoted(text);
    return false;
}

// --store-init ok|fail
bool ParseStoreInit(const std::string& text, StoreInit& out, std::string& error) {
    if (text == "ok" || text == "fail") {
        // The outer test has let only two words in, so whatever is not "ok" must be "fail". A new
        // word has to be added in both places.
        out = text == "ok" ? StoreInit::Ok : StoreInit::Fail;
        return true;
    }
    error = "--store-init: expected ok or fail, got " + Quoted(text);
    return false;
}

// --store-answer ask|buy|cancel
bool ParseStoreAnswer(const std::string& text, StoreAnswer& out, std::string& error) {
    if (text == "ask" || text == "buy" || text == "cancel") {
        // Here too the last branch stands for "cancel" only because the outer test admits nothing
        // else.
        out = text == "ask" ? StoreAnswer::Ask : (text == "buy" ? StoreAnswer::Buy : StoreAnswer::Cancel);
        return true;
    }
    error = "--store-answer: expected ask, buy or cancel, got " + Quoted(text);
    return false;
}

// --services-signin ok|fail
bool ParseServicesSignIn(const std::string& text, SignInResult& out, std::string& error) {
    if (text == "ok" || text == "fail") {
        out = text == "ok" ? SignInResult::Ok : SignInResult::Fail;
        return true;
    }
    error = "--services-signin: expected ok or fail, got " + Quoted(text);
    return false;
}

// A product price setting "AMOUNT CURRENCY": a non-negative amount with at most 4 decimals and
// an ISO 4217 code of three capital letters ("0.99 USD", "149 INR").
bool ParseProductPrice(const std::string& text, ProductPrice& out, std::string& error) {
    // Every rejection shares this message and returns false, so each check can end with "return
    // fail()".
    auto fail = [&] {
        error = "price: expected an amount and a three-letter currency code such as \"0.99 USD\", got " +
                Quoted(text);
        return false;
    };
    // Exactly one space is allowed: "0.99  USD" with two is refused. " USD" passes this test with
    // an empty amount and fails later for want of digits.
    const size_t space = text.find(' ');
    if (space == std::string::npos || text.find(' ', space + 1) != std::string::npos) return fail();
    const std::string amount = text.substr(0, space), currency = text.substr(space + 1);
    // Only the form of the code is checked, so any three capitals pass, whether or not such a
    // currency exists.
    if (currency.size() != 3 ||
        !std::all_of(currency.begin(), currency.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return fail();
    // The amount is kept as whole units and a count of decimals, which avoids binary rounding:
    // "0.99" goes through units 0, 9 and 99 and ends with scale 2.
    Decimal price;
    bool point = false, digits = false;
    for (char ch : amount) {
        if (ch == '.' && !point) {
            point = true;
        } else if (ch >= '0' && ch <= '9') {
            digits = true;
            // Tested before multiplying, so units can never grow past 1,000,000,000,009. Digits
            // after the point count towards this limit too.
            if (price.units > 100'000'000'000LL) return fail();
            price.units = price.units * 10 + (ch - '0');
            // Each digit after the point raises the scale, trailing zeros included: "1.50" becomes
            // 150 with scale 2, and a fifth decimal is refused.
            if (point && ++price.scale > 4) return fail();
        } else {
            return fail();
        }
    }
    if (!digits) return fail();
    // Set only after every check, so bad input leaves the caller's price unchanged.
    out = {price, currency};
    return true;
}

}  // namespace qv::platform
