// The place of a downloaded picture on a screen: an image element that stays invisible until the
// picture arrives, and the loading indicator over it that shows the download's progress.
#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "game/catalogue/SkinColor.h"

namespace qv {

class Image;
class LoadingIndicator;
class Node;

struct PicturePlace {
    Image* image = nullptr;
    LoadingIndicator* indicator = nullptr;

    // Under `parent` at `position`: the image "<name>" of `size` and the indicator
    // "<name>LoadingIndicator", `indicatorWidth` wide, its caption in the skin colour `role`.
    static PicturePlace Add(Node* parent, const std::string& name, Vec2 position, Vec2 size, float indicatorWidth,
                            SkinColor role);
};

}  // namespace qv
