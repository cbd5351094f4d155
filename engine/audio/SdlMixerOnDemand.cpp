// SDL_mixer opened when the audio system first needs it, not at program start. The library and
// the decoders it brings (FluidSynth, GLib, libmodplug, PulseAudio, ...) were more than half of
// the loader's work on the way to the first frame, which plays no sound (libmodplug's start-up
// tables alone were 6 M instructions): the game is not linked to it, and these functions,
// declared by its header, open it on first use and call its own. Without the library,
// Mix_OpenAudio fails with the reason, so the audio system falls back to its silent backend.
#include "engine/audio/SdlMixerOnDemand.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/os/SharedLibrary.h"

namespace qv {

SharedLibrary& SdlMixerLibrary() {
    static SharedLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

}  // namespace qv

using qv::SdlMixerLibrary;

extern "C" int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    static const auto function = SdlMixerLibrary().Find<decltype(&Mix_OpenAudio)>("Mix_OpenAudio");
    if (!function) return SDL_SetError("%s", SdlMixerLibrary().WhyMissing("Mix_OpenAudio").c_str());
    return function(frequency, format, channels, chunksize);
}

// The loaders own their source when asked to, even when they cannot load from it.
extern "C" Mix_Music* Mix_LoadMUS_RW(SDL_RWops* src, int freesrc) {
    static const auto function = SdlMixerLibrary().Find<decltype(&Mix_LoadMUS_RW)>("Mix_LoadMUS_RW");
    if (function) return function(src, freesrc);
    if (src && freesrc) SDL_RWclose(src);
    SDL_SetError("%s", SdlMixerLibrary().WhyMissing("Mix_LoadMUS_RW").c_str());
    return nullptr;
}

extern "C" Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static const auto function = SdlMixerLibrary().Find<decltype(&Mix_LoadWAV_RW)>("Mix_LoadWAV_RW");
    if (function) return function(src, freesrc);
    if (src && freesrc) SDL_RWclose(src);
    SDL_SetError("%s", SdlMixerLibrary().WhyMissing("Mix_LoadWAV_RW").c_str());
    return nullptr;
}

QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), const SDL_version*, Mix_Linked_Version, (void), (), nullptr)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_Init, (int flags), (flags), 0)
QV_FORWARD_TO_LIBRARY_VOID(SdlMixerLibrary(), Mix_Quit, (void), ())
QV_FORWARD_TO_LIBRARY_VOID(SdlMixerLibrary(), Mix_CloseAudio, (void), ())
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
                      (frequency, format, channels), 0)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_AllocateChannels, (int numchans), (numchans), 0)
QV_FORWARD_TO_LIBRARY_VOID(SdlMixerLibrary(), Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
QV_FORWARD_TO_LIBRARY_VOID(SdlMixerLibrary(), Mix_FreeMusic, (Mix_Music * music), (music))
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), double, Mix_MusicDuration, (Mix_Music * music), (music), -1)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), double, Mix_GetMusicPosition, (Mix_Music * music), (music), -1)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
                      (channel, chunk, loops), -1)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops),
                      -1)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_VolumeMusic, (int volume), (volume), 0)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_HaltChannel, (int channel), (channel), 0)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_HaltMusic, (void), (), 0)
QV_FORWARD_TO_LIBRARY_VOID(SdlMixerLibrary(), Mix_Pause, (int channel), (channel))
QV_FORWARD_TO_LIBRARY_VOID(SdlMixerLibrary(), Mix_Resume, (int channel), (channel))
QV_FORWARD_TO_LIBRARY_VOID(SdlMixerLibrary(), Mix_PauseMusic, (void), ())
QV_FORWARD_TO_LIBRARY_VOID(SdlMixerLibrary(), Mix_ResumeMusic, (void), ())
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_Playing, (int channel), (channel), 0)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_PlayingMusic, (void), (), 0)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_Paused, (int channel), (channel), 0)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), int, Mix_PausedMusic, (void), (), 0)
QV_FORWARD_TO_LIBRARY(SdlMixerLibrary(), Mix_Chunk*, Mix_GetChunk, (int channel), (channel), nullptr)
