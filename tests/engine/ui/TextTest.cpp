// Texts with the real Noto fonts: font choice by script, glyph pixels, Devanagari shaping,
// wrapping, alignment, canvas scale, best fit, missing glyphs, and the raster cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root_ = MakeCanvas("Canvas");
    }
    // A text in a 600x300 rectangle centred on the screen (pixels 240..840 by 810..1110).
    Text* MakeText(const std::string& s, float fontSize = 48, Vec2 size = {600, 300}) {
        RectTransform* rt = AddRect(root_, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
        auto* t = rt->node()->AddComponent<Text>();
        t->SetText(s);
        t->fontSize = fontSize;
        return t;
    }
    const RecordingRenderer::Draw* TextDraw() const {
        for (const auto& d : renderer_.draws)
            if (d.texture) return &d;
        return nullptr;
    }
    const std::vector<unsigned char>& Pixels(const Text*) {
        const auto* d = TextDraw();
        EXPECT_NE(d, nullptr);
        return renderer_.pixels[d->texture];
    }
    Node* root_ = nullptr;
};

TEST_F(TextTest, EachScriptGetsItsFontAndRastersGlyphs) {
    struct Case {
        const char* text;
        FontStyle style;
        const char* font;
    };
    const Case cases[] = {
        {"Level complete", FontStyle::Normal, "NotoSans-Regular.ttf"},
        {"Уровень пройден", FontStyle::Normal, "NotoSans-Regular.ttf"},
        {"Play", FontStyle::Bold, "NotoSans-Bold.ttf"},
        {"स्तर पूरा हुआ", FontStyle::Normal, "NotoSansDevanagari-Regular.ttf"},
        {"स्तर 12", FontStyle::Bold, "NotoSansDevanagari-Bold.ttf"},
        {"Quorvel में स्तर 3", FontStyle::Normal, "NotoSansDevanagari-Regular.ttf"},  // Latin inside Hindi
    };
    std::vector<std::string> warnings;
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view, std::string_view m) {
        if (level >= LogLevel::Warning) warnings.emplace_back(m);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        world_.Clear();
        root_ = MakeCanvas("Canvas");
        Text* t = MakeText(c.text);
        t->fontStyle = c.style;
        Idle();
        EXPECT_EQ(t->FontFileName(), c.font);
        ASSERT_EQ(t->rasterCount(), 1);
        ASSERT_GT(t->textureWidth(), 40);
        ASSERT_GT(t->textureHeight(), 30);
        const auto& px = Pixels(t);
        ASSERT_EQ(px.size(), static_cast<size_t>(t->textureWidth() * t->textureHeight() * 4));
        size_t ink = 0, empty = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            EXPECT_EQ(px[i], 255);  // white, tinted by the vertex colour
            ink += px[i + 3] > 200;
            empty += px[i + 3] == 0;
        }
        EXPECT_GT(ink, 200u);
        EXPECT_GT(empty, px.size() / 4 / 3);
    }
    Log::SetSink(previous);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(TextTest, DevanagariIsShapedAndLatinWordsInItUseNotoSans) {
    // With the Devanagari script set, ka + virama + ssa forms one conjunct glyph; a zero-width
    // non-joiner keeps the explicit virama, as an unshaped renderer would draw it.
    Text* conjunct = MakeText("क्ष");
    Text* explicitVirama = MakeText("क्\u200Cष");
    EXPECT_EQ(conjunct->FontFileName(), "NotoSansDevanagari-Regular.ttf");
    EXPECT_LT(conjunct->PreferredWidth(), 0.75f * explicitVirama->PreferredWidth());

    // The Devanagari face has no Latin letters: the word is set in Noto Sans, as wide as alone.
    const float hindi = MakeText("क ")->PreferredWidth();
    const float latin = MakeText("Quorvel")->PreferredWidth();
    EXPECT_NEAR(MakeText("क Quorvel")->PreferredWidth(), hindi + latin, 1.0f);
}

