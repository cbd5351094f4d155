// SDL_ttf opened when the first font is, not at program start. The library and the ones it brings
// (FreeType, HarfBuzz, GLib, Graphite, ...) cost a tenth of the way to the first frame, which
// shows no text: the game is not linked to it, and these functions, declared by its header, open
// it on first use and call its own. Without the library, TTF_Init fails with the reason and no
// font opens.
#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/os/SharedLibrary.h"

namespace {

qv::SharedLibrary& Library() {
    static qv::SharedLibrary library("libSDL2_ttf-2.0.so.0");
    return library;
}

}  // namespace

extern "C" int TTF_Init(void) {
    static const auto function = Library().Find<decltype(&TTF_Init)>("TTF_Init");
    if (!function) return SDL_SetError("%s", Library().WhyMissing("TTF_Init").c_str());
    return function();
}

QV_FORWARD_TO_LIBRARY_VOID(Library(), TTF_Quit, (void), ())
QV_FORWARD_TO_LIBRARY_VOID(Library(), TTF_CloseFont, (TTF_Font * font), (font))
QV_FORWARD_TO_LIBRARY(Library(), const SDL_version*, TTF_Linked_Version, (void), (), nullptr)
QV_FORWARD_TO_LIBRARY(Library(), TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize),
                      nullptr)
QV_FORWARD_TO_LIBRARY(Library(), int, TTF_FontHeight, (const TTF_Font* font), (font), 0)
QV_FORWARD_TO_LIBRARY(Library(), int, TTF_FontAscent, (const TTF_Font* font), (font), 0)
QV_FORWARD_TO_LIBRARY(Library(), int, TTF_FontLineSkip, (const TTF_Font* font), (font), 0)
QV_FORWARD_TO_LIBRARY(Library(), int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch), 0)
QV_FORWARD_TO_LIBRARY(Library(), int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                      (font, text, w, h), -1)
QV_FORWARD_TO_LIBRARY(Library(), SDL_Surface*, TTF_RenderUTF8_Blended,
                      (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg), nullptr)
QV_FORWARD_TO_LIBRARY(Library(), int, TTF_SetFontDirection, (TTF_Font * font, TTF_Direction direction),
                      (font, direction), -1)
QV_FORWARD_TO_LIBRARY(Library(), int, TTF_SetFontScriptName, (TTF_Font * font, const char* script),
                      (font, script), -1)
