// Copying a template's place: a copy made from the template's prefab takes the template's local
// position, rotation and scale, and its rectangle's anchors, pivot, position and size.
#pragma once

namespace qv {

class Node;

void CopyLocalLayout(const Node& from, Node& to);

}  // namespace qv
