// Drawing a vector picture into a small mask, its coverage, and how many pixels tell two apart.
#include "engine/render/SilhouetteMask.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SilhouetteMaskTest, SvgIsDrawnCentredInItsBox) {
    // A wide bar, twice as wide as high, drawn into a 16-pixel box: 16 × 8 pixels, centred.
    auto mask = SilhouetteMask::FromSvg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
        "<rect width=\"40\" height=\"20\" fill=\"#ffffff\"/></svg>",
        16);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->size(), 16);
    EXPECT_NEAR(mask->Coverage(), 0.5, 0.07);
    // Centred: the same bar drawn from rows, 4 blank rows above and below.
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int y = 4; y < 12; ++y) rows[static_cast<size_t>(y)] = std::string(16, '#');
    EXPECT_LE(mask->Differing(SilhouetteMask::FromRows(rows)), 16);
    EXPECT_FALSE(SilhouetteMask::FromSvg("not a picture", 16));
}

TEST(SilhouetteMaskTest, DifferingCountsPixelsAfterTheBestSmallShift) {
    const SilhouetteMask block = SilhouetteMask::FromRows({
        "........",
        ".##.....",
        ".##.....",
        "........",
        "........",
        "........",
        "........",
        "........",
    });
    const SilhouetteMask moved = SilhouetteMask::FromRows({
        "........",
        "........",
        "........",
        "...##...",
        "...##...",
        "........",
        "........",
        "........",
    });
    EXPECT_DOUBLE_EQ(block.Coverage(), 4.0 / 64);
    EXPECT_EQ(block.Differing(block), 0);
    EXPECT_EQ(block.Differing(moved), 8);     // in place: no pixel in common
    EXPECT_EQ(block.Differing(moved, 1), 6);  // one step closer each way: one pixel in common
    EXPECT_EQ(block.Differing(moved, 2), 0);  // moved back onto each other
    EXPECT_EQ(block.Differing(SilhouetteMask::FromRows({"#"})), -1);
}

}  // namespace
}  // namespace qv
