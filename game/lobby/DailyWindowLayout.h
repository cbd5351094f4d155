// The resource "Windows/DailyWindow": the wide panel with the title, the help button, the easy
// and the hard column (label, level item templates, play button) and the close button.
#pragma once

namespace qv {

// Registers the window's prefab (again is harmless).
void RegisterDailyWindow();

}  // namespace qv
