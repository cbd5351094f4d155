// Blends 0xAARRGGBB pixels onto 0x??RRGGBB pixels with exactly the arithmetic of SDL's software
// blit for an untinted, unfaded blended copy between those formats (its fast per-pixel-alpha
// blend), several pixels at a time: a small kept copy (a spark) reaches the screen without SDL's
// command queue and blit set-up around each one.
#pragma once

#include <cstdint>

namespace qv {

// Pitches count pixels. Each channel, the unused top byte of the destination included, becomes
// s * alpha / 256 + d * (255 - alpha) / 256, both divisions rounding down (the top byte counts the
// source's alpha as s, times 255); a texel of alpha 0 leaves its pixel as it was, and one of alpha
// 255 replaces it whole. The rows of `src` and `dst` do not overlap.
void PlainBlend(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height);

// One pixel as PlainBlend blends it.
uint32_t PlainBlendPixel(uint32_t src, uint32_t dst);

}  // namespace qv
