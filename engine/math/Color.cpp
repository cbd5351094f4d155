// Colours as text: six hexadecimal digits of red, green and blue.
#include "engine/math/Color.h"

#include <cmath>

namespace qv {
namespace {

// Converts colours to and from text of the form RRGGBB. Parsing goes through Color32, whose bytes
// Color divides by 255 to get channels from 0 to 1. A character that is not a hexadecimal digit
// yields -1 here, which makes the whole parse return nothing. Alpha is never written, and a parsed
// colour is opaque.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendByte(std::string& out, int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // High digit first: 200 is 0xC8 and gives "C8".
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

int ChannelByteRoundedDown(float channel) {
    // Clamping keeps the result within one byte. A channel of 0.5 gives 127.5, rounded down to
    // 127, or "7F".
    float v = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
    return static_cast<int>(std::floor(v * 255.0f));
}

}  // namespace

std::optional<Color32> Color32::FromHexText(std::string_view hex) {
    // Characters after the sixth are ignored, so "FF8000CC" reads as 255, 128, 0. A leading # is
    // not skipped and fails as a digit.
    if (hex.size() < 6) return std::nullopt;
    std::uint8_t bytes[3];
    for (int i = 0; i < 3; ++i) {
        int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Color32{bytes[0], bytes[1], bytes[2], 255};
}

std::string Color32::ToHexText() const {
    std::string out;
    AppendByte(out, r);
    AppendByte(out, g);
    AppendByte(out, b);
    return out;
}

std::optional<Color> Color::FromHexText(std::string_view hex) {
    auto bytes = Color32::FromHexText(hex);
    if (!bytes) return std::nullopt;
    return Color(bytes->r / 255.0f, bytes->g / 255.0f, bytes->b / 255.0f, 1.0f);
}

std::string Color::ToHexText() const {
    std::string out;
    AppendByte(out, ChannelByteRoundedDown(r));
    AppendByte(out, ChannelByteRoundedDown(g));
    AppendByte(out, ChannelByteRoundedDown(b));
    return out;
}

}  // namespace qv
