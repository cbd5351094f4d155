// Hex colours, half-to-even rounding, the colour-blind mix and the numeric word forms.
#include "game/ui/MyUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

// Holds the colour and rounding helpers to worked values. Text goes to a colour and back, refusals
// are tried through both the throwing and the non-throwing entry, and the rounding ties use halves
// that floats hold exactly, so a tie is a real tie.
TEST(MyUtils, HexToColorReadsThreePairsAndIgnoresTheRest) {
    Color c = MyUtils::HexToColor("FF8000");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // 0x80 is 128, and 128 / 255 = 0.50196.
    EXPECT_NEAR(c.g, 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(MyUtils::HexToColor("ff0000"), Color(1, 0, 0, 1));
    EXPECT_EQ(MyUtils::HexToColor("00ff00zz"), Color(0, 1, 0, 1));  // after the sixth: ignored
    EXPECT_EQ(MyUtils::HexToColor32("0a0B0c"), (Color32{10, 11, 12, 255}));
}

TEST(MyUtils, HexToColorRefusesWhatIsNotAColour) {
    // The last has six characters, so the space itself must be refused, not the length.
    for (const char* bad : {"", "FF80", "#FF8000", "GG0000", "12345 "}) {
        EXPECT_FALSE(MyUtils::TryHexToColor(bad)) << bad;
        EXPECT_THROW(MyUtils::HexToColor(bad), std::invalid_argument) << bad;
        EXPECT_THROW(MyUtils::HexToColor32(bad), std::invalid_argument) << bad;
    }
}

TEST(MyUtils, ColorToHexRoundsDownAndClamps) {
    // 0.5 * 255 = 127.5 gives 7F and 0.999 * 255 = 254.7 gives FE; alpha adds no digits.
    EXPECT_EQ(MyUtils::ColorToHex(Color(1, 0.5f, 0.999f, 0.2f)), "FF7FFE");
    EXPECT_EQ(MyUtils::ColorToHex(Color(-1, 2, 0)), "00FF00");
    EXPECT_EQ(MyUtils::ColorToHex(Color32{0xAB, 0x01, 0xFF, 0}), "AB01FF");
    EXPECT_EQ(MyUtils::ColorToHex(MyUtils::HexToColor("12AB9F")), "12AB9F");
}

TEST(MyUtils, RoundToSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float val;
        int digits;
        float expected;
    };
    // 0.375 to 2 digits is 37.5 hundredths, which goes to the even 38; digits of -2 round to
    // hundreds.
    for (Case c : {Case{2.5f, 0, 2.0f}, Case{3.5f, 0, 4.0f}, Case{-2.5f, 0, -2.0f}, Case{0.125f, 2, 0.12f},
                   Case{0.375f, 2, 0.38f}, Case{0.0625f, 3, 0.062f}, Case{0.1875f, 3, 0.188f}, Case{7.6f, 0, 8.0f}, Case{1234.0f, -2, 1200.0f}})
        EXPECT_FLOAT_EQ(MyUtils::RoundTo(c.val, c.digits), c.expected) << c.val << " to " << c.digits;
    Vec3 v = MyUtils::RoundTo(Vec3(0.125f, 1.5f, -0.4f), 1);
    EXPECT_FLOAT_EQ(v.x, 0.1f);
    EXPECT_FLOAT_EQ(v.y, 1.5f);
    EXPECT_FLOAT_EQ(v.z, -0.4f);
}

TEST(MyUtils, ConvertColorToColorblindMixesChannels) {
    Color c = MyUtils::ConvertColorToColorblind(Color(1, 0, 0, 0.3f));
    EXPECT_NEAR(c.r, 0.56667f, 1e-6);
    EXPECT_NEAR(c.g, 0.55833f, 1e-6);
    EXPECT_NEAR(c.b, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // The opposite of pure red: 0.43333 is 1 - 0.56667, so the weights of each output channel add
    // up to 1 and white stays white.
    Color g = MyUtils::ConvertColorToColorblind(Color(0, 1, 1));
    EXPECT_NEAR(g.r, 0.43333f, 1e-6);
    EXPECT_NEAR(g.g, 0.44167f, 1e-6);
    EXPECT_NEAR(g.b, 1.0f, 1e-6);
}

}  // namespace
}  // namespace qv
