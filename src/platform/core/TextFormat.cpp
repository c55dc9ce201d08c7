// Shortest round-trip float text.
#include "platform/core/TextFormat.h"

#include <charconv>

namespace bb {

std::string FloatToText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace bb
