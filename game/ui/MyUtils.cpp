// Colour text conversions, half-to-even rounding and the numeric word-form rule.
#include "game/ui/MyUtils.h"

#include <cmath>
#include <stdexcept>

namespace qv {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Red, green and blue bytes of the first six characters.
std::optional<Color32> ParseBytes(std::string_view hex) {
    if (hex.size() < 6) return std::nullopt;
    std::uint8_t bytes[3];
    for (int i = 0; i < 3; ++i) {
        int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Color32{bytes[0], bytes[1], bytes[2], 255};
}

std::string NotAColour(std::string_view hex) {
    return "\"" + std::string(hex) + "\" is not a colour of six hexadecimal digits";
}

void AppendByte(std::string& out, int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

int ChannelByte(float channel) {
    float v = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
    return static_cast<int>(std::floor(v * 255.0f));
}

double RoundHalfToEven(double x) {
    double floor = std::floor(x);
    double fraction = x - floor;
    if (fraction > 0.5) return floor + 1;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace

std::optional<Color32> MyUtils::TryHexToColor32(std::string_view hex) { return ParseBytes(hex); }

std::optional<Color> MyUtils::TryHexToColor(std::string_view hex) {
    auto bytes = ParseBytes(hex);
    if (!bytes) return std::nullopt;
    return Color(bytes->r / 255.0f, bytes->g / 255.0f, bytes->b / 255.0f, 1.0f);
}

Color MyUtils::HexToColor(std::string_view hex) {
    if (auto color = TryHexToColor(hex)) return *color;
    throw std::invalid_argument(NotAColour(hex));
}

Color32 MyUtils::HexToColor32(std::string_view hex) {
    if (auto color = TryHexToColor32(hex)) return *color;
    throw std::invalid_argument(NotAColour(hex));
}

std::string MyUtils::ColorToHex(const Color& color) {
    std::string out;
    AppendByte(out, ChannelByte(color.r));
    AppendByte(out, ChannelByte(color.g));
    AppendByte(out, ChannelByte(color.b));
    return out;
}

std::string MyUtils::ColorToHex(const Color32& color) {
    std::string out;
    AppendByte(out, color.r);
    AppendByte(out, color.g);
    AppendByte(out, color.b);
    return out;
}

float MyUtils::RoundTo(float val, int digits) {
    double scale = std::pow(10.0, digits);
    return static_cast<float>(RoundHalfToEven(static_cast<double>(val) * scale) / scale);
}

Vec3 MyUtils::RoundTo(const Vec3& val, int digits) {
    return {RoundTo(val.x, digits), RoundTo(val.y, digits), RoundTo(val.z, digits)};
}

Color MyUtils::ConvertColorToColorblind(const Color& color) {
    return {0.56667f * color.r + 0.43333f * color.g, 0.55833f * color.r + 0.44167f * color.g,
            0.24167f * color.g + 0.75833f * color.b, 1.0f};
}

std::string MyUtils::GetNumericEnding(int num, std::string_view one, std::string_view two,
                                      std::string_view five) {
    int hundreds = num % 100;  // truncating: negative numbers fall through to `five`
    int tens = num % 10;
    if (hundreds >= 11 && hundreds <= 19) return std::string(five);
    if (tens >= 2 && tens <= 4) return std::string(two);
    if (tens == 1) return std::string(one);
    return std::string(five);
}

}  // namespace qv
