// The picture of a level in the lists: the level's second image, as a tinted shape or a sprite
// from the packed pictures or from the level's bundle.
#pragma once

namespace qv {

class Image;
class LevelProfile;

namespace LevelPicture {

// Sprites are shown at a native size whose larger side is this many units, whatever the
// picture's own pixel size, so packed and downloaded pictures look alike.
inline constexpr float kNativeSide = 512;
inline constexpr float kListScale = 0.6f;

// Shows the level's second image: a Color image shows `colorImage` tinted with its colour; a
// Sprite image shows `spriteImage` with the sprite (from the bundle when `fromBundle`), tinted
// with the skin's list picture colour when it is not colorized and `tintFromSkin`, at its native
// size. The shown object is scaled 0.6 × the image's scale. False, with both hidden, when the
// level has no description, fewer than two images or the sprite cannot be loaded.
bool Show(const LevelProfile& level, bool fromBundle, Image* spriteImage, Image* colorImage, bool tintFromSkin);

}  // namespace LevelPicture
}  // namespace qv
