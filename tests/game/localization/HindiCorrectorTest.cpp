// The Hindi correction mechanism with a small table made of sample rows of a presentation-form font.
#include "game/localization/HindiCorrector.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Rows in table order: later rows see the output of earlier ones (127 matches the half form of 82).
std::vector<GSUB> FixtureTable() {
    return {
        {"\u091F\u094D\u091F", "\uF5A2\uF61F"},        // 0: TTA virama TTA
        {"\u0915\u094D\u0930", "\uF3D1"},              // 5: K.RA
        {"\u091F\u094D\u0930", "\u091F\uF1B0"},        // 13: TT.RA
        {"\u0930\u094D\u0915", "\u0915\uF005"},        // 35: REPH over KA
        {"\u0930\u094D\u0916", "\u0916\uF306"},        // 36: REPH over KHA
        {"\u0915\u094D\u0937", "\uF337"},              // 72: K.SSA
        {"\u0915\u094D", "\uF33A"},                    // 82: half KA
        {"\u0922\u093C", "\u095D"},                    // 112: DDHA nukta
        {"\u091F\uF1B0\u0947", "\u091F\uF1B0\uF008"},  // 120: E sign after TT.RA
        {"\uF33A\u091F\u093F", "\uF31E\uF33A\u091F"},  // 127-like: short-i before a cluster
        {"\u0915\u093F", "\uF311\u0915"},              // 129: KA short-i
        {"\u0915\u0940", "\u0915\uF32A"},              // 154: KA long-ii
    };
}

class HindiCorrectorTest : public ::testing::Test {
protected:
    void SetUp() override { HindiCorrector::Configure(FixtureTable(), true); }
    void TearDown() override { HindiCorrector::ConfigureForShapingRenderer(); }
};

TEST_F(HindiCorrectorTest, RulesAndTheShortIMove) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {
             Case{"\u0915\u093F", "\uF311\u0915"},                  // a row covers it: no move needed
             Case{"\u0918\u093F", "\u093F\u0918"},                  // no row: the move puts it first
             Case{"\u091F\u094D\u0930", "\u091F\uF1B0"},            // row 13
             Case{"\u091F\u094D\u0930\u0947", "\u091F\uF1B0\uF008"},  // row 13, then row 120 on its output
             Case{"\u0915\u094D\u091F\u093F", "\uF31E\uF33A\u091F"},  // row 82, then 127 on its output
             Case{"\u0930\u094D\u0915", "\u0915\uF005"},                // row 35
             Case{"\u0930\u094D\u0915\u0940", "\u0915\uF005\u0940"},  // 154 no longer matches after 35
             Case{"\u0915\u0940", "\u0915\uF32A"},                      // row 154
             Case{"\u0922\u093C", "\u095D"},
             Case{"\u093F\u0918", "\u093F\u0918"},                  // at the start of a word it stays
             Case{"\u0918\u093F  \u0917\u093F", "\u093F\u0918  \u093F\u0917"},  // words by spaces; empty words kept
             Case{"\u0918\n\u093F", "\u0918\u093F\n"},              // a line break does not end a word
             Case{"Plain text, 12!", "Plain text, 12!"},
         }) {
        EXPECT_EQ(HindiCorrector::Correct(c.in), c.out) << c.in;
    }
}

TEST_F(HindiCorrectorTest, CorrectingTwiceChangesTheTextAgain) {
    std::string once = HindiCorrector::Correct("\u0918\u0918\u093F");
    EXPECT_EQ(once, "\u0918\u093F\u0918");
    EXPECT_EQ(HindiCorrector::Correct(once), "\u093F\u0918\u0918");
}

TEST(HindiCorrector, ForTheShapingRendererTextStaysInLogicalOrder) {
    HindiCorrector::ConfigureForShapingRenderer();
    EXPECT_TRUE(HindiCorrector::gsub().empty());
    EXPECT_FALSE(HindiCorrector::movesShortI());
    for (const char* text : {"\u0915\u093F\u0924\u093E\u092C", "\u0918\u093F", "", "abc \xFF"})
        EXPECT_EQ(HindiCorrector::Correct(text), text);
}

}  // namespace
}  // namespace qv
