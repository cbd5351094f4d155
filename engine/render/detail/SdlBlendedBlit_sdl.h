// SDL's own blended blit between two small surfaces: what the blends written beside SDL are
// checked against once, at run time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv {

// The pixels SDL's blit with alpha blending leaves when `source` (`sourceFormat` words) is blitted
// over `under` (`underFormat` words), both `width` x `height` pixels in rows one after another.
// Nothing when SDL cannot make the surfaces or the blit.
std::optional<std::vector<uint32_t>> SdlBlendedBlit(std::span<const uint32_t> source, uint32_t sourceFormat,
                                                    std::span<const uint32_t> under, uint32_t underFormat, int width,
                                                    int height);

}  // namespace qv
