// The list picture of a level.
#include "game/lobby/LevelPicture.h"

#include <algorithm>
#include <memory>

#include "engine/app/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/net/BundleArchive.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "game/catalogue/ImageInfo.h"
#include "game/catalogue/LevelInfo.h"
#include "game/catalogue/SkinInfo.h"
#include "game/profile/LevelProfile.h"
#include "game/profile/Profile.h"

namespace qv::LevelPicture {
namespace {

// Draws a level's second picture into one of two images, a coloured shape or a sprite, and hides
// the other. Show picks the image by kind, and LoadSprite fetches the sprite and evens out its
// size. The chosen image is turned on last, after its content is set, so a sprite that fails to
// load never appears half set up.
void Hide(Image* image) {
    if (image) image->node()->SetActive(false);
}

std::shared_ptr<const Sprite> LoadSprite(const LevelProfile& level, const std::string& path, bool fromBundle) {
    std::shared_ptr<const Sprite> loaded;
    if (fromBundle) {
        // A missing bundle, entry or block of bytes leaves `loaded` null and so ends like a packed
        // picture that was not found.
        if (level.assetBundle)
            if (auto entry = level.assetBundle->FindSprite(path))
                if (auto bytes = level.assetBundle->Entry(*entry)) loaded = Sprites::FromBytes(*bytes, path);
    } else {
        loaded = Resources::LoadSprite("Levels/Images/" + path);
    }
    if (!loaded || !loaded->valid()) return nullptr;
    // The loaded sprite is const, so the density is changed on a copy.
    auto sized = std::make_shared<Sprite>(*loaded);
    const float side = std::max(loaded->region.width, loaded->region.height);
    // A picture 1024 wide gets 200 pixels per unit and one 256 wide gets 50, so both come out 512
    // on the larger side. A side of zero keeps the density it had.
    if (side > 0) sized->pixelsPerUnit = side * 100.0f / kNativeSide;
    return sized;
}

}  // namespace

bool Show(const LevelProfile& level, bool fromBundle, Image* spriteImage, Image* colorImage, bool tintFromSkin) {
    if (!level.info || level.info->images.size() < 2) {
        Log::Warning("lobby", "level {} has no second picture to show", level.id());
        Hide(spriteImage);
        Hide(colorImage);
        return false;
    }
    const ImageInfo& image = level.info->images[1];
    Image* shown = nullptr;
    if (image.kind == ImageInfo::Kind::Color) {
        Hide(spriteImage);
        if (!colorImage) return false;
        colorImage->color = image.color;
        shown = colorImage;
    } else {
        Hide(colorImage);
        if (!spriteImage) return false;
        std::shared_ptr<const Sprite> sprite = LoadSprite(level, image.path, fromBundle);
        if (!sprite) {
            Log::Warning("lobby", "level {}: no picture \"{}\"", level.id(), image.path);
            Hide(spriteImage);
            return false;
        }
        spriteImage->sprite = sprite;
        // A colorized sprite keeps the colour the element has.
        if (!image.colorize && tintFromSkin && Profile::currentSkin())
            spriteImage->color = Profile::currentSkin()->listImagesColor;
        // Comes after the sprite is assigned, as the native size is taken from it.
        spriteImage->SetNativeSize();
        shown = spriteImage;
    }
    shown->node()->SetActive(true);
    // With an image scale of 1, a sprite's larger side ends up at 0.6 × 512, about 307 units.
    shown->node()->SetLocalScale(kListScale * image.scale);
    return true;
}

}  // namespace qv::LevelPicture
