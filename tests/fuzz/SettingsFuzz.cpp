// Fuzzes settings.json: any text is applied member by member or refused, never thrown out.
#include "game/core/DeploymentSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::DeploymentSettings settings;
    (void)settings.ApplyJson(qv::fuzz::Text(data, size), "settings.json");
    return 0;
}
