// Line breaking, measuring and rasterising of a string in one font, with our own line spacing and
// per-line alignment. Internal to the user-interface module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/FontLibrary.h"

struct _TTF_Font;

namespace qv {

// The font a text is set in, and the one for characters it lacks (Latin words inside Devanagari
// text: the Devanagari face has digits and punctuation but no Latin letters). Both at one size.
struct TextFonts {
    _TTF_Font* main = nullptr;
    _TTF_Font* fallback = nullptr;
};

struct TextLines {
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels, as shaped
    int width = 0;            // widest line
    int height = 0;           // whole block
};

class TextRaster {
public:
    // Breaks at newlines and, when `maxWidth` > 0, at spaces so that lines fit; a word wider than
    // the limit is broken between characters (never inside a Devanagari cluster). With `balance`
    // each wrapped paragraph keeps its number of lines but spreads its words evenly over them.
    static void Layout(const TextFonts& fonts, std::string_view utf8, int maxWidth, float lineSpacing, TextLines& out,
                       bool balance = false);
    // One paragraph (no newlines) broken greedily into lines of at most `maxWidth` (0: one line),
    // and the same with its lines balanced.
    static std::vector<std::string_view> BreakParagraph(const TextFonts& fonts, std::string_view paragraph,
                                                        int maxWidth);
    static std::vector<std::string_view> BalanceParagraph(const TextFonts& fonts, std::string_view paragraph,
                                                          int maxWidth);

    // White glyphs with coverage in alpha, lines aligned within the block (0 left, 0.5 centre,
    // 1 right). False when there is nothing to draw or SDL_ttf fails (logged).
    static bool Render(const TextFonts& fonts, const TextLines& lines, float lineSpacing, float align,
                       std::vector<unsigned char>& rgba, int& width, int& height);

    // Shaped width of a string in pixels, each run in the font that has its characters.
    static int Measure(const TextFonts& fonts, std::string_view utf8);

    // Calls fn(begin, end, font) for each run of `utf8` set in one font: characters go to the
    // main font unless only the fallback has them; spaces and marks stay with their run.
    template <typename Fn>
    static void ForEachRun(const TextFonts& fonts, std::string_view utf8, Fn&& fn);

private:
    static bool UsesFallback(const TextFonts& fonts, char32_t c, bool current);
};

template <typename Fn>
void TextRaster::ForEachRun(const TextFonts& fonts, std::string_view utf8, Fn&& fn) {
    size_t runStart = 0, i = 0;
    bool fallback = false;
    while (i < utf8.size()) {
        const size_t at = i;
        const bool f = UsesFallback(fonts, NextCodePoint(utf8, i), fallback);
        if (f != fallback && at > runStart) {
            fn(runStart, at, fallback ? fonts.fallback : fonts.main);
            runStart = at;
        }
        fallback = f;
    }
    if (utf8.size() > runStart) fn(runStart, utf8.size(), fallback ? fonts.fallback : fonts.main);
}

}  // namespace qv
