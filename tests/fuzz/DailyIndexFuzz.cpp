// Fuzzes the daily index: un-wrapping the served text, then merging it into a fresh profile.
#include "game/catalogue/Info.h"
#include "game/daily/DailyLevels.h"
#include "game/core/GameState.h"
#include "game/profile/Profile.h"
#include "tests/fuzz/CatalogueSnapshot.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::Preferences::Close();
    qv::GameState state;  // a fresh run of the managers for each input
    static const qv::fuzz::CatalogueSnapshot catalogue;
    catalogue.Restore();
    qv::Profile::Init();
    const size_t before = qv::Profile::levelsList()->levels.size();
    const std::string index = qv::DailyLevels::UnwrapIndex(std::string(qv::fuzz::Text(data, size)));
    const bool merged = qv::Profile::levelsList()->AddNewLevels(index);
    // A refused index merges nothing; a merge never drops a level.
    if (qv::Profile::levelsList()->levels.size() < before) __builtin_trap();
    if (!merged && qv::Profile::levelsList()->levels.size() != before) __builtin_trap();
    (void)qv::Profile::levelsList()->StoredText();
    return 0;
}
