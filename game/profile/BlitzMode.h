// The two Blitz runs.
#pragma once

namespace qv {

enum class BlitzMode { Easy = 0, Hard = 1 };

}  // namespace qv
