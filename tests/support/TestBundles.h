// Daily bundles for tests: a level and a small picture for each of its entries.
#pragma once

#include <string>
#include <vector>

#include "tests/support/TestZip.h"

namespace qv::test {

// A square SVG the loader decodes.
inline const char* SmallPicture() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
}

// The level text and "<name>.svg" for each picture name, zipped.
inline std::vector<std::uint8_t> PlayableBundle(const std::string& level, const std::vector<std::string>& pictures) {
    ZipEntries entries{{"level", level}};
    for (const std::string& name : pictures) entries.push_back({name + ".svg", SmallPicture()});
    return MakeZip(entries);
}

}  // namespace qv::test
