// The resources of the hint, skip, time and store windows: "Windows/HintWindow",
// "Windows/SkipWindow", "Windows/TimeWindow" and "Windows/StoreWindow", registered as prefabs,
// and the script command that opens windows by name.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Registers the four prefabs and the "open-window" command (again is harmless).
void RegisterConsumablesWindows();
std::vector<std::string> ConsumablesWindowNames();

}  // namespace qv
