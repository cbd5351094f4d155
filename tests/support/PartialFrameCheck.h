// Runs frames of a windowed application and checks each frame drawn in parts against the same
// state drawn whole: the kept pixels plus the redrawn regions must equal a full redraw exactly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace qv::test {

struct PartialFrameStats {
    int partialFrames = 0;
    double largestShare = 0;  // of the game area, over the frames drawn in parts
    int quadsDrawnOverSaved = 0;  // particle quads blended over saved pixels, in all frames
};

inline PartialFrameStats ExpectPartialFramesMatchWhole(Application& app, int frames) {
    PartialFrameStats stats;
    auto& sdl = static_cast<SdlRenderer&>(*Renderer::Current());
    std::vector<unsigned char> inParts, whole;
    for (int frame = 0; frame < frames; ++frame) {
        app.RunFrame();
        stats.quadsDrawnOverSaved += app.lastFrameQuadsDrawnOverSaved();
        if (app.lastFrameRegions().empty()) continue;
        ++stats.partialFrames;
        long area = 0;
        for (const PixelRect& r : app.lastFrameRegions()) area += r.area();
        const Vec2 size = sdl.outputSize();
        stats.largestShare = std::max(stats.largestShare, static_cast<double>(area) / (size.x * size.y));
        int w = 0, h = 0;
        EXPECT_TRUE(sdl.ReadPixels(inParts, w, h));
        app.RedrawWhole();
        EXPECT_TRUE(sdl.ReadPixels(whole, w, h));
        if (inParts == whole) continue;
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < whole.size(); i += 4)
            if (!std::equal(whole.begin() + i, whole.begin() + i + 4, inParts.begin() + i) && differing++ == 0) first = i / 4;
        ADD_FAILURE() << "frame " << frame << ": " << differing << " pixels differ from a whole redraw, the first at ("
                      << first % w << ", " << first / w << ")";
        break;
    }
    return stats;
}

// Runs `frames` frames with no whole redraw between them, so that particles are taken away and
// blended anew over saved pixels step after step, then checks the screen against a whole redraw.
// Returns the particle quads blended over saved pixels in those frames.
inline int ExpectChainOfFramesMatchesWhole(Application& app, int frames) {
    auto& sdl = static_cast<SdlRenderer&>(*Renderer::Current());
    int drawnOver = 0;
    for (int frame = 0; frame < frames; ++frame) {
        app.RunFrame();
        drawnOver += app.lastFrameQuadsDrawnOverSaved();
    }
    std::vector<unsigned char> chained, whole;
    int w = 0, h = 0;
    EXPECT_TRUE(sdl.ReadPixels(chained, w, h));
    app.RedrawWhole();
    EXPECT_TRUE(sdl.ReadPixels(whole, w, h));
    size_t differing = 0;
    for (size_t i = 0; i + 4 <= whole.size() && i + 4 <= chained.size(); i += 4)
        differing += std::equal(whole.begin() + i, whole.begin() + i + 4, chained.begin() + i) ? 0 : 1;
    EXPECT_EQ(differing, 0u) << "pixels differ from a whole redraw after " << frames << " frames";
    return drawnOver;
}

}  // namespace qv::test
