// Reading a picture object with its defaults.
#include "game/catalogue/ImageInfo.h"

#include "engine/json/JsonValue.h"
#include "game/catalogue/JsonFields.h"

namespace qv {

// Builds one picture from the struct's defaults, overwriting the members the object has; the first
// one that can't be read ends the call with nothing and leaves the reason in `error`.
std::optional<ImageInfo> ImageInfo::FromJson(const JsonValue& object, ReadError& error) {
    if (!object.IsObject()) {
        error = {"", "expected a picture object"};
        return std::nullopt;
    }
    ImageInfo image;
    std::string kind, flip;
    bool present = false;
    if (!JsonFields::OptionalString(object, "k", kind, error)) return std::nullopt;
    // Only the exact text "c" selects a colour; absent or other text means a sprite, not an error.
    // The flip falls back to none in the same way.
    image.kind = kind == "c" ? Kind::Color : Kind::Sprite;
    if (!JsonFields::OptionalString(object, "p", image.path, error)) return std::nullopt;
    if (!JsonFields::OptionalString(object, "f", flip, error)) return std::nullopt;
    image.flip = flip == "h" ? Flip::Horizontal : flip == "v" ? Flip::Vertical : Flip::None;
    if (!JsonFields::OptionalFloat(object, "s", image.scale, present, error)) return std::nullopt;
    // Must run before "fs" is read, so that an absent "fs" inherits the play scale: "s" 0.8 alone
    // gives 0.8 for both.
    image.finishScale = image.scale;
    if (!JsonFields::OptionalFloat(object, "fs", image.finishScale, present, error)) return std::nullopt;
    if (!JsonFields::OptionalFloat(object, "minA", image.minAngle, present, error)) return std::nullopt;
    if (!JsonFields::OptionalFloat(object, "maxA", image.maxAngle, present, error)) return std::nullopt;
    if (!JsonFields::OptionalColor(object, "c", image.color, image.colorize, error)) return std::nullopt;
    return image;
}

}  // namespace qv
