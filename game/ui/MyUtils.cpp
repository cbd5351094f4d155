// Colour text conversions, half-to-even rounding, the colour-blind palette and word forms after numbers.
#include "game/ui/MyUtils.h"

#include <cmath>
#include <stdexcept>

#include "game/localization/NumericEnding.h"

namespace qv {
namespace {

// Converts colours to and from hexadecimal text, rounds floats and mixes a colour-blind palette;
// parsing, formatting and the plural choice are handed to Color, Color32 and NumericEnding. The
// throwing conversions are built on the Try ones, so both accept the same text, and this helper
// words their exception.
std::string NotAColour(std::string_view hex) {
    return "\"" + std::string(hex) + "\" is not a colour of six hexadecimal digits";
}

// The fraction is measured from the floor, so it is not negative for negative x either: 2.5 stays
// at the even 2, while -2.5 has the odd floor -3 and moves up to -2.
double RoundHalfToEven(double x) {
    double floor = std::floor(x);
    double fraction = x - floor;
    if (fraction > 0.5) return floor + 1;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace

std::optional<Color32> MyUtils::TryHexToColor32(std::string_view hex) { return Color32::FromHexText(hex); }

std::optional<Color> MyUtils::TryHexToColor(std::string_view hex) { return Color::FromHexText(hex); }

Color MyUtils::HexToColor(std::string_view hex) {
    if (auto color = TryHexToColor(hex)) return *color;
    throw std::invalid_argument(NotAColour(hex));
}

Color32 MyUtils::HexToColor32(std::string_view hex) {
    if (auto color = TryHexToColor32(hex)) return *color;
    throw std::invalid_argument(NotAColour(hex));
}

std::string MyUtils::ColorToHex(const Color& color) { return color.ToHexText(); }

std::string MyUtils::ColorToHex(const Color32& color) { return color.ToHexText(); }

float MyUtils::RoundTo(float val, int digits) {
    // With 2 digits, 0.125 becomes 12.5, then 12, then 0.12. Negative digits round to tens and
    // above: 17 with -1 becomes 1.7, then 2, then 20.
    double scale = std::pow(10.0, digits);
    return static_cast<float>(RoundHalfToEven(static_cast<double>(val) * scale) / scale);
}

Vec3 MyUtils::RoundTo(const Vec3& val, int digits) {
    return {RoundTo(val.x, digits), RoundTo(val.y, digits), RoundTo(val.z, digits)};
}

Color MyUtils::ConvertColorToColorblind(const Color& color) {
    // Each row's weights add up to 1, so greys keep their value, while pure red becomes about
    // (0.57, 0.56, 0). The input's alpha is dropped.
    return {0.56667f * color.r + 0.43333f * color.g, 0.55833f * color.r + 0.44167f * color.g,
            0.24167f * color.g + 0.75833f * color.b, 1.0f};
}

std::string MyUtils::GetNumericEnding(int num, std::string_view one, std::string_view two,
                                      std::string_view five) {
    return NumericEnding::Choose(num, one, two, five);
}

}  // namespace qv
