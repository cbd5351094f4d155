// Texts: choosing the font, measuring, best fit, and the cached raster drawn as one quad.
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextRaster.h"

namespace qv {
namespace {

float HorizontalAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return 0;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return 0.5f;
        default: return 1;
    }
}
// 1 puts the block at the rectangle's top (y grows upwards), 0 at its bottom.
float VerticalAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return 1;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return 0.5f;
        default: return 0;
    }
}
const char* AnchorName(TextAnchor a) {
    static constexpr const char* kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                             "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    return kNames[static_cast<int>(a)];
}

// What a raster or a measurement depends on.
struct TextKey {
    std::string text;
    int pixelSize = 0;
    FontStyle style = FontStyle::Normal;
    int wrapWidth = 0;
    float lineSpacing = 1;
    bool operator==(const TextKey&) const = default;
};

// The fonts for a face at a size: Devanagari text falls back to Noto Sans for Latin letters.
TextFonts FontsFor(FontFace face, int px) {
    TextFonts fonts;
    fonts.main = FontLibrary::Get(face, px);
    if (face == FontFace::Devanagari || face == FontFace::DevanagariBold)
        fonts.fallback = FontLibrary::Get(face == FontFace::DevanagariBold ? FontFace::Bold : FontFace::Regular, px);
    return fonts;
}

bool SameKey(const TextKey& k, const std::string& text, int px, FontStyle style, int wrap, float spacing) {
    return k.pixelSize == px && k.style == style && k.wrapWidth == wrap && k.lineSpacing == spacing && k.text == text;
}

}  // namespace

struct Text::Cache {
    struct Measured {
        TextKey key;
        int width = 0, height = 0;
        bool valid = false;
    };
    // A few recent measurements: preferred width, preferred height and best-fit probes.
    Measured measured[4];
    int nextMeasured = 0;

    // The raster.
    TextKey rasterKey;
    float rasterAlign = -1;
    const Renderer* renderer = nullptr;  // the owner of the texture
    std::shared_ptr<Texture> texture;
    int width = 0, height = 0;
    bool rasterValid = false;
    TextLines lines;
    std::vector<unsigned char> pixels;

    // The last best fit.
    struct Fit {
        TextKey key;  // pixelSize holds the largest size
        int minPx = 0, boxW = 0, boxH = 0, result = 0;
        bool wrap = true;
        bool valid = false;
    } fit;
};

Text::Text() : cache_(std::make_unique<Cache>()) {}
Text::~Text() = default;

void Text::SetFontsDirectory(std::filesystem::path dir) { FontLibrary::SetFontsDirectory(std::move(dir)); }
std::filesystem::path Text::FontsDirectory() { return FontLibrary::FontsDirectory(); }
void Text::CloseFonts() { FontLibrary::CloseAll(); }

std::string Text::FontFileName() const {
    return FontLibrary::FileName(FontLibrary::ChooseFace(text_, fontStyle == FontStyle::Bold));
}

// Pixel size of the laid-out block for the string at `px`, wrapped at `wrapPx` (0: no wrapping).
static void MeasureBlock(const std::string& text, int px, FontStyle style, int wrapPx, float spacing, int& w, int& h) {
    w = h = 0;
    if (text.empty() || px <= 0) return;
    const FontFace face = FontLibrary::ChooseFace(text, style == FontStyle::Bold);
    const TextFonts fonts = FontsFor(face, px);
    if (!fonts.main) return;
    TextLines lines;
    TextRaster::Layout(fonts, text, wrapPx, spacing, lines);
    w = lines.width;
    h = lines.height;
}

namespace {
// Canvas units at which preferred sizes are measured: the last canvas scale the text was drawn
// at, else one pixel a unit.
int PixelsFor(float fontSize, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
}
}  // namespace

float Text::PreferredWidth() const {
    if (text_.empty()) return 0;
    // Measured at the reference scale (one pixel a unit), so the answer does not depend on the screen.
    const int px = PixelsFor(fontSize, 1);
    Cache& c = *cache_;
    for (auto& m : c.measured)
        if (m.valid && SameKey(m.key, text_, px, fontStyle, 0, lineSpacing)) return static_cast<float>(m.width);
    Cache::Measured& m = c.measured[c.nextMeasured++ % 4];
    m.key = TextKey{text_, px, fontStyle, 0, lineSpacing};
    MeasureBlock(text_, px, fontStyle, 0, lineSpacing, m.width, m.height);
    m.valid = true;
    return static_cast<float>(m.width);
}

float Text::PreferredHeightFor(float width) const {
    if (text_.empty()) return 0;
    const int px = PixelsFor(fontSize, 1);
    const int wrapPx = wrap ? std::max(1, static_cast<int>(std::floor(width))) : 0;
    Cache& c = *cache_;
    for (auto& m : c.measured)
        if (m.valid && SameKey(m.key, text_, px, fontStyle, wrapPx, lineSpacing)) return static_cast<float>(m.height);
    Cache::Measured& m = c.measured[c.nextMeasured++ % 4];
    m.key = TextKey{text_, px, fontStyle, wrapPx, lineSpacing};
    MeasureBlock(text_, px, fontStyle, wrapPx, lineSpacing, m.width, m.height);
    m.valid = true;
    return static_cast<float>(m.height);
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    return PreferredHeightFor(rt && rt->laidOut() ? rt->rect().width : 0);
}

