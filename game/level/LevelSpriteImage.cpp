// Sprite pictures: the record's sprite from the daily bundle or the packed pictures.
#include "game/level/LevelSpriteImage.h"

#include <algorithm>

#include "engine/app/Resources.h"
#include "engine/core/Log.h"
#include "engine/net/BundleArchive.h"
#include "engine/render/Sprites.h"
#include "game/profile/LevelProfile.h"
#include "game/profile/Profile.h"

namespace qv {

std::shared_ptr<const Sprite> LevelSpriteImage::PictureSprite(const ImageInfo& info) {
    std::shared_ptr<const Sprite> loaded;
    const LevelProfile* level = Profile::currentLevel().get();
    if (level && level->source() == LevelSource::Web) {
        if (level->assetBundle)
            if (auto entry = level->assetBundle->FindSprite(info.path))
                if (auto bytes = level->assetBundle->Entry(*entry)) loaded = Sprites::FromBytes(*bytes, info.path);
        if (!loaded) Log::Error("level", "the level bundle has no picture \"{}\"", info.path);
    } else {
        loaded = Resources::LoadSprite("Levels/Images/" + info.path);
    }
    if (!loaded || !loaded->valid()) return nullptr;
    // The same picture at a density that makes its larger side kPictureSize units long.
    auto sized = std::make_shared<Sprite>(*loaded);
    const float side = std::max(loaded->region.width, loaded->region.height);
    if (side > 0) sized->pixelsPerUnit = side / kPictureSize;
    return sized;
}

std::shared_ptr<const Sprite> LevelSpriteImage::LoadSprite() { return PictureSprite(info); }

}  // namespace qv
