// Greedy line breaking over shaped widths, and composition of line rasters into one block.
#include "engine/ui/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"

namespace qv {
namespace {

// Marks that belong to the character before them: a break there would split a cluster.
bool IsCombining(char32_t c) {
    // Zero-width joiners (200C, 200D) and variation selectors (FE00 to FE0F) count as marks too,
    // so a cut does not part them from the character they modify.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
           (c >= 0x0951 && c <= 0x0957) || (c >= 0x0962 && c <= 0x0963) || c == 0x200C || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F);
}
// Joins the consonant before it to the next one, so BreakParagraph makes no cut right after it. A
// cut right before it is ruled out by IsCombining, whose range 093A to 094F contains it.
constexpr char32_t kVirama = 0x094D;

// Strips plain spaces only; a no-break space (A0) stays. The result is a view into the caller's
// string, not a copy.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

bool IsSpaceOrMark(char32_t c) { return c == ' ' || c == 0xA0 || IsCombining(c); }

// At least 1 pixel, so lines still advance when the spacing is zero or negative. Layout and Render
// must both use this value, or the block's height would not match where the lines are drawn. A
// font skip of 40 at spacing 1.25 gives 50.
int LineSkip(TTF_Font* font, float lineSpacing) {
    return std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
}

}  // namespace

bool TextRaster::UsesFallback(const TextFonts& fonts, char32_t c, bool current) {
    if (!fonts.fallback) return false;
    // Keeping spaces and marks in the current run avoids splitting a word from its marks, which
    // must be shaped together.
    if (IsSpaceOrMark(c)) return current;
    // A character that neither font has stays with the main font.
    return !TTF_GlyphIsProvided32(fonts.main, static_cast<Uint32>(c)) &&
           TTF_GlyphIsProvided32(fonts.fallback, static_cast<Uint32>(c));
}

// Sums the widths of the runs, each shaped on its own. The run is copied to a string because
// SDL_ttf needs a terminating zero, which a view lacks. A run that cannot be sized adds nothing.
int TextRaster::Measure(const TextFonts& fonts, std::string_view utf8) {
    int total = 0;
    std::string run;
    ForEachRun(fonts, utf8, [&](size_t b, size_t e, TTF_Font* font) {
        run.assign(utf8.substr(b, e - b));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, run.c_str(), &w, &h) == 0) total += w;
    });
    return total;
}

// The returned views point into the paragraph, so its characters must outlive them. An empty
// paragraph gives one empty line, which is how blank lines keep their place in the layout.
std::vector<std::string_view> TextRaster::BreakParagraph(const TextFonts& fonts, std::string_view paragraph,
                                                         int maxWidth) {
    std::vector<std::string_view> lines;
    auto width = [&](std::string_view s) { return Measure(fonts, s); };
    // A paragraph returned whole keeps its outer spaces; lines made by wrapping lose theirs.
    if (maxWidth <= 0 || width(paragraph) <= maxWidth) {
        lines.push_back(paragraph);
        return lines;
    }
    size_t lineStart = 0;
    while (lineStart < paragraph.size() && paragraph[lineStart] == ' ') ++lineStart;
    while (lineStart < paragraph.size()) {
        std::string_view rest = paragraph.substr(lineStart);
        if (width(rest) <= maxWidth) {
            lines.push_back(TrimSpaces(rest));
            break;
        }
        // The longest run of whole words that fits.
        size_t lastFit = 0;
        // Tries the end of each word in turn and stops at the first that is too wide. With "aa bb
        // cc" and room for "aa bb", the spaces at 2 and 5 both fit, so lastFit is 5. The end of
        // the last word needs no test, as the whole rest is already known not to fit.
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] != ' ' || i == 0) continue;
            if (width(TrimSpaces(rest.substr(0, i))) <= maxWidth) lastFit = i;
            else break;
        }
        if (lastFit == 0) {
            // The first word alone is wider than the line: cut it at the last cluster
            // boundary that fits, or after its first cluster when not even that fits.
            size_t i = 0, cut = 0, firstBoundary = 0;
            char32_t prev = 0;
            while (i < rest.size() && rest[i] != ' ') {
                const size_t at = i;
                const char32_t c = NextCodePoint(rest, i);
                if (at > 0 && !IsCombining(c) && prev != kVirama) {
                    // Noted before the width test, so it is known even when the first cluster is
                    // already too wide.
                    if (firstBoundary == 0) firstBoundary = at;
                    if (width(rest.substr(0, at)) > maxWidth) break;
                    cut = at;
                }
                prev = c;
            }
            // Without any boundary the word is a single cluster, and i stands at its end: it is
            // kept whole although it is too wide.
            if (cut == 0) cut = firstBoundary != 0 ? firstBoundary : i;
            // Taking at least one byte moves lineStart on, without which the outer loop would not
            // end.
            lastFit = std::max<size_t>(cut, 1);
        }
        lines.push_back(TrimSpaces(rest.substr(0, lastFit)));
        lineStart += lastFit;
        while (lineStart < paragraph.size() && paragraph[lineStart] == ' ') ++lineStart;
    }
    return lines;
}

