// Where a picture has ink, band by band, and blended copies that leave out the rest: the same
// pixels as copying the whole picture.
#include "engine/render/InkBands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderer.h"
#include "tests/support/CopyOverBand.h"

namespace qv {
namespace {

// RGBA pixels from rows of characters: '#' opaque, '+' faint (alpha 1), '.' transparent.
std::vector<unsigned char> Picture(const std::vector<std::string>& rows) {
    std::vector<unsigned char> rgba;
    for (const std::string& row : rows)
        for (char c : row) rgba.insert(rgba.end(), {200, 100, 50, static_cast<unsigned char>(c == '#' ? 255 : c == '+' ? 1 : 0)});
    return rgba;
}

TEST(InkBandsTest, FindsTheInkedColumnsOfEachBandOfRows) {
    static_assert(Texture::kInkBandRows == 8, "the pictures below are drawn for bands of 8 rows");
    const std::string empty(10, '.');
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<InkSpan> expected;
    };
    std::vector<Case> cases = {
        {"ink from edge to edge in every band: nothing to leave out", std::vector<std::string>(12, "#........#"), {}},
        {"a faint texel counts as ink", {"..+.......", "......#..."}, {{2, 7}}},
        {"a blank band and a short last band", {}, {{}, {1, 10}}},
        {"nothing inked at all", {empty, empty}, {{}}},
    };
    for (int i = 0; i < 8; ++i) cases[2].rows.push_back(empty);
    cases[2].rows.insert(cases[2].rows.end(), {".#........", ".........#", empty});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> rgba = Picture(c.rows);
        const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        EXPECT_EQ(InkBands(rgba.data(), w, h, w), c.expected);
    }
    // Rows further apart than the picture is wide: what lies past its width is not its ink.
    const std::vector<unsigned char> padded = Picture({"..#.##", "....##"});
    EXPECT_EQ(InkBands(padded.data(), 4, 2, 6), (InkSpans{{2, 3}}));
}

TEST(InkBandsTest, CopyingOnlyTheInkDrawsTheSamePixelsAsCopyingItAll) {
    auto context = test::CopyTestContext("ink bands", 300, 200);
    ASSERT_TRUE(context);
    auto& renderer = static_cast<SdlRenderer&>(context->renderer());
    // A soft ring with a gap of blank rows through it: ink of every alpha, and bands without any.
    constexpr int kW = 120, kH = 90;
    std::vector<unsigned char> rgba(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int dx = x - kW / 2, dy = y - kH / 2, d2 = dx * dx + dy * dy;
            const bool ring = d2 > 20 * 20 && d2 < 40 * 40 && (y < 36 || y >= 52);
            unsigned char* p = &rgba[(y * kW + x) * 4];
            p[0] = static_cast<unsigned char>(x * 2), p[1] = static_cast<unsigned char>(y * 2), p[2] = 180;
            p[3] = ring ? static_cast<unsigned char>(std::min(255, (d2 - 400) / 4)) : 0;
        }
    auto texture = renderer.CreateTexture(rgba.data(), kW, kH, "ring");
    ASSERT_TRUE(texture);
    const std::vector<InkSpan> bands = texture->inkBands();
    ASSERT_FALSE(bands.empty()) << "the software renderer notes the ink of the textures it makes";
    // One filled in place finds the same ink when a copy first asks for it.
    auto filled = renderer.CreateFilledTexture(kW, kH, "ring, filled", [&](uint32_t* pixels, int pitch) {
        for (int y = 0; y < kH; ++y) std::memcpy(pixels + y * pitch, &rgba[static_cast<size_t>(y) * kW * 4], kW * 4);
    });
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->inkBands(), bands);

    for (const test::CopyCase& c :
         {test::CopyCase{"plain", Color::White(), std::nullopt, {0, 0, 1, 1}},
          test::CopyCase{"tinted and faded", Color(0.3f, 0.7f, 0.2f, 0.6f), std::nullopt, {0, 0, 1, 1}},
          test::CopyCase{"clipped through the gap", Color(1, 0.5f, 0), Rect{60, 70, 140, 30}, {0, 0, 1, 1}},
          test::CopyCase{"part of the texture, off the bands' grid", Color(0.3f, 0.7f, 0.2f), std::nullopt,
                         {0.1f, 0.1f, 0.75f, 0.8f}}}) {
        SCOPED_TRACE(c.what);
        texture->SetInkBands({});
        const test::CopyResult whole = test::DrawCopyOverBand(renderer, *texture, {70, 40}, c);
        texture->SetInkBands(bands);
        const test::CopyResult inked = test::DrawCopyOverBand(renderer, *texture, {70, 40}, c);
        EXPECT_GE(inked.calls, 1);
        EXPECT_EQ(test::DifferingBytes(whole.pixels, inked.pixels), 0u);
    }
}

}  // namespace
}  // namespace qv
