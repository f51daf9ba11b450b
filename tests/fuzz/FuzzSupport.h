#pragma once
// Shared set-up of the fuzz targets: a quiet log and the real assets, once per process.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Every target reads hostile text on purpose: its error lines are expected and not echoed.
inline void Quiet() {
    static const bool done = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error, false);
        engine::Resources::SetAssetsDir(MARAUDERS_FUZZ_ASSETS);
        return true;
    }();
    (void)done;
    // The log keeps its recent lines: clear them so a long run does not grow.
    engine::Log::Reset();
}

}  // namespace fuzz
