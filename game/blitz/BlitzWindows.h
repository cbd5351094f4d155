// The window resources of Blitz: "BlitzWindow" and "BlitzFinishWindow".
#pragma once

#include <string>
#include <vector>

namespace qv {

void RegisterBlitzWindows();
std::vector<std::string> BlitzWindowNames();

}  // namespace qv
