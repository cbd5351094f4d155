// Options of a real, silent application window on SDL's offscreen video driver with the software
// renderer: the drawing path of a window without a display, for frame and idle tests.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "engine/app/AppOptions.h"

namespace qv::test {

inline AppOptions OffscreenSoftwareOptions(int width, int height, const std::filesystem::path& dataDir) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AppOptions options;
    options.width = width;
    options.height = height;
    options.silent = true;
    options.renderer = RendererChoice::Software;
    options.dataDir = dataDir;
    return options;
}

}  // namespace qv::test
