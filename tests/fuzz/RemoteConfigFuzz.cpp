// Fuzzes the remote configuration (un-escaping, then the intervals) and the country answer.
#include "game/ads/RemoteConfig.h"
#include "tests/fuzz/FuzzSupport.h"

// Sends the input down two separate paths: un-escaped, to the interval parser, and raw, to the
// country parser.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = qv::fuzz::Text(data, size);
    const std::string unescaped = qv::RemoteConfig::Unescape(std::string(text));
    if (auto intervals = qv::RemoteConfig::ParseIntervals(unescaped)) {
        // Intervals are waits, so a parsed one may be zero but a negative one stops the run.
        if (intervals->first < 0 || intervals->start < 0 || intervals->regular < 0) __builtin_trap();
    }
    if (auto country = qv::RemoteConfig::ParseCountryCode(text)) (void)qv::RemoteConfig::IsEuCountry(*country);
    return 0;
}
