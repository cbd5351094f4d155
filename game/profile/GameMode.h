// The mode a level is played in.
#pragma once

namespace qv {

enum class GameMode { Normal = 0, Blitz = 1, Theme = 2, Daily = 3 };

}  // namespace qv
