// A level's progress.
#pragma once

namespace qv {

enum class LevelState { Uncompleted = 0, Completed = 1, Skipped = 2 };

}  // namespace qv
