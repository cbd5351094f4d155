// One picture of a level: a sprite or a tinted shape, its flip, sizes, tilt range and own colour.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "game/catalogue/ReadError.h"

namespace qv {

class JsonValue;

struct ImageInfo {
    enum class Kind { Sprite = 0, Color = 1 };
    enum class Flip { None = 0, Horizontal = 1, Vertical = 2 };

    Kind kind = Kind::Sprite;
    std::string path;  // the sprite's name
    Flip flip = Flip::None;
    float scale = 1;         // while the level is played
    float finishScale = 1;   // after it is solved
    float minAngle = -45;    // degrees; the tilt is drawn from this range
    float maxAngle = -45;
    bool colorize = false;   // true when the record gives a colour
    Color color = Color::White();

    // Picture object: "k" ("c" = colour), "p", "f" ("h"/"v"), "s", "fs" (default: scale),
    // "minA"/"maxA" (default −45), "c" (colour).
    static std::optional<ImageInfo> FromJson(const JsonValue& object, ReadError& error);
};

}  // namespace qv
