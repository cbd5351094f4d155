// Reading the remote configuration and the country answer.
#include "game/ads/RemoteConfig.h"

#include <array>
#include <limits>

#include "engine/core/TextReplace.h"
#include "engine/json/JsonDocument.h"

namespace qv::RemoteConfig {
namespace {

// A missing, non-numeric, zero or negative member gives 0. Fractions are cut off, so 12.9 reads as
// 12 and 0.5 as 0.
int ReadInterval(const JsonValue& object, const char* name) {
    const JsonValue value = object[name];
    if (!value.IsNumber()) return 0;
    const double seconds = value.AsDouble();
    if (seconds <= 0) return 0;
    // Clamped before the cast, because converting a double beyond the int range is undefined
    // behaviour.
    if (seconds >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(seconds);
}

}  // namespace

std::string Unescape(std::string text) {
    return UnwrapEscapedJson(std::move(text));
}

// Fails only as a whole: a text that does not parse or whose root is an array gives nothing, while
// a bad member costs just its own interval.
std::optional<InterstitialIntervals> ParseIntervals(std::string_view text) {
    const JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.ok() || !doc.Root().IsObject()) return std::nullopt;
    const JsonValue root = doc.Root();
    return InterstitialIntervals{ReadInterval(root, "interstitialFirstInterval"),
                                 ReadInterval(root, "interstitialStartInterval"),
                                 ReadInterval(root, "interstitialRegularInterval")};
}

bool IsEuCountry(std::string_view countryCode) {
    static constexpr std::array<std::string_view, 28> kCodes = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
        "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
    // The whole code has to match, so "de", "DEU" and an empty string all give false.
    for (std::string_view code : kCodes)
        if (code == countryCode) return true;
    return false;
}

std::optional<std::string> ParseCountryCode(std::string_view text) {
    const JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.ok() || !doc.Root().IsObject()) return std::nullopt;
    const JsonValue code = doc.Root()["countryCode"];
    // An empty string means that the lookup answered without a usable code, which callers can tell
    // apart from nullopt, an answer that could not be read.
    return code.IsString() ? code.AsString() : std::string();
}

}  // namespace qv::RemoteConfig
