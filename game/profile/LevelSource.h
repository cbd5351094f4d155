// Where a level comes from: packed with the game, or downloaded as a daily level.
#pragma once

namespace qv {

enum class LevelSource { Local = 0, Web = 1 };

}  // namespace qv