TEST_F(TextTest, WrapsInTheRectangleWidth) {
    const std::string sentence = "Connect the pictures in the right order to finish the level";
    Text* t = MakeText(sentence, 48, {400, 600});
    Idle();
    EXPECT_LE(t->textureWidth(), 400);
    const float oneLine = t->PreferredHeightFor(100000);
    EXPECT_GT(static_cast<float>(t->textureHeight()), 2.5f * oneLine);
    EXPECT_FLOAT_EQ(t->PreferredHeightFor(400), static_cast<float>(t->textureHeight()));
    EXPECT_GT(t->PreferredWidth(), 400);

    t->wrap = false;
    Idle();
    EXPECT_GT(t->textureWidth(), 400);
    EXPECT_FLOAT_EQ(static_cast<float>(t->textureHeight()), oneLine);

    // A word longer than the line is cut between letters; newlines always break.
    t->wrap = true;
    t->SetText("Pneumonoultramicroscopicsilicovolcanoconiosis");
    Idle();
    EXPECT_LE(t->textureWidth(), 400);
    EXPECT_GT(static_cast<float>(t->textureHeight()), 1.5f * oneLine);
    t->SetText("One\nTwo\n\nFour");
    Idle();
    EXPECT_GT(static_cast<float>(t->textureHeight()), 3.5f * oneLine);
}

TEST_F(TextTest, CentredLinesAreBalancedSoThatNoWordIsLeftAlone) {
    Text* probe = MakeText("Fruit from small to");
    const float firstLine = probe->PreferredWidth();
    probe->SetText("Fruit from small to big");
    const float whole = probe->PreferredWidth();
    probe->node()->SetActive(false);
    struct Case {
        TextAnchor alignment;
        bool balanced;
    };
    for (Case c : {Case{TextAnchor::MiddleCenter, true}, Case{TextAnchor::UpperCenter, true},
                   Case{TextAnchor::MiddleLeft, false}}) {
        // Room for "Fruit from small to" and not for "big" too: greedily "big" would stand alone.
        Text* t = MakeText("Fruit from small to big", 48, {firstLine + 8, 400});
        t->alignment = c.alignment;
        Idle();
        const float oneLine = t->PreferredHeightFor(100000);
        EXPECT_NEAR(static_cast<float>(t->textureHeight()), t->PreferredHeightFor(firstLine + 8), 1)
            << "as many lines as greedily";
        EXPECT_GT(static_cast<float>(t->textureHeight()), 1.5f * oneLine);
        if (c.balanced)
            EXPECT_LT(static_cast<float>(t->textureWidth()), 0.7f * whole) << "the words are spread over both lines";
        else
            EXPECT_NEAR(static_cast<float>(t->textureWidth()), firstLine, 2) << "left-aligned text keeps its breaks";
        t->node()->SetActive(false);
    }
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    struct Case {
        TextAnchor anchor;
        float ax, ay;  // where the block sits: 0 left/top, 1 right/bottom
    };
    Text* t = MakeText("Hint");
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                   Case{TextAnchor::LowerRight, 1, 1}, Case{TextAnchor::UpperRight, 1, 0},
                   Case{TextAnchor::MiddleLeft, 0, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        t->alignment = c.anchor;
        Idle();
        const auto* d = TextDraw();
        ASSERT_NE(d, nullptr);
        const Rect q = RecordingRenderer::Bounds(*d);
        EXPECT_FLOAT_EQ(q.width, static_cast<float>(t->textureWidth()));
        EXPECT_FLOAT_EQ(q.height, static_cast<float>(t->textureHeight()));
        EXPECT_NEAR(q.x, 240 + (600 - q.width) * c.ax, 0.51f);
        EXPECT_NEAR(q.y, 810 + (300 - q.height) * c.ay, 0.51f);
        EXPECT_EQ(q.x, std::round(q.x));  // on whole pixels
        EXPECT_EQ(q.y, std::round(q.y));
    }
}

