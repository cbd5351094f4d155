// Parsing the address-range table and looking addresses up in it.
#include "server/http/CountryTable.h"

#include <fmt/format.h>

#include <sstream>

namespace qv::site {

// Answers which country an address belongs to, either with one fixed code or from a list of IPv4
// ranges. Parse turns each line of text into a network, mask, prefix length and upper-case code,
// using ParseAddress and NormalizeCode, and gives up at the first line it cannot read. Lookup runs
// the client's address through the same ParseAddress, so both sides compare as 32-bit numbers with
// the first octet in the top byte. The table is complete once Parse or Fixed returns, and Lookup
// only reads it.
std::optional<std::string> CountryTable::NormalizeCode(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    std::string out;
    for (char c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        out += c;
    }
    return out;
}

CountryTable CountryTable::Fixed(std::string code) {
    CountryTable table;
    table.fixed_ = std::move(code);
    return table;
}

std::optional<std::uint32_t> CountryTable::ParseAddress(std::string_view text) {
    if (text.starts_with("::ffff:")) text.remove_prefix(7);
    std::uint32_t address = 0;
    int parts = 0;
    std::size_t at = 0;
    while (parts < 4) {
        std::size_t end = text.find('.', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(at, end - at);
        if (part.empty() || part.size() > 3) return std::nullopt;
        unsigned value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 255) return std::nullopt;
        address = (address << 8) | value;
        ++parts;
        if (end == text.size()) break;
        at = end + 1;
    }
    if (parts != 4 || at > text.size() || text.find('.', at) != std::string_view::npos) return std::nullopt;
    return address;
}

std::optional<CountryTable> CountryTable::Parse(std::string_view text, std::string& error) {
    CountryTable table;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The comment is cut before the line is split, so a line with nothing else on it yields no
        // first word and is skipped, yet still counts in `number`.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string cidr, code, extra;
        if (!(words >> cidr)) continue;
        words >> code >> extra;
        const auto slash = cidr.find('/');
        auto network = ParseAddress(cidr.substr(0, slash));
        // A range without a slash is a single address, since /32 compares every bit.
        int prefix = 32;
        bool prefixOk = true;
        if (slash != std::string::npos) {
            const std::string digits = cidr.substr(slash + 1);
            // Limiting the text to one or two digits first means std::stoi cannot throw.
            prefixOk = !digits.empty() && digits.size() <= 2 && digits.find_first_not_of("0123456789") == std::string::npos;
            if (prefixOk) prefix = std::stoi(digits);
            prefixOk = prefixOk && prefix <= 32;
        }
        auto normalized = NormalizeCode(code);
        if (!network || !prefixOk || !normalized || !extra.empty()) {
            error = fmt::format("line {}: expected an IPv4 range and a two-letter country code, like \"81.2.69.0/24 GB\"",
                                number);
            return std::nullopt;
        }
        // A /24 gives 0xFFFFFF00. Prefix 0 is handled apart because shifting a 32-bit value by 32
        // is undefined.
        const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
        table.ranges_.push_back({*network & mask, mask, prefix, *normalized});
    }
    return table;
}

std::string CountryTable::Lookup(std::string_view address) const {
    if (!fixed_.empty()) return fixed_;
    auto ip = ParseAddress(address);
    if (!ip) return {};
    const Range* best = nullptr;
    // Ranges may overlap: a /24 beats a /16 wherever it stands, and of two matches with the same
    // prefix the earlier line wins.
    for (const Range& range : ranges_)
        if ((*ip & range.mask) == range.network && (!best || range.prefix > best->prefix)) best = &range;
    return best ? best->code : std::string();
}

}  // namespace qv::site
