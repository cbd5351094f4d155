// JSON member writer for the automation dump; numbers are locale independent.
#include "engine/core/DumpFields.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace qv {

// Builds comma separated JSON members in one string. Each added field goes through Key, which
// writes the separator and the quoted name, and the value must follow at once. Repeated names are
// not detected.
void DumpFields::Key(std::string_view name) {
    if (!members_.empty()) members_ += ',';
    members_ += Quote(name);
    members_ += ':';
}

void DumpFields::Add(std::string_view name, std::string_view value) {
    Key(name);
    members_ += Quote(value);
}
void DumpFields::Add(std::string_view name, long long value) {
    Key(name);
    members_ += std::to_string(value);
}
void DumpFields::Add(std::string_view name, double value) {
    Key(name);
    members_ += Number(value);
}
void DumpFields::Add(std::string_view name, bool value) {
    Key(name);
    members_ += value ? "true" : "false";
}
void DumpFields::AddRaw(std::string_view name, std::string_view json) {
    Key(name);
    members_ += json;
}

// JSON has no infinity or NaN, hence null. to_chars gives the shortest text that reads back as the
// same double: 0.1 stays 0.1, but a float 0.1f, widened first, becomes 0.10000000149011612.
std::string DumpFields::Number(double value) {
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string DumpFields::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // With a signed char, UTF-8 bytes from 0x80 up would be negative and be escaped as control
    // characters.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) out += fmt::format("\\u{:04x}", c);
                else out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace qv
