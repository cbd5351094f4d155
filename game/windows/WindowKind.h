// The layer a new window is placed under.
#pragma once

#include <cstdint>

namespace qv {

enum class WindowKind : int32_t { Window = 0, Dialog = 1 };

}  // namespace qv
