// SDL_ttf opened when the first font is, not at program start. The library and the ones it brings
// (FreeType, HarfBuzz, GLib, Graphite, ...) cost a tenth of the way to the first frame, which
// shows no text: the game is not linked to it, and these functions, declared by its header, open
// it on first use and call its own. Without the library, TTF_Init fails with the reason and no
// font opens.
#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

namespace {

constexpr const char* kLibrary = "libSDL2_ttf-2.0.so.0";

void* Library() {
    static void* const handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // open for the rest of the run
    return handle;
}

template <typename Function>
Function Find(const char* name) {
    void* handle = Library();
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

}  // namespace

// Each function is looked up once; `fallback` is what it gives when the library or the function is
// missing.
#define QV_TTF_FORWARD(result, name, params, args, fallback)               \
    extern "C" result name params {                                        \
        static const auto function = Find<decltype(&name)>(#name);        \
        if (!function) return fallback;                                    \
        return function args;                                              \
    }

extern "C" int TTF_Init(void) {
    static const auto function = Find<decltype(&TTF_Init)>("TTF_Init");
    if (!function) {
        if (Library()) return SDL_SetError("%s has no TTF_Init", kLibrary);
        const char* why = dlerror();
        return SDL_SetError("cannot open %s: %s", kLibrary, why ? why : "unknown error");
    }
    return function();
}

extern "C" void TTF_Quit(void) {
    static const auto function = Find<decltype(&TTF_Quit)>("TTF_Quit");
    if (function) function();
}

extern "C" void TTF_CloseFont(TTF_Font* font) {
    static const auto function = Find<decltype(&TTF_CloseFont)>("TTF_CloseFont");
    if (function) function(font);
}

QV_TTF_FORWARD(const SDL_version*, TTF_Linked_Version, (void), (), nullptr)
QV_TTF_FORWARD(TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize), nullptr)
QV_TTF_FORWARD(int, TTF_FontHeight, (const TTF_Font* font), (font), 0)
QV_TTF_FORWARD(int, TTF_FontAscent, (const TTF_Font* font), (font), 0)
QV_TTF_FORWARD(int, TTF_FontLineSkip, (const TTF_Font* font), (font), 0)
QV_TTF_FORWARD(int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch), 0)
QV_TTF_FORWARD(int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h), (font, text, w, h), -1)
QV_TTF_FORWARD(SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color fg),
               (font, text, fg), nullptr)
QV_TTF_FORWARD(int, TTF_SetFontDirection, (TTF_Font * font, TTF_Direction direction), (font, direction), -1)
QV_TTF_FORWARD(int, TTF_SetFontScriptName, (TTF_Font * font, const char* script), (font, script), -1)
