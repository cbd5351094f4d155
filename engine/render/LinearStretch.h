// SDL's linear stretch of 32-bit pixels (SDL_SoftStretchLinear), worked out only where the result
// can be anything but opaque white: a picture whose middle is opaque white (a panel, a tile) keeps
// a white middle at every size, and only its rim needs the interpolation.
#pragma once

#include <cstdint>

#include "engine/render/Texture.h"

namespace qv {

// Stretches `srcW` x `srcH` pixels (rows `srcPitch` pixels apart) to `dstW` x `dstH`, giving the
// pixels SDL_SoftStretchLinear gives; a destination pixel all of whose source texels lie in
// `white` (opaque white texels of the source; may be empty) is written white without them. False,
// writing nothing, for a source under 2 x 2 pixels, which SDL treats differently.
// With `swapRedBlue` each result has its first and third bytes exchanged (RGBA bytes written as
// 0xAARRGGBB words).
bool StretchLinear(const uint32_t* src, int srcW, int srcH, int srcPitch, uint32_t* dst, int dstW, int dstH,
                   int dstPitch, TexelRect white, bool swapRedBlue = false);

}  // namespace qv
