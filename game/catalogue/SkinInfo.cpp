// Reading a skin object and the colour of each role.
#include "game/catalogue/SkinInfo.h"

#include "engine/json/JsonValue.h"
#include "game/catalogue/JsonFields.h"

namespace qv {
namespace {

// Fills a skin from JSON and answers which colour belongs to a role. The table pairs each JSON
// name with a pointer to the SkinInfo field it fills, and FromJson walks it, so one loop reads the
// colours. GetColor maps roles to the same fields separately, through a switch.
struct ColorMember {
    const char* name;
    Color SkinInfo::*field;
};

// A new colour field needs a row here to be read and a case in GetColor to be reachable by role;
// without the row it stays white whatever the JSON says.
constexpr ColorMember kColorMembers[] = {
    {"backgroundColor", &SkinInfo::backgroundColor},
    {"imagesColor", &SkinInfo::imagesColor},
    {"images3DColor", &SkinInfo::images3DColor},
    {"selectionColor", &SkinInfo::selectionColor},
    {"windowsBackgroundColor", &SkinInfo::windowsBackgroundColor},
    {"windowsFrameColor", &SkinInfo::windowsFrameColor},
    {"windowsTextColor", &SkinInfo::windowsTextColor},
    {"windowsButtonsColor", &SkinInfo::windowsButtonsColor},
    {"windowsSelectionColor", &SkinInfo::windowsSelectionColor},
    {"windowsButtonsFillColor", &SkinInfo::windowsButtonsFillColor},
    {"windowsButtonsFrameColor", &SkinInfo::windowsButtonsFrameColor},
    {"listImagesColor", &SkinInfo::listImagesColor},
    {"listItemsColor", &SkinInfo::listItemsColor},
    {"listSelectionColor", &SkinInfo::listSelectionColor},
    {"listFrameColor", &SkinInfo::listFrameColor},
};

}  // namespace

Color SkinInfo::GetColor(SkinColor skinColor) const {
    switch (skinColor) {
        case SkinColor::Background: return backgroundColor;
        case SkinColor::Images: return imagesColor;
        case SkinColor::Selection: return selectionColor;
        case SkinColor::WindowsBackground: return windowsBackgroundColor;
        case SkinColor::WindowsFrame: return windowsFrameColor;
        case SkinColor::WindowsText: return windowsTextColor;
        case SkinColor::WindowsButtons: return windowsButtonsColor;
        case SkinColor::WindowsSelection: return windowsSelectionColor;
        case SkinColor::ListImages: return listImagesColor;
        case SkinColor::ListItems: return listItemsColor;
        case SkinColor::ListSelection: return listSelectionColor;
        case SkinColor::ListFrame: return listFrameColor;
        case SkinColor::WindowsButtonsFill: return windowsButtonsFillColor;
        case SkinColor::WindowsButtonsFrame: return windowsButtonsFrameColor;
        case SkinColor::Images3D: return images3DColor;
    }
    // Reached for numbers outside the enum, such as 15, which the int overload casts without a
    // range check.
    return Color::White();
}

std::optional<SkinInfo> SkinInfo::FromJson(const JsonValue& object, ReadError& error) {
    if (!object.IsObject()) {
        error = {"", "expected a skin object"};
        return std::nullopt;
    }
    SkinInfo skin;
    if (!JsonFields::OptionalString(object, "background", skin.background, error)) return std::nullopt;
    for (const ColorMember& member : kColorMembers) {
        bool present = false;
        // `present` is dropped because an absent colour just keeps its white default. A malformed
        // one still rejects the whole skin.
        if (!JsonFields::OptionalColor(object, member.name, skin.*member.field, present, error)) return std::nullopt;
    }
    return skin;
}

}  // namespace qv
