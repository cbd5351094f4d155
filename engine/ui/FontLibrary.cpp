// Font files and opened fonts for texts.
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/AssetFiles.h"

namespace qv {
namespace {

// Finds font files, opens them through SDL_ttf once per file and pixel size, and decodes UTF-8 to
// choose a face and to report missing glyphs. One shared Library holds the state: `open` owns the
// fonts, while each FaceCache borrows pointers by size and remembers its file search. Get tries
// the face's size map, then the file search, then `open`, and only then opens a font, starting
// SDL_ttf when first needed.
constexpr const char* kSystemFontsDir = "/usr/share/fonts/truetype/noto";

// `located` is set even when the search fails, so a missing face costs one search of the disk
// until SetFontsDirectory or Close resets it.
struct FaceCache {
    bool located = false;
    std::optional<std::filesystem::path> file;
    FontFace opened = FontFace::Regular;  // the face whose file was found (bold may fall back)
    std::map<int, TTF_Font*> bySize;
};

struct Library {
    std::optional<std::filesystem::path> fontsDir;
    // The only owner of the fonts. The key is the file rather than the face, so a bold face that
    // fell back to the regular file shares its font and the font is closed once.
    std::map<std::pair<std::filesystem::path, int>, TTF_Font*> open;
    FaceCache faces[4];
    std::set<FontFace> reportedMissing;
    std::set<std::pair<FontFace, char32_t>> reportedGlyphs;
    bool initialised = false;

    ~Library() { Close(); }
    // Fonts are closed before TTF_Quit, and the faces' borrowed pointers are dropped with them.
    // The chosen folder and the sets of reported problems are kept.
    void Close() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        open.clear();
        for (auto& f : faces) f = FaceCache{};
        if (initialised) TTF_Quit();
        initialised = false;
    }
};

Library& Lib() {
    static Library library;
    return library;
}

bool IsDevanagari(char32_t c) { return (c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF); }

}  // namespace

// Reads the code point at `i`, which must be below s.size(), and moves `i` past it. A bad or
// cut-off sequence gives U+FFFD and moves one byte, so loops over any text end. Example: E0 A4 95
// has length 3 and starts with 0; A4 makes it 0x24, and 95 makes it 0x24 << 6 | 0x15 = 0x915.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? b0 : length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(length);
    return c;
}

void FontLibrary::SetFontsDirectory(std::filesystem::path dir) {
    Lib().fontsDir = std::move(dir);
    // Lets a face that was missing before be reported again for the new folder.
    Lib().reportedMissing.clear();
    for (auto& f : Lib().faces) {  // fonts already open stay open; new lookups use the new folder
        f.located = false;
        f.bySize.clear();
    }
}

std::filesystem::path FontLibrary::FontsDirectory() {
    if (Lib().fontsDir) return *Lib().fontsDir;
    return AssetFiles::Root() / "Fonts";
}

FontFace FontLibrary::ChooseFace(std::string_view utf8, bool bold) {
    // A single Devanagari code point decides the face for the whole text; an empty text gets
    // Regular or Bold.
    for (size_t i = 0; i < utf8.size();)
        if (IsDevanagari(NextCodePoint(utf8, i))) return bold ? FontFace::DevanagariBold : FontFace::Devanagari;
    return bold ? FontFace::Bold : FontFace::Regular;
}

const char* FontLibrary::FileName(FontFace face) {
    switch (face) {
        case FontFace::Regular: return "NotoSans-Regular.ttf";
        case FontFace::Bold: return "NotoSans-Bold.ttf";
        case FontFace::Devanagari: return "NotoSansDevanagari-Regular.ttf";
        case FontFace::DevanagariBold: return "NotoSansDevanagari-Bold.ttf";
    }
    return "NotoSans-Regular.ttf";
}

std::optional<std::filesystem::path> FontLibrary::Locate(FontFace face) {
    // With an error code is_regular_file does not throw, so a folder that cannot be read counts as
    // one without the file.
    std::error_code ec;
    // The configured folder comes first, so its files win over the system's.
    for (const std::filesystem::path& dir : {FontsDirectory(), std::filesystem::path(kSystemFontsDir)}) {
        std::filesystem::path file = dir / FileName(face);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    Library& lib = Lib();
    if (pixelSize <= 0) return nullptr;
    // The enum value is the index, so a new FontFace needs a larger `faces` array.
    FaceCache& cache = lib.faces[static_cast<int>(face)];
    if (auto it = cache.bySize.find(pixelSize); it != cache.bySize.end()) return it->second;
    if (!cache.located) {
        cache.located = true;
        cache.opened = face;
        cache.file = Locate(face);
        if (!cache.file && (face == FontFace::Bold || face == FontFace::DevanagariBold)) {
            // A missing bold face falls back to the regular one of the same script.
            cache.opened = face == FontFace::Bold ? FontFace::Regular : FontFace::Devanagari;
            cache.file = Locate(cache.opened);
        }
    }
    if (!cache.file) {
        if (lib.reportedMissing.insert(face).second)
            Log::Error("ui", "font {} not found in {} nor {}; texts in it are not drawn", FileName(face),
                       FontsDirectory().string(), kSystemFontsDir);
        return nullptr;
    }
    // From here on `face` is the one whose file was found: the script setting and the once-only
    // open error go by it, not by the face asked for.
    face = cache.opened;
    const std::filesystem::path* file = &*cache.file;
    // If Bold fell back to the regular file, Bold at 24 finds the font that Regular opened at 24
    // and only notes it in its own size map.
    auto key = std::make_pair(*file, pixelSize);
    if (auto it = lib.open.find(key); it != lib.open.end()) {
        cache.bySize.emplace(pixelSize, it->second);
        return it->second;
    }
    if (!lib.initialised) {
        if (TTF_Init() != 0) {
            Log::Error("ui", "SDL_ttf does not start: {}", TTF_GetError());
            return nullptr;
        }
        lib.initialised = true;
    }
    TTF_Font* font = TTF_OpenFont(file->string().c_str(), pixelSize);
    if (!font) {
        if (lib.reportedMissing.insert(face).second)
            Log::Error("ui", "cannot open font {}: {}", file->string(), TTF_GetError());
        return nullptr;
    }
    if (face == FontFace::Devanagari || face == FontFace::DevanagariBold) {
        // SDL_ttf does not detect scripts: without this HarfBuzz would not form conjuncts or
        // place vowel signs.
        if (TTF_SetFontScriptName(font, "Deva") != 0)
            Log::Warning("ui", "cannot set the Devanagari script: {}", TTF_GetError());
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    }
    lib.open.emplace(std::move(key), font);
    cache.bySize.emplace(pixelSize, font);
    return font;
}

// Warns once per face and code point, and only when neither font has the glyph. `face` just names
// the font in the message and keys that record; the glyph lookups use the fonts passed in.
void FontLibrary::WarnMissingGlyphs(TTF_Font* font, TTF_Font* fallback, FontFace face, std::string_view utf8) {
    if (!font) return;
    Library& lib = Lib();
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, i);
        if (c < 0x20 || c == 0x200C || c == 0x200D) continue;  // controls and joiners have no glyph
        if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) continue;
        if (fallback && TTF_GlyphIsProvided32(fallback, static_cast<Uint32>(c))) continue;
        if (lib.reportedGlyphs.insert({face, c}).second)
            Log::Warning("ui", "font {} has no glyph for U+{:04X}", FileName(face), static_cast<unsigned>(c));
    }
}

// Pointers obtained from Get are invalid after this; a later Get starts SDL_ttf again and reopens
// what it needs.
void FontLibrary::CloseAll() { Lib().Close(); }

}  // namespace qv
