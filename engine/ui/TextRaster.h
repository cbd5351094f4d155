// Line breaking, measuring and rasterising of a string in one font, with our own line spacing and
// per-line alignment. Internal to the user-interface module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace qv {

struct TextLines {
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels, as shaped
    int width = 0;            // widest line
    int height = 0;           // whole block
};

class TextRaster {
public:
    // Breaks at newlines and, when `maxWidth` > 0, at spaces so that lines fit; a word wider than
    // the limit is broken between characters (never inside a Devanagari cluster).
    static void Layout(_TTF_Font* font, std::string_view utf8, int maxWidth, float lineSpacing, TextLines& out);

    // White glyphs with coverage in alpha, lines aligned within the block (0 left, 0.5 centre,
    // 1 right). False when there is nothing to draw or SDL_ttf fails (logged).
    static bool Render(_TTF_Font* font, const TextLines& lines, float lineSpacing, float align,
                       std::vector<unsigned char>& rgba, int& width, int& height);

    // Shaped width of a string in pixels.
    static int Measure(_TTF_Font* font, const std::string& utf8);
};

}  // namespace qv
