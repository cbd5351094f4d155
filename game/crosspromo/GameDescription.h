// One game of the maker's catalogue: its pictures, texts and store link, and the game it promotes.
#pragma once

#include <string>

#include "game/localization/LocalizedString.h"

namespace qv {

// A downloadable picture: one address per language and the picture's size in pixels.
struct ImageDescription {
    LocalizedString url;
    int width = 0;
    int height = 0;
};

struct GameDescription {
    std::string id;
    ImageDescription image;  // list picture
    ImageDescription icon;
    ImageDescription promo;  // promotional picture of the cross-promotion window
    LocalizedString title;
    LocalizedString description;
    LocalizedString link;    // store page address, per language
    std::string crossPromo;  // id of the game this game promotes
};

}  // namespace qv
