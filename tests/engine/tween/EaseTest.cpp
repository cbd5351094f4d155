// Easing curves: values at known points, exact ends, and inputs outside [0, 1].
#include "engine/math/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

// Checks the easing function against a table of hand-worked values and then at and beyond the ends
// of its range. The table pairs a curve and an input with the expected result and is compared
// within a small tolerance. The second test takes no table: it asks every listed curve for exact
// results.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out by hand from Penner's formulas.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.25f, 0.25f},          {Ease::Linear, 0.5f, 0.5f},
    {Ease::InQuad, 0.25f, 0.0625f},        {Ease::InQuad, 0.5f, 0.25f},
    {Ease::InQuad, 0.75f, 0.5625f},        {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::OutQuad, 0.5f, 0.75f},          {Ease::OutQuad, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.25f, 0.015625f},
    {Ease::InCubic, 0.5f, 0.125f},         {Ease::InCubic, 0.75f, 0.421875f},
    {Ease::OutCubic, 0.25f, 0.578125f},    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::OutCubic, 0.75f, 0.984375f},    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.5f, 0.5f},        {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::OutBack, 0.5f, 1.0876975f},  // 0.25 * (2.70158 * -0.5 + 1.70158) + 1: overshoots
    {Ease::InSine, 0.5f, 0.29289322f},     {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InOutSine, 0.5f, 0.5f},
};

TEST(EaseTest, ValuesAtKnownPoints) {
    for (const auto& p : kPoints) {
        // InOutCubic at 0.75, for example, gives 1 - 4 * 0.25^3 = 0.9375. The tolerance leaves
        // room for float rounding.
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-6f)
            << "ease " << static_cast<int>(p.ease) << " at t=" << p.t;
    }
}

TEST(EaseTest, EndsAreExactAndInputIsClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::OutBack, Ease::InSine, Ease::OutSine, Ease::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        // Compared exactly, because a sine worked out in float need not land on 1 by itself.
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -3.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 7.0f), 1.0f);
        // Comparisons with NaN are false, so a clamp made of comparisons can let it through; the
        // expected result is the start value, 0.
        EXPECT_EQ(Evaluate(e, nan), 0.0f);
    }
}

}  // namespace
}  // namespace qv
