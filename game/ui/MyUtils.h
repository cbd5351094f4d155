// Small shared helpers: hexadecimal colours, rounding, the colour-blind palette and word forms after numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace qv {

class MyUtils {
public:
    MyUtils() = delete;

    // Six hexadecimal digits, two each for red, green and blue, without "#"; characters after the
    // sixth are ignored; alpha is 1. Nothing when the text is shorter or a digit is not hexadecimal.
    static std::optional<Color> TryHexToColor(std::string_view hex);
    static std::optional<Color32> TryHexToColor32(std::string_view hex);
    // The same, for text that must be a colour: throws std::invalid_argument otherwise.
    static Color HexToColor(std::string_view hex);
    static Color32 HexToColor32(std::string_view hex);

    // Six upper-case hexadecimal digits; each channel times 255, rounded down (clamped to 0..1 first).
    static std::string ColorToHex(const Color& color);
    static std::string ColorToHex(const Color32& color);

    // val·10^digits rounded to the nearest whole number, halves to the even neighbour, over 10^digits.
    static float RoundTo(float val, int digits);
    static Vec3 RoundTo(const Vec3& val, int digits);

    // The palette seen without red/green distinction; alpha 1.
    static Color ConvertColorToColorblind(const Color& color);

    // The word form after a number, by the current language's plural rule (localization's NumericEnding).
    static std::string GetNumericEnding(int num, std::string_view one, std::string_view two,
                                        std::string_view five);
};

}  // namespace qv
