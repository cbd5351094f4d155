// Shared set-up of the fuzz targets: quiet logs, the fixture assets, in-memory preferences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/AssetFiles.h"
#include "engine/storage/Preferences.h"

namespace qv::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Logs go nowhere (a fuzzer logs millions of refusals); assets are the test fixtures.
inline void Quiet() {
    Log::SetSink([](LogLevel, std::string_view, std::string_view) {});
    AssetFiles::SetRoot(QUORVEL_FUZZ_ASSETS);
    Preferences::Instance();
}

}  // namespace qv::fuzz