std::vector<std::string_view> TextRaster::BalanceParagraph(const TextFonts& fonts, std::string_view paragraph,
                                                           int maxWidth) {
    std::vector<std::string_view> lines = BreakParagraph(fonts, paragraph, maxWidth);
    const size_t count = lines.size();
    if (count < 2) return lines;
    // The narrowest width that still takes as many lines: the words spread evenly over them, so
    // the last line is no orphan when a better break exists. Never narrower than the widest word,
    // so that no word is cut that the full width kept whole.
    int widestWord = 0;
    for (size_t at = 0; at < paragraph.size();) {
        size_t end = paragraph.find(' ', at);
        if (end == std::string_view::npos) end = paragraph.size();
        // Two spaces in a row make an empty word, with end equal to at, which is skipped.
        if (end > at) widestWord = std::max(widestWord, Measure(fonts, paragraph.substr(at, end - at)));
        at = end + 1;
    }
    if (widestWord > maxWidth) return lines;
    // hi is a width known to give no more than count lines; lo is taken as too narrow and not
    // tried. For 900 pixels in 3 lines, widest word 200 and limit 400, lo is 299 and the first
    // width tried is 349.
    int lo = std::max(widestWord, Measure(fonts, paragraph) / static_cast<int>(count)) - 1, hi = maxWidth;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (BreakParagraph(fonts, paragraph, mid).size() <= count)
            hi = mid;
        else
            lo = mid;
    }
    // If hi never moved, the greedy lines are already the answer.
    return hi < maxWidth ? BreakParagraph(fonts, paragraph, hi) : lines;
}

// Fills `out` from scratch, so it can be reused between calls, and copies the lines so that it
// does not depend on `utf8` afterwards. Without a main font it is left empty.
void TextRaster::Layout(const TextFonts& fonts, std::string_view utf8, int maxWidth, float lineSpacing, TextLines& out,
                        bool balance) {
    TTF_Font* font = fonts.main;
    out.lines.clear();
    out.widths.clear();
    out.width = out.height = 0;
    if (!font) return;
    size_t start = 0;
    // The equal case matters for a trailing newline: "a\n" has size 2, the second pass starts at 2
    // and adds an empty line.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view paragraph = utf8.substr(start, end - start);
        // Drops the carriage return of a Windows line ending, which would otherwise be measured
        // and drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        for (std::string_view line : balance ? BalanceParagraph(fonts, paragraph, maxWidth)
                                             : BreakParagraph(fonts, paragraph, maxWidth)) {
            const int w = Measure(fonts, line);
            out.width = std::max(out.width, w);
            out.widths.push_back(w);
            out.lines.emplace_back(line);
        }
        if (end >= utf8.size()) break;
        start = end + 1;
    }
    const int n = static_cast<int>(out.lines.size());
    // The last line takes the font's full height instead of the skip: 3 lines at skip 50 and
    // height 44 make 2 * 50 + 44 = 144.
    out.height = n == 0 ? 0 : (n - 1) * LineSkip(font, lineSpacing) + TTF_FontHeight(font);
}

// `lines` must come from Layout with the same fonts and spacing. The size is set even when the
// result is false, but `rgba` is then left as it was.
bool TextRaster::Render(const TextFonts& fonts, const TextLines& lines, float lineSpacing, float align,
                        std::vector<unsigned char>& rgba, int& width, int& height) {
    TTF_Font* font = fonts.main;
    width = lines.width;
    height = lines.height;
    if (!font || width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Transparent pixels are white too, so filtering at a glyph's edge mixes in no dark fringe.
    for (size_t p = 0; p < rgba.size(); p += 4) rgba[p] = rgba[p + 1] = rgba[p + 2] = 255;

    const int skip = LineSkip(font, lineSpacing);
    const int ascent = TTF_FontAscent(font);
    const SDL_Color white{255, 255, 255, 255};
    std::string run;
    for (size_t li = 0; li < lines.lines.size(); ++li) {
        const std::string& line = lines.lines[li];
        // Skipped lines still take up their height, since lineTop follows from the index.
        if (line.empty() || lines.widths[li] <= 0) continue;
        // A line of 200 in a block of 300 starts at 50 when centred. The callback then moves x on
        // by each run's width.
        int x = static_cast<int>(std::lround((width - lines.widths[li]) * align));
        const int lineTop = static_cast<int>(li) * skip;
        ForEachRun(fonts, line, [&](size_t b, size_t e, TTF_Font* runFont) {
            run.assign(line, b, e - b);
            SDL_Surface* surface = TTF_RenderUTF8_Blended(runFont, run.c_str(), white);
            if (!surface) {
                Log::Error("ui", "cannot render text \"{}\": {}", run, TTF_GetError());
                return;
            }
            // The loop below reads whole 32-bit pixels with alpha in the top byte, so other
            // formats are converted first. The first surface is freed whether or not that
            // succeeds.
            if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(surface);
                surface = converted;
                if (!surface) return;
            }
            // Runs in another font share the main font's baseline.
            const int y0 = lineTop + ascent - TTF_FontAscent(runFont);
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                const int ty = y0 + y;
                // Glyphs may reach outside the block, for example in a fallback font with a
                // greater ascent, where y0 is negative; those pixels are clipped.
                if (ty < 0 || ty >= height) continue;
                // The pitch is in bytes and may exceed the row's pixels, so the row is found on a
                // byte pointer.
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(surface->pixels) +
                                                                  static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
                for (int sx = 0; sx < surface->w; ++sx) {
                    const int tx = x + sx;
                    if (tx < 0 || tx >= width) continue;
                    const auto a = static_cast<unsigned char>(row[sx] >> 24);
                    unsigned char& dst =
                        rgba[(static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)) * 4 + 3];
                    dst = std::max(dst, a);  // lines set close together may overlap
                }
            }
            SDL_UnlockSurface(surface);
            x += surface->w;
            SDL_FreeSurface(surface);
        });
    }
    return true;
}

}  // namespace qv
