// The automation view of the running world: the JSON dump, where nodes are on screen, their texts.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Rect.h"

namespace qv {

class Node;
class World;

class WorldDump {
public:
    // {"scene", "timeScale", "nodes": [{"path", "active", "rect", "text", "color", "alpha",
    //  "components": [{"type", ...fields}]}], "prefs": {key: value}}
    static std::string ToJson(const World& world);
    // A user-interface element's rectangle, else a world collider projected to the screen.
    static std::optional<Rect> ScreenRectOf(const Node& node);
    static std::optional<std::string> TextOf(const Node& node);
    static std::optional<std::string> PreferenceText(const std::string& key);
};

}  // namespace qv
