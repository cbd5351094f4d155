// A textured quad drawn as two triangles whose texture runs along the screen's axes (no quarter
// turn): the vertices at its four screen edges, which say where the texture's corners land.
#pragma once

#include <optional>
#include <span>

#include "engine/render/Renderer.h"

namespace qv {

struct UprightQuad {
    const Vertex* left;
    const Vertex* right;
    const Vertex* top;
    const Vertex* bottom;

    // The quad of `v` when it is four vertices in the two triangles 0-1-2 and 0-2-3 and each
    // vertex's texture coordinate changes along exactly the axes its position does; else nothing.
    static std::optional<UprightQuad> Of(std::span<const Vertex> v, std::span<const int> indices);
};

}  // namespace qv
