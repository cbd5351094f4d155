// The window loop's rest rules.
#include "engine/app/FramePacing.h"

#include <algorithm>

namespace qv {

void FramePacing::Record(Frame frame) {
    sinceAmbient_ = frame == Frame::AmbientChanged ? 0 : std::min(sinceAmbient_ + 1, kAmbientFrames);
    still_ = frame == Frame::Changed ? 0 : std::min(still_ + 1, kDeepRestAfterStillFrames);
}

int FramePacing::Periods() const {
    const int periods = still_ >= kDeepRestAfterStillFrames ? 4 : resting() ? 2 : 1;
    // An ambient animation that is changing the picture is shown at its clock's rate, not slower.
    return sinceAmbient_ < kAmbientFrames ? std::min(periods, kAmbientStepPeriods) : periods;
}

}  // namespace qv