TEST_F(TextTest, RasterisesAtThePixelSizeOfTheCanvasScale) {
    UiSystem::SetScreenSize(Vec2{1536, 2048});  // 1.4222 pixels a unit with match 0
    Text* t = MakeText("Daily", 48);
    t->color = Color(1, 0, 0, 0.5f);
    Idle();
    EXPECT_EQ(t->renderedPixelSize(), 68);
    const auto* d = TextDraw();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(RecordingRenderer::Bounds(*d).width, static_cast<float>(t->textureWidth()));
    EXPECT_EQ(d->vertices[0].color, Color(1, 0, 0, 0.5f));
}

TEST_F(TextTest, BestFitShrinksToTheRectangle) {
    Text* t = MakeText("A rather long line of text for a small box", 80, {300, 100});
    Idle();
    EXPECT_EQ(t->renderedPixelSize(), 80);
    t->bestFit = true;
    t->minFontSize = 10;
    Idle();
    EXPECT_LT(t->renderedPixelSize(), 80);
    EXPECT_GE(t->renderedPixelSize(), 10);
    EXPECT_LE(t->textureWidth(), 300);
    EXPECT_LE(t->textureHeight(), 100);
    const int fitted = t->renderedPixelSize();
    t->fontSize = 81;  // one size larger must not fit better than the fitted size
    Idle();
    EXPECT_EQ(t->renderedPixelSize(), fitted);
}

// The dump carries the last raster's size, so a script can tell a text that spills out of its box.
TEST_F(TextTest, DumpShowsTheRasterAgainstTheRectangle) {
    Text* t = MakeText("A rather long line of text for a small box", 80, {300, 100});
    auto dumped = [t] {
        DumpFields f;
        t->Dump(f);
        return f.members();
    };
    EXPECT_NE(dumped().find("\"renderedWidth\":0"), std::string::npos);  // not drawn yet
    Idle();
    EXPECT_GT(t->textureHeight(), 100);  // wrapped at 80 px it is taller than its box
    EXPECT_NE(dumped().find("\"renderedHeight\":" + std::to_string(t->textureHeight())), std::string::npos);
    EXPECT_NE(dumped().find("\"renderedPixelSize\":80"), std::string::npos);
}

TEST_F(TextTest, SteadyFramesDoNotRasteriseAgain) {
    Text* t = MakeText("Score 120");
    Idle();
    ASSERT_EQ(renderer_.texturesCreated, 1);
    Idle(3);
    t->color = Color(0, 1, 0);  // a tint is a vertex colour, not a new raster
    t->SetText("Score 120");
    Idle(2);
    EXPECT_EQ(renderer_.texturesCreated, 1);
    EXPECT_EQ(t->rasterCount(), 1);

    t->SetText("Score 130");
    Idle(2);
    EXPECT_EQ(renderer_.texturesCreated, 2);
    t->fontSize = 40;
    Idle();
    EXPECT_EQ(renderer_.texturesCreated, 3);
    t->rectTransform()->sizeDelta = {500, 300};  // a new wrap width
    Idle();
    EXPECT_EQ(renderer_.texturesCreated, 4);
    t->SetText("");
    Idle();
    EXPECT_EQ(TextDraw(), nullptr);
}

TEST_F(TextTest, MissingGlyphsAreReportedOnce) {
    std::vector<std::string> warnings;
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view, std::string_view m) {
        if (level == LogLevel::Warning) warnings.emplace_back(m);
    });
    Text* t = MakeText("Smile \U0001F642");
    Idle();
    t->SetText("Again \U0001F642");
    Idle();
    Log::SetSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("U+1F642"), std::string::npos);
    EXPECT_GT(t->textureWidth(), 0);  // the rest is still drawn
}

}  // namespace
}  // namespace qv::test
