// Helpers shared by every renderer backend.
#include "engine/render/Renderer.h"

#include <vector>

namespace qv {

// Corners run bottom-left, bottom-right, top-right, top-left while v grows downwards, so the first
// two take uv.y + uv.height and the last two uv.y.
void Renderer::DrawQuad(const Texture* texture, const Vec2 corners[4], Rect uv, Color color) {
    const Vertex vertices[4] = {
        {corners[0], color, {uv.x, uv.y + uv.height}},
        {corners[1], color, {uv.x + uv.width, uv.y + uv.height}},
        {corners[2], color, {uv.x + uv.width, uv.y}},
        {corners[3], color, {uv.x, uv.y}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, vertices, kIndices);
}

std::shared_ptr<Texture> Renderer::CreateFilledTexture(int width, int height, std::string name,
                                                       const PixelFill& fill) {
    // Rows are packed, so the pitch given to `fill` is the width itself. The buffer dies on
    // return: CreateTexture has to copy the bytes.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    fill(pixels.data(), width);
    return CreateTexture(reinterpret_cast<const unsigned char*>(pixels.data()), width, height, std::move(name));
}

}  // namespace qv
