// RGBA colour with float channels in [0, 1].
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// A colour as four bytes.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;

    // Six hexadecimal digits, two each for red, green and blue, without "#"; characters after the
    // sixth are ignored; alpha is 255. Nothing when the text is shorter or a digit is not hexadecimal.
    static std::optional<Color32> FromHexText(std::string_view hex);
    // Six upper-case hexadecimal digits of red, green and blue.
    std::string ToHexText() const;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // 0xRRGGBB with alpha 1.
    static constexpr Color FromHex(uint32_t rgb) {
        return FromBytes(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                         static_cast<uint8_t>(rgb));
    }
    // The colour of six hexadecimal digits (as for Color32), alpha 1.
    static std::optional<Color> FromHexText(std::string_view hex);
    // Six upper-case hexadecimal digits; each channel times 255, rounded down (clamped to 0..1 first).
    std::string ToHexText() const;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Channel in [0, 1] to a byte, clamped and rounded.
constexpr uint8_t ColorByte(float c) {
    float v = c < 0 ? 0 : (c > 1 ? 1 : c);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace qv
