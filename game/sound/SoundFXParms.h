// One request to play an effect: its name, a delay in game seconds, and whether to play it once loaded.
#pragma once

#include <string>

namespace qv {

struct SoundFXParms {
    std::string name;
    float delay = 0;
    bool play = true;
};

}  // namespace qv
