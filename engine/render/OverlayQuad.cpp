// Recognising an overlay draw's quads.
#include "engine/render/OverlayQuad.h"

namespace qv {

bool IsOverlayQuadList(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    const size_t quads = vertices.size() / 4;
    if (!texture || quads == 0 || vertices.size() != quads * 4 || indices.size() != quads * 6) return false;
    // Index i must be four times its quad's number plus that place's entry in kQuad, so index 8
    // (quad 1, place 2) has to be 6.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] != static_cast<int>(i / 6 * 4) + kQuad[i % 6]) return false;
    return true;
}

}  // namespace qv
