// Shortest round-trip float text.
#include "platform/core/TextFormat.h"

#include <algorithm>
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
    // A standard library without float to_chars: the fewest significant digits that read back
    // as the value, then to_chars' choice of plain or exponent form, whichever is shorter (plain
    // on a tie).
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value)
            break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    std::string exponent = buffer;
    const int power = std::atoi(exponent.c_str() + exponent.find('e') + 1);
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, digits - 1 - power),
                  static_cast<double>(value));
    std::string plain = buffer;
    return plain.size() <= exponent.size() ? plain : exponent;
#endif
}

}  // namespace bb
