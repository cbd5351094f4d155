// Opened fonts, once per (file, pixel size), and the choice of font by script. Internal to the
// user-interface module; the SDL_ttf type stays opaque here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace qv {

enum class FontFace { Regular, Bold, Devanagari, DevanagariBold };

class FontLibrary {
public:
    static void SetFontsDirectory(std::filesystem::path dir);
    static std::filesystem::path FontsDirectory();

    // The face for a string: Devanagari when it has any Devanagari code point.
    static FontFace ChooseFace(std::string_view utf8, bool bold);
    static const char* FileName(FontFace face);
    // The font file: the fonts directory first, then the system's Noto directory.
    static std::optional<std::filesystem::path> Locate(FontFace face);

    // The font at `pixelSize`, opened on first use with the script set for Devanagari faces.
    // Null (logged once per face) when no file is found or SDL_ttf refuses it.
    static _TTF_Font* Get(FontFace face, int pixelSize);
    // Logs once per face and code point the characters of `utf8` that neither the font nor its
    // fallback (may be null) has a glyph for.
    static void WarnMissingGlyphs(_TTF_Font* font, _TTF_Font* fallback, FontFace face, std::string_view utf8);

    static void CloseAll();
};

// Decodes the UTF-8 code point at `i` and advances `i`; malformed bytes come out as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i);

}  // namespace qv
