// Fuzzes daily bundle archives: opening the zip, then the checks a bundle passes before it is
// cached (its level parses, every picture is there and decodes).
#include "engine/net/BundleArchive.h"
#include "game/daily/DailyLevels.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::BundleArchive bundle = qv::BundleArchive::Open({data, size});
    if (!bundle.ok()) return 0;
    if (bundle.UnpackedBytes() > qv::BundleArchive::kMaxUnpackedBytes) __builtin_trap();
    for (const std::string& name : bundle.EntryNames()) (void)bundle.Entry(name);
    (void)qv::DailyLevels::CheckBundle(bundle);
    return 0;
}
