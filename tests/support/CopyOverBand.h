// A copy of a texture over a translucent band on the software renderer, read back: for tests that
// check that a faster way of copying draws the same pixels as the plain one.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

namespace qv::test {

// A hidden window of `width` x `height` on SDL's offscreen driver with the software renderer.
inline std::unique_ptr<RenderContext> CopyTestContext(const char* title, int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return CreateRenderContext(title, width, height, /*headless=*/true, /*vsync=*/false);
}

struct CopyCase {
    const char* what;
    Color tint;
    std::optional<Rect> clip;
    Rect uv;  // the part of the texture copied, at its own size
};

struct CopyResult {
    std::vector<unsigned char> pixels;
    int calls = 0;  // draw calls of the copy alone
};

// Clears the screen, blends a band over its left half, then copies `texture` (the case's part,
// tint and clip) with its top left corner at `at`.
inline CopyResult DrawCopyOverBand(SdlRenderer& renderer, const Texture& texture, Vec2 at, const CopyCase& c) {
    const Vec2 size = renderer.outputSize();
    renderer.Clear(Color(0.2f, 0.4f, 0.6f));
    const Vec2 band[4] = {{0, size.y}, {size.x / 2, size.y}, {size.x / 2, 0}, {0, 0}};
    renderer.DrawQuad(nullptr, band, Rect{0, 0, 1, 1}, Color(0.9f, 0.1f, 0.1f, 0.5f));
    renderer.SetClip(c.clip);
    const float w = texture.width() * c.uv.width, h = texture.height() * c.uv.height;
    const Vec2 corners[4] = {{at.x, at.y + h}, {at.x + w, at.y + h}, {at.x + w, at.y}, {at.x, at.y}};
    CopyResult result;
    const int before = renderer.drawCallsThisFrame();
    renderer.DrawQuad(&texture, corners, c.uv, c.tint);
    result.calls = renderer.drawCallsThisFrame() - before;
    renderer.SetClip(std::nullopt);
    int ow = 0, oh = 0;
    EXPECT_TRUE(renderer.ReadPixels(result.pixels, ow, oh));
    return result;
}

inline size_t DifferingBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return a.size() > b.size() ? a.size() : b.size();
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    return differing;
}

}  // namespace qv::test
