// The colour roles by which interface elements ask a skin for a colour.
#pragma once

namespace qv {

enum class SkinColor {
    Background = 0,
    Images = 1,
    Selection = 2,
    WindowsBackground = 3,
    WindowsFrame = 4,
    WindowsText = 5,
    WindowsButtons = 6,
    WindowsSelection = 7,
    ListImages = 8,
    ListItems = 9,
    ListSelection = 10,
    ListFrame = 11,
    WindowsButtonsFill = 12,
    WindowsButtonsFrame = 13,
    Images3D = 14,
};

}  // namespace qv
