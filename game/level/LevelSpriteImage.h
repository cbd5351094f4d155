// A level picture drawn from the sprite its record names: from the level's bundle for a daily
// level, else from the packed "Levels/Images/" folder.
#pragma once

#include "game/level/LevelImage.h"

namespace qv {

class LevelSpriteImage : public LevelImage {
    QV_COMPONENT(LevelSpriteImage)

public:
    // Largest side of a picture in world units at scale 1.
    static constexpr float kPictureSize = 2.6f;

    // The picture `info.path` as a sprite scaled to kPictureSize; null when it cannot be read.
    static std::shared_ptr<const Sprite> PictureSprite(const ImageInfo& info);

protected:
    std::shared_ptr<const Sprite> LoadSprite() override;
};

}  // namespace qv
