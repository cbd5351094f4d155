// One track of the music playlist, and the reader of the playlist resource.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/localization/LocalizedString.h"

namespace qv {

struct MusicInfo {
    int num = 0;       // 1-based position in the playlist
    std::string name;  // resource name under "Music/"
    LocalizedString title;

    // Reads {"music": [{"name": ..., "title": {...}}, ...]} in playlist order. Throws ResourceError
    // naming `resource` and the member at fault when the text is not such an object.
    static std::vector<MusicInfo> ReadList(std::string_view text, std::string_view resource);
};

}  // namespace qv
