// Finds where a picture has ink, band by band of rows, so that a renderer can leave out the fully
// transparent parts of a blended copy (the space around and between the letters of a text, the
// margins of an icon), which would leave the screen as it was.
#pragma once

#include <vector>

#include "engine/render/Texture.h"

namespace qv {

// For each band of `Texture::kInkBandRows` rows from the top (the last may be shorter), the
// columns holding a pixel whose alpha is not zero. `rgba` holds 8-bit R, G, B, A per pixel, rows
// of `width` pixels starting `pitch` pixels apart. Empty when every band has ink from edge to
// edge: nothing could be left out.
InkSpans InkBands(const unsigned char* rgba, int width, int height, int pitch);

}  // namespace qv
