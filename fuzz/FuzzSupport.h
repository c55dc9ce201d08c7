// What every fuzz target shares: quiet logs, the shipped assets, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace bb::fuzz {

/// Readers report bad data in log lines; thousands a second would drown the fuzzer's own.
inline void Quiet() {
    Log::SetEchoToStderr(false);
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace bb::fuzz
