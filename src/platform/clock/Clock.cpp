// Date-time text, civil-day arithmetic and the process-wide clock.
#include "platform/clock/Clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace bb {
namespace {

// Converts between calendar fields and a single count of seconds since 1970-01-01, and holds the
// pointer behind the process-wide clock. Parsing reads plain digits first and then checks ranges,
// so a value it returns is a real date. The manual clock stores the count plus a fraction and
// rebuilds the fields on each Now, while the system clock fills them from local time. The
// arithmetic knows no time zone or daylight saving, so a day is 86400 seconds long.
constexpr int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1-12, since it indexes the table; IsValidDateTime tests the month before it
// calls this.
int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads `count` ASCII digits; rejects signs, spaces and anything else sscanf would let through.
bool ReadDigits(std::string_view text, size_t at, size_t count, int32_t& out) {
    // The caller must know that the range lies inside the text, as ParseDateTime does from its
    // length test. The result is stored only after the last digit passes, so a failure leaves
    // `out` alone.
    int32_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

DateTime CivilFromSeconds(int64_t seconds) {
    // Floor division so that times before 1970 land on the right day.
    int64_t days = seconds / kSecondsPerDay;
    int64_t secondOfDay = seconds % kSecondsPerDay;
    // Division truncates toward zero, so -1 gives day 0 and remainder -1; this turns it into day
    // -1, second 86399, which is 1969-12-31T23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    // Shifts day 0 to 0000-03-01, the start of a 400-year era of 146097 days.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1
    // = 145999 gives year 399; without the last term it would give 400.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Day 31 of the counted year gives (155 + 2) / 153 = 1, so April, and the line for Day then
    // yields 31 - 31 + 1 = 1.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // March = 0
    DateTime out;
    out.Day = static_cast<int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    out.Month = static_cast<int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a year counted from the March before, so their calendar year is
    // one higher.
    out.Year = static_cast<int32_t>(yearOfEra + era * 400 + (out.Month <= 2 ? 1 : 0));
    out.Hour = static_cast<int32_t>(secondOfDay / 3600);
    out.Minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    out.Second = static_cast<int32_t>(secondOfDay % 60);
    return out;
}

int64_t SecondsFromCivil(const DateTime& t) {
    return DaysFromCivil(t.Year, t.Month, t.Day) * kSecondsPerDay + t.Hour * 3600 + t.Minute * 60 +
           t.Second;
}

// Built on first use, so the clock can be read even while other globals are being constructed.
const SystemClock& TheSystemClock() {
    static const SystemClock clock;
    return clock;
}

const Clock* g_current = nullptr;

}  // namespace

std::string DateTimeToText(const DateTime& t) {
    // Six int fields of at most 11 characters, five separators and the terminator need 72 bytes,
    // so even invalid fields fit.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return buffer;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    // Positions in "YYYY-MM-DDTHH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    DateTime t;
    if (!ReadDigits(text, 0, 4, t.Year) || !ReadDigits(text, 5, 2, t.Month) ||
        !ReadDigits(text, 8, 2, t.Day) || !ReadDigits(text, 11, 2, t.Hour) ||
        !ReadDigits(text, 14, 2, t.Minute) || !ReadDigits(text, 17, 2, t.Second)) {
        return std::nullopt;
    }
    // Digits alone would let 2026-02-30 through.
    if (!IsValidDateTime(t)) {
        return std::nullopt;
    }
    return t;
}

bool IsValidDateTime(const DateTime& t) {
    return t.Month >= 1 && t.Month <= 12 && t.Day >= 1 && t.Day <= DaysInMonth(t.Year, t.Month) &&
           t.Hour >= 0 && t.Hour <= 23 && t.Minute >= 0 && t.Minute <= 59 && t.Second >= 0 &&
           t.Second <= 59;
}

int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day) {
    // Counts from March so that the leap day falls at the end of the counted year.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Floors for negative years: -1 belongs to era -1 as its year 399, where plain division would
    // give era 0 and year -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    // 1 January has month index 10 and becomes day 306. For 1970-01-01 the era is 4 and the sum
    // 584388 + 135080 - 719468 = 0.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

double ElapsedDays(const DateTime& from, const DateTime& to) {
    const int64_t seconds = SecondsFromCivil(to) - SecondsFromCivil(from);
    return static_cast<double>(seconds) / static_cast<double>(kSecondsPerDay);
}

const Clock& Clock::Current() {
    return g_current != nullptr ? *g_current : TheSystemClock();
}

void Clock::SetCurrent(const Clock* clock) {
    g_current = clock;
}

DateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTime t;
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second would not parse back
    return t;
}

ManualClock::ManualClock(const DateTime& start) {
    Set(start);
}

DateTime ManualClock::Now() const {
    return CivilFromSeconds(seconds_);
}

void ManualClock::Set(const DateTime& time) {
    seconds_ = SecondsFromCivil(time);
    fraction_ = 0.0;
}

void ManualClock::AdvanceSeconds(double seconds) {
    const double total = fraction_ + seconds;
    // Floor, not truncation, keeps the fraction in [0, 1) when moving back: 0.25 - 0.5 = -0.25
    // takes off one whole second and leaves 0.75.
    const double whole = std::floor(total);
    seconds_ += static_cast<int64_t>(whole);
    fraction_ = total - whole;
}

}  // namespace bb
