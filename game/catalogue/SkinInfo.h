// A colour scheme with the name of its level background.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "game/catalogue/ReadError.h"
#include "game/catalogue/SkinColor.h"

namespace qv {

class JsonValue;

struct SkinInfo {
    std::string background;  // the packed object "Backgrounds/" + background (level skins only)
    Color backgroundColor = Color::White();
    Color imagesColor = Color::White();
    Color images3DColor = Color::White();
    Color selectionColor = Color::White();
    Color windowsBackgroundColor = Color::White();
    Color windowsFrameColor = Color::White();
    Color windowsTextColor = Color::White();
    Color windowsButtonsColor = Color::White();
    Color windowsSelectionColor = Color::White();
    Color windowsButtonsFillColor = Color::White();
    Color windowsButtonsFrameColor = Color::White();
    Color listImagesColor = Color::White();
    Color listItemsColor = Color::White();
    Color listSelectionColor = Color::White();
    Color listFrameColor = Color::White();

    // The colour of the role; opaque white for a value outside the roles.
    Color GetColor(SkinColor skinColor) const;
    Color GetColor(int skinColor) const { return GetColor(static_cast<SkinColor>(skinColor)); }

    // Every member is optional; a missing colour is white.
    static std::optional<SkinInfo> FromJson(const JsonValue& object, ReadError& error);
};

}  // namespace qv
