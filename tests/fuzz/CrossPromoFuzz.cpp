// Fuzzes the cross-promotion games catalogue: any text is read or refused without a fault, and
// every game read has an id.
#include "game/crosspromo/GamesCatalogue.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<qv::GamesCatalogue> catalogue = qv::GamesCatalogue::Parse(qv::fuzz::Text(data, size));
    if (!catalogue) return 0;
    for (const qv::GameDescription& game : catalogue->games) {
        if (game.id.empty()) __builtin_trap();
        (void)game.title.ToString();
        (void)game.link.ToString();
        (void)game.image.url.ToString();
    }
    return 0;
}
