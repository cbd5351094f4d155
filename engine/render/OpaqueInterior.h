// Finds the opaque white middle of a picture (the inside of a rounded panel or a pill button), so
// that a renderer can fill it as a plain rectangle and blend only the rim.
#pragma once

#include <cstdint>

#include "engine/render/Texture.h"

namespace qv {

// The largest rectangle through the picture's centre, among those centred on it as far as the
// picture allows, whose pixels are all opaque white (every bit set, in any 8-bit RGBA order);
// empty when the centre pixel is not. `pitch` is the row length in pixels.
TexelRect OpaqueWhiteInterior(const uint32_t* pixels, int width, int height, int pitch);

}  // namespace qv
