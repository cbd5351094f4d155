// Screen size option parsing.
#include "engine/app/AppOptions.h"

#include <charconv>

namespace qv {

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // from_chars stops without an error at the first non-digit, so the end pointer is checked too:
    // "10a0x1920" would otherwise pass as width 10.
    if (r1.ec != std::errc() || r1.ptr != text.data() + x) return false;
    if (r2.ec != std::errc() || r2.ptr != text.data() + text.size()) return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    // Written only after both numbers pass, so a failed parse leaves the caller's size as it was.
    width = w;
    height = h;
    return true;
}

// The match is exact and case-sensitive: "Auto" or an empty string gives nullopt, not the Auto
// choice.
std::optional<RendererChoice> ParseRendererChoice(const std::string& text) {
    if (text == "auto") return RendererChoice::Auto;
    if (text == "software") return RendererChoice::Software;
    if (text == "accelerated") return RendererChoice::Accelerated;
    return std::nullopt;
}

}  // namespace qv
