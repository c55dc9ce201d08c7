// Stored date-times: a text parses only if it is exactly what the writer would have written.
#include "FuzzSupport.h"
#include "platform/clock/Clock.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bb::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = bb::fuzz::Text(data, size);
    const auto parsed = bb::ParseDateTime(text);
    if (!parsed)
        return 0;
    if (!bb::IsValidDateTime(*parsed) || bb::DateTimeToText(*parsed) != text)
        __builtin_trap();
    // Elapsed time between any two readable moments is a finite number of days.
    const double days = bb::ElapsedDays(*parsed, bb::DateTime{2026, 12, 25, 12, 0, 0});
    if (!(days == days) || days > 1e7 || days < -1e7)
        __builtin_trap();
    return 0;
}
