// The catalogue as read once from the fixture assets, put back before each input: merging a daily
// index adds to it, and reading the resources again for every input would slow the fuzzer down.
#pragma once

#include "game/catalogue/Info.h"

namespace qv::fuzz {

class CatalogueSnapshot {
public:
    CatalogueSnapshot() {
        Info::Reset();
        Info::Init();
        specialSkins_ = Info::specialSkins;
        skins_ = Info::skins;
        episodes_ = Info::episodes;
        themes_ = Info::themes;
    }
    void Restore() const {
        Info::specialSkins = specialSkins_;
        Info::skins = skins_;
        Info::episodes = episodes_;
        Info::themes = themes_;
    }

private:
    std::vector<SkinInfo> specialSkins_, skins_;
    std::vector<EpisodeInfo> episodes_;
    std::deque<ThemeInfo> themes_;
};

}  // namespace qv::fuzz
