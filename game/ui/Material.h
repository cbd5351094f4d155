// A drawing material: a shader name and its colour properties ("_Color", "_Color2"). Elements
// share a material through a pointer until one of them takes a private copy.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace qv {

struct Material {
    std::string shader;
    std::map<std::string, Color, std::less<>> colors;

    Color GetColor(std::string_view name) const {
        auto it = colors.find(name);
        return it == colors.end() ? Color::White() : it->second;
    }
    void SetColor(std::string name, Color color) { colors[std::move(name)] = color; }
};

}  // namespace qv
