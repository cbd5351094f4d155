// A vector picture drawn small as a square on/off mask: how much of its box it fills and how
// alike two pictures look at the size a phone shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

class SilhouetteMask {
public:
    // Draws SVG text into a `size` × `size` box (the long side fills it, the picture centred, as the
    // game fits a sprite into its slot); a pixel is on when at least half opaque. Nothing when the
    // text cannot be drawn.
    static std::optional<SilhouetteMask> FromSvg(const std::string& svgText, int size);
    // A mask from rows of '#' (on) and '.' (off), for tests.
    static SilhouetteMask FromRows(const std::vector<std::string>& rows);

    int size() const { return size_; }
    // Share of the box that the picture covers, 0 … 1.
    double Coverage() const;

    // How many pixels are on in one mask and off in the other, with `other` moved by up to
    // `maxShift` pixels each way to where they match best: a part that only moved a little (a
    // block on the other side of a line) reads as the same picture. -1 for masks of different sizes
    // or a padded size over 64.
    int Differing(const SilhouetteMask& other, int maxShift = 0) const;

private:
    int size_ = 0;
    std::vector<bool> on_;
};

}  // namespace qv