int Text::FittedPixelSize(const Rect& rect, float pixelsPerUnit) const {
    const int maxPx = PixelsFor(fontSize, pixelsPerUnit);
    if (!bestFit || text_.empty()) return maxPx;
    const int minPx = std::min(maxPx, PixelsFor(minFontSize, pixelsPerUnit));
    const int boxW = static_cast<int>(std::floor(rect.width * pixelsPerUnit));
    const int boxH = static_cast<int>(std::floor(rect.height * pixelsPerUnit));
    Cache::Fit& f = cache_->fit;
    if (f.valid && f.minPx == minPx && f.boxW == boxW && f.boxH == boxH && f.wrap == wrap &&
        SameKey(f.key, text_, maxPx, fontStyle, 0, lineSpacing))
        return f.result;
    auto fits = [&](int px) {
        int w = 0, h = 0;
        MeasureBlock(text_, px, fontStyle, wrap ? std::max(1, boxW) : 0, lineSpacing, w, h);
        return w <= boxW && h <= boxH;
    };
    int result = minPx;
    if (fits(maxPx)) {
        result = maxPx;
    } else {  // the largest size that fits, by bisection: fits(lo) or lo == minPx, !fits(hi)
        int lo = minPx, hi = maxPx;
        while (hi - lo > 1) {
            int mid = (lo + hi) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        result = lo;
    }
    f = Cache::Fit{TextKey{text_, maxPx, fontStyle, 0, lineSpacing}, minPx, boxW, boxH, result, wrap, true};
    return result;
}

int Text::textureWidth() const { return cache_->rasterValid ? cache_->width : 0; }
int Text::textureHeight() const { return cache_->rasterValid ? cache_->height : 0; }
int Text::renderedPixelSize() const { return cache_->rasterValid ? cache_->rasterKey.pixelSize : 0; }

void Text::DrawGraphic(Renderer& renderer, const GraphicPlacement& placement) {
    const float ppu = placement.pixelsPerUnit > 0 ? placement.pixelsPerUnit : 1;
    const int px = FittedPixelSize(placement.rect, ppu);
    const int wrapPx = wrap ? std::max(1, static_cast<int>(std::floor(placement.rect.width * ppu))) : 0;
    const float align = HorizontalAlign(alignment);

    Cache& c = *cache_;
    const Renderer* owner = &renderer.backend();
    if (!c.rasterValid || c.renderer != owner || (c.texture && !c.texture->alive()) || c.rasterAlign != align ||
        !SameKey(c.rasterKey, text_, px, fontStyle, wrapPx, lineSpacing)) {
        c.rasterValid = true;
        c.rasterKey = TextKey{text_, px, fontStyle, wrapPx, lineSpacing};
        c.rasterAlign = align;
        c.renderer = owner;
        c.texture.reset();
        c.width = c.height = 0;
        const FontFace face = FontLibrary::ChooseFace(text_, fontStyle == FontStyle::Bold);
        const TextFonts fonts = text_.empty() ? TextFonts{} : FontsFor(face, px);
        if (fonts.main) {
            FontLibrary::WarnMissingGlyphs(fonts.main, fonts.fallback, face, text_);
            TextRaster::Layout(fonts, text_, wrapPx, lineSpacing, c.lines, balanceLines && align == 0.5f);
            int w = 0, h = 0;
            if (TextRaster::Render(fonts, c.lines, lineSpacing, align, c.pixels, w, h)) {
                c.texture = renderer.CreateTexture(c.pixels.data(), w, h, "text:" + text_.substr(0, 24));
                if (c.texture) {
                    c.width = w;
                    c.height = h;
                }
            }
            ++rasterCount_;
        }
    }
    if (!c.texture) return;

    Color tint = color;
    tint.a *= placement.alpha;
    if (tint.a <= 0) return;
    const Rect& r = placement.rect;
    const float w = static_cast<float>(c.width) / ppu, h = static_cast<float>(c.height) / ppu;
    Rect quad{r.x + (r.width - w) * align, r.y + (r.height - h) * VerticalAlign(alignment), w, h};
    const Affine& m = placement.toScreen;
    if (m.b == 0 && m.c == 0 && std::fabs(m.a - ppu) < 1e-4f && std::fabs(m.d + ppu) < 1e-4f) {
        // Unrotated and unscaled: put texels on whole pixels so the glyphs stay sharp.
        const Vec3 topLeft = m.Apply({quad.x, quad.y + quad.height, 0});
        quad.x += (std::round(topLeft.x) - topLeft.x) / ppu;
        quad.y -= (std::round(topLeft.y) - topLeft.y) / ppu;
    }
    DrawRect(renderer, c.texture.get(), placement, quad, Rect{0, 0, 1, 1}, tint);
}

void Text::Dump(DumpFields& out) const {
    Graphic::Dump(out);
    out.Add("text", text_);
    out.Add("fontSize", fontSize);
    out.Add("alignment", AnchorName(alignment));
    out.Add("font", FontFileName());
    // The last raster in screen pixels (0 before the text is first drawn): wider or taller than
    // the rectangle means the text spills out of it.
    out.Add("renderedWidth", textureWidth());
    out.Add("renderedHeight", textureHeight());
    out.Add("renderedPixelSize", renderedPixelSize());
}

}  // namespace qv
