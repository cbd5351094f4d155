// The resources "Windows/SettingsWindow" and "Windows/LanguagesWindow" (with the language button
// template), registered as prefabs.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Registers the prefabs (again is harmless).
void RegisterSettingsWindows();
// The names of the windows registered here.
std::vector<std::string> SettingsWindowNames();

}  // namespace qv
