// The resources of the standard windows: "Windows/MessageDialog", "Windows/ConfirmDialog",
// "Windows/WaitingWindow" and "Windows/PauseWindow", registered as prefabs.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Registers the four prefabs (again is harmless).
void RegisterStandardWindows();
// The names of the windows registered here.
std::vector<std::string> StandardWindowNames();

}  // namespace qv
