// Counts what one frame allocates and how many textures it makes. The test program's operator new
// (in tests/engine/app/IdleFrameTest.cpp) counts the allocations of the counting thread.
#pragma once

#include <cstdint>

#include "engine/app/Application.h"
#include "engine/render/Texture.h"

namespace qv::test {

extern thread_local bool g_countAllocations;
extern thread_local long g_allocations;

struct Counts {
    long allocations = 0;
    uint64_t textures = 0;
};

inline Counts CountFrame(Application& app) {
    const uint64_t serial = Texture::lastSerial();
    g_allocations = 0;
    g_countAllocations = true;
    app.RunFrame();
    g_countAllocations = false;
    return {g_allocations, Texture::lastSerial() - serial};
}

}  // namespace qv::test
