// Peak, loudness, stereo width and loop seam of decoded audio, in the terms a sound check needs.
#pragma once

#include "engine/audio/DecodedAudio.h"

namespace qv {

struct AudioLevels {
    double seconds = 0;
    double peakDb = -200;  // highest absolute sample, dBFS
    double rmsDb = -200;   // over all samples of all channels, dBFS
    // Level of the left-minus-right signal against the whole; very low for a mono file or a
    // stereo file whose channels are copies (-200 for a single channel).
    double sideDb = -200;
    // The loop point: the step from the last frame back to the first, as a multiple of the file's
    // typical step between neighbouring frames (about 1 for a seamless loop, large for a click).
    double seamStep = 0;
    // The level of the last and first `kSeamWindow` seconds (a second, so that one beat more or less weighs little), dBFS: a loop that ends loud and starts
    // quiet (or the reverse) is heard as a seam even without a click.
    double endDb = -200;
    double startDb = -200;

    static constexpr double kSeamWindow = 1.0;

    static AudioLevels Measure(const DecodedAudio& audio);
};

}  // namespace qv
