// Pieces of the house ads' full-screen screens: the picture of linked tiles and the close button.
#pragma once

#include <string>

#include "engine/math/Vec2.h"

namespace qv {
class Button;
class Node;
}  // namespace qv

namespace qv::platform::detail {

// Five numbered tiles linked in a row ("Tile0" to "Tile4"): the house ads' picture.
Node* AddTilesArt(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, float tile);

// A pill-shaped close button in the top-right corner of a full-screen ad.
Button* AddCloseButton(Node* parent, const std::string& name, const std::string& caption);

}  // namespace qv::platform::detail
