// Fuzzes the stored preference texts read at start-up: the level states, the profile counters and
// the kept daily index, each holding the input; whatever they hold, the profile starts.
#include "game/catalogue/Info.h"
#include "game/core/GameState.h"
#include "game/profile/Profile.h"
#include "tests/fuzz/CatalogueSnapshot.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = qv::fuzz::Text(data, size);
    qv::Preferences::Close();
    qv::Preferences& prefs = qv::Preferences::Instance();
    for (const char* key : {"LevelsList.Info", "Profile.Info", "LevelsList.Daily"}) prefs.SetString(key, text);
    qv::GameState state;  // a fresh run of the managers for each input
    static const qv::fuzz::CatalogueSnapshot catalogue;
    catalogue.Restore();
    qv::Profile::Init();
    if (!qv::Profile::levelsList() || qv::Profile::levelsList()->levels.empty()) __builtin_trap();
    (void)qv::Profile::levelsList()->StoredText();
    (void)qv::Profile::StoredText();
    return 0;
}
