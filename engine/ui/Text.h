// A UTF-8 string drawn with SDL2_ttf (shaped by HarfBuzz), wrapped in its rectangle's width and
// aligned by one of nine anchors. The font follows the script: text containing Devanagari uses
// Noto Sans Devanagari with the Devanagari script set, other text Noto Sans. The string is
// rasterised in white at its pixel size (fontSize times the canvas scale) and tinted by the
// vertex colour; the texture is kept until the string, size, style or wrap width changes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace qv {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold };

class Text : public Graphic, public LayoutElement {
    QV_COMPONENT(Text)

public:
    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    float fontSize = 48;  // canvas units (the em size)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines to fit the rectangle's width
    // Centred wrapped text spreads its words evenly over its lines (titles, dialog texts): no
    // single short word alone on the last line when a better break exists.
    bool balanceLines = true;
    float lineSpacing = 1;     // multiple of the font's line height
    // Shrinks the size (down to minFontSize) until the text fits its rectangle.
    bool bestFit = false;
    float minFontSize = 10;

    // Where font files are looked for before the system's Noto directory
    // (default: the assets folder's "Fonts").
    static void SetFontsDirectory(std::filesystem::path dir);
    static std::filesystem::path FontsDirectory();
    // Closes every font (fonts open once per file and pixel size and stay open otherwise).
    static void CloseFonts();

    // Size of the text in canvas units at fontSize, unwrapped / wrapped in `width`.
    float PreferredWidth() const override;
    float PreferredHeightFor(float width) const override;
    float preferredWidth() const { return PreferredWidth(); }
    float preferredHeight() const;  // wrapped in the current rectangle's width

    // The file of the font this text is drawn with ("NotoSansDevanagari-Regular.ttf", ...).
    std::string FontFileName() const;
    // The last raster: its size in pixels, how often the text was rasterised, the size used.
    int textureWidth() const;
    int textureHeight() const;
    int rasterCount() const { return rasterCount_; }
    int renderedPixelSize() const;

    void DrawGraphic(Renderer& renderer, const GraphicPlacement& placement) override;
    void Dump(DumpFields& out) const override;

private:
    struct Cache;
    // Pixel size after best fit for the rectangle `rect` at `pixelsPerUnit`.
    int FittedPixelSize(const Rect& rect, float pixelsPerUnit) const;

    std::string text_;
    std::unique_ptr<Cache> cache_;
    int rasterCount_ = 0;
};

}  // namespace qv
