// Country by address: a fixed answer (--country) or a table of IPv4 address ranges, one
// "CIDR CODE" a line ("81.2.69.0/24 GB"), "#" starting a comment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::site {

class CountryTable {
public:
    // Nothing, with `error` naming the line, when a line is not a range and a two-letter code.
    static std::optional<CountryTable> Parse(std::string_view text, std::string& error);
    static CountryTable Fixed(std::string code);

    // The upper-case code of the most specific range holding `address` (IPv4, also as an
    // IPv4-mapped IPv6 address), or "" when none does.
    std::string Lookup(std::string_view address) const;

    // Two ASCII letters, made upper case; nothing otherwise.
    static std::optional<std::string> NormalizeCode(std::string_view code);

private:
    struct Range {
        std::uint32_t network;
        std::uint32_t mask;
        int prefix;
        std::string code;
    };
    static std::optional<std::uint32_t> ParseAddress(std::string_view text);

    std::string fixed_;
    std::vector<Range> ranges_;
};

}  // namespace qv::site
