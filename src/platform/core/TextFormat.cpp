// Shortest round-trip float text.
#include "platform/core/TextFormat.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace bb {

std::string FloatToText(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // A standard library without float to_chars: the fewest digits that read back as the value,
    // in to_chars' plain-or-exponent choice as %g makes it.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value)
            break;
    }
    return buffer;
#endif
}

}  // namespace bb
