// Releasing the native texture of the SDL backend.
#include "engine/render/Texture.h"

#include <SDL.h>

namespace qv {

Texture::~Texture() {
    if (native_ && alive()) SDL_DestroyTexture(native_);
}

}  // namespace qv
