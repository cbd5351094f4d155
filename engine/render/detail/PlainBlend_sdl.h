// Whether this SDL blends an untinted ARGB8888 copy onto XRGB8888 pixels as PlainBlend does.
#pragma once

namespace qv {

// Checked once, against SDL's own blit of every alpha over a table of channel values: where it
// differs (another SDL, another blitter chosen for this processor), copies stay with SDL.
bool PlainBlendMatchesSdl();

}  // namespace qv
