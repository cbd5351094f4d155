// The resources of the hint, skip, time and store windows: "Windows/HintWindow",
// "Windows/SkipWindow", "Windows/TimeWindow" and "Windows/StoreWindow", registered as prefabs.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Registers the four prefabs (again is harmless).
void RegisterConsumablesWindows();
std::vector<std::string> ConsumablesWindowNames();

}  // namespace qv
