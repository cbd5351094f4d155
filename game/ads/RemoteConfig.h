// The remote configuration of the interstitial schedule and the country answer of the IP lookup,
// read from their texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::RemoteConfig {

struct InterstitialIntervals {
    int first = 0;
    int start = 0;
    int regular = 0;
    bool operator==(const InterstitialIntervals&) const = default;
};

// A configuration served as a JSON string holding the object in escaped form becomes the
// object's text: "\n" pairs are deleted, \" becomes ", "{ becomes { and }" becomes }.
std::string Unescape(std::string text);
// The three intervals of a configuration object (a missing member reads as 0); nothing when the
// text is not a JSON object.
std::optional<InterstitialIntervals> ParseIntervals(std::string_view text);

// The 28 country codes for which consent is asked (exact, upper-case comparison).
bool IsEuCountry(std::string_view countryCode);
// The "countryCode" of a lookup answer ("" when the member is missing or not a string); nothing
// when the answer is not a JSON object.
std::optional<std::string> ParseCountryCode(std::string_view text);

}  // namespace qv::RemoteConfig
