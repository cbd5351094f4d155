// The opaque white middle of a picture, and copies that fill it instead of blending it: the
// same pixels as blending the whole picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/OpaqueInterior.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/CopyOverBand.h"

namespace qv {
namespace {

// All four bytes are 255, so the word is opaque white whichever order the channels are packed in.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A picture of `w` x `h` from rows of characters: '#' opaque white, '.' transparent, '+' grey.
std::vector<uint32_t> Picture(const std::vector<std::string>& rows) {
    std::vector<uint32_t> pixels;
    // Grey is fully opaque, so a '+' can only be turned down for its colour, while '.' is both
    // transparent and black.
    for (const std::string& row : rows)
        for (char c : row) pixels.push_back(c == '#' ? kWhite : c == '+' ? 0xFF808080u : 0u);
    return pixels;
}

TEST(OpaqueInteriorTest, FindsTheWhiteMiddleThroughTheCentre) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        TexelRect expected;
    };
    // Where two rectangles through the centre compete, the larger area is expected. With short
    // caps the tall one has 6 x 5 = 30 texels against 8 x 3 = 24 for the full-width band; with
    // long caps the band's 24 beat 2 x 5 = 10. A centre that is not opaque white gives an empty
    // rectangle, even with white all around it.
    const std::vector<Case> cases = {
        {"all white", {"####", "####", "####"}, {0, 0, 4, 3}},
        {"pill with short caps: the tall middle wins", {".######.", "########", "########", "########", ".######."},
         {1, 0, 6, 5}},
        {"pill with long caps: the full-width band wins", {"...##...", "########", "########", "########", "...##..."},
         {0, 1, 8, 3}},
        {"a grey pixel under the centre ends the band", {"......", ".####.", ".#####", ".##+##", "......"}, {1, 1, 4, 2}},
        {"transparent centre", {"###", "#.#", "###"}, {}},
        {"grey centre", {"###", "#+#", "###"}, {}},
        {"single pixel", {"#"}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> pixels = Picture(c.rows);
        // The width comes from the first row alone, so every row of a case must be equally long.
        const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        const TexelRect found = OpaqueWhiteInterior(pixels.data(), w, h, w);
        EXPECT_EQ(found, c.expected) << found.x << "," << found.y << " " << found.width << "x" << found.height;
        // Checks the pixels themselves, apart from the expected numbers; an empty result runs no
        // iterations.
        for (int y = found.y; y < found.y + found.height; ++y)
            for (int x = found.x; x < found.x + found.width; ++x) ASSERT_EQ(pixels[static_cast<size_t>(y * w + x)], kWhite);
    }
}

TEST(OpaqueInteriorTest, FillingTheMiddleDrawsTheSamePixelsAsBlendingItAll) {
    auto context = test::CopyTestContext("opaque interior", 400, 300);
    ASSERT_TRUE(context);
    auto& renderer = static_cast<SdlRenderer&>(context->renderer());
    // A pill with soft caps: opaque white between them, alpha falling off towards the ends.
    constexpr int kW = 240, kH = 100;
    // Every byte starts at 255, so the loop below has only alpha to write and the colour stays
    // white even where it is transparent.
    std::vector<unsigned char> rgba(kW * kH * 4, 255);
    std::vector<uint32_t> packed(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Distance to the nearer side: alpha climbs by 5 a column to 245 at column 49, then is
            // 255 from column 50 to 189, which gives the middle of x 50 and width 140 asserted
            // below.
            const int edge = std::min(x, kW - 1 - x);
            const int alpha = edge >= 50 ? 255 : edge * 5;
            rgba[(y * kW + x) * 4 + 3] = static_cast<unsigned char>(alpha);
            packed[static_cast<size_t>(y * kW + x)] = alpha == 255 ? kWhite : 0x00FFFFFFu | (static_cast<uint32_t>(alpha) << 24);
        }
    auto texture = renderer.CreateTexture(rgba.data(), kW, kH, "pill");
    ASSERT_TRUE(texture);
    const TexelRect middle = OpaqueWhiteInterior(packed.data(), kW, kH, kW);
    ASSERT_EQ(middle, (TexelRect{50, 0, 140, 100}));

    // The partial case spans columns 24 to 204 of 240, so it keeps the middle's full width and
    // some of each soft cap.
    for (const test::CopyCase& c :
         {test::CopyCase{"opaque tint", Color(0.3f, 0.7f, 0.2f), std::nullopt, {0, 0, 1, 1}},
          test::CopyCase{"clipped", Color(1, 0.5f, 0), Rect{100, 120, 120, 60}, {0, 0, 1, 1}},
          test::CopyCase{"part of the texture", Color(0.3f, 0.7f, 0.2f), std::nullopt, {0.1f, 0.2f, 0.75f, 0.5f}},
          test::CopyCase{"translucent tint", Color(0.3f, 0.7f, 0.2f, 0.6f), std::nullopt, {0, 0, 1, 1}}}) {
        SCOPED_TRACE(c.what);
        // An empty interior makes the reference draw blend everything; it must be reset for each
        // case, because the previous one left the middle set on this shared texture.
        texture->SetOpaqueWhiteInterior({});
        const test::CopyResult blended = test::DrawCopyOverBand(renderer, *texture, {70, 110}, c);
        texture->SetOpaqueWhiteInterior(middle);
        const test::CopyResult filled = test::DrawCopyOverBand(renderer, *texture, {70, 110}, c);
        EXPECT_EQ(filled.calls > 1, c.tint.a == 1) << "the middle is filled only under an opaque tint";
        EXPECT_EQ(test::DifferingBytes(blended.pixels, filled.pixels), 0u);
    }
}

}  // namespace
}  // namespace qv
