// Blends a tinted, faded copy of 32-bit pixels onto 32-bit RGB pixels with exactly the arithmetic of
// SDL's software renderer for such a copy (its generic colour- and alpha-modulated blend, which
// works a pixel at a time with branches and divisions), written so that the compiler runs it on
// several pixels at once: a tinted text, icon or shape costs a fraction of SDL's time, with the
// same pixels.
#pragma once

#include <cstdint>

namespace qv {

struct TintedBlendColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;  // multiplied into each source pixel
};

// Source pixels are 0xAARRGGBB words (`argb`) or R, G, B, A bytes (0xAABBGGRR words); the
// destination holds 0x??RRGGBB words, and its top byte is written as zero, as SDL does. Pitches
// count pixels.
void TintedBlend(const uint32_t* src, int srcPitch, bool argb, uint32_t* dst, int dstPitch, int width, int height,
                 TintedBlendColor tint);

// Multiplies `tint` into R, G, B, A bytes (0xAABBGGRR words) and writes them as 0xAARRGGBB words,
// as SDL's software blit between those formats does without blending. `src` may be `dst`.
void TintedCopyToArgb(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height,
                      TintedBlendColor tint);

}  // namespace qv
