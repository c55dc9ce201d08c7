// Local wall-clock date-time: fixed text form, day arithmetic, and a settable clock seam.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bb {

/// A local wall-clock date-time (proleptic Gregorian calendar, no time zone attached).
struct DateTime {
    int32_t Year = 1970;
    int32_t Month = 1;  // 1-12
    int32_t Day = 1;    // 1-31
    int32_t Hour = 0;   // 0-23
    int32_t Minute = 0;
    int32_t Second = 0;

    bool operator==(const DateTime&) const = default;
};

/// "2026-12-23T14:05:09", the same whatever the locale. Only years 0-9999 parse back.
std::string DateTimeToText(const DateTime& time);

/// The inverse of DateTimeToText: exactly that form with in-range fields, anything else is nullopt.
std::optional<DateTime> ParseDateTime(std::string_view text);

/// True when every field is in range (day checked against the month, leap years included).
bool IsValidDateTime(const DateTime& time);

/// Days since 1970-01-01 of a civil date (negative before it).
int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day);

/// `to` minus `from` in fractional days; negative when `to` is earlier.
double ElapsedDays(const DateTime& from, const DateTime& to);

/// Where the engine reads "now" from. The system one in the game, a manual one in tests.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;

    /// The process-wide clock; a SystemClock unless one was installed.
    static const Clock& Current();
    /// Installs a clock the caller keeps alive; nullptr restores the system clock.
    static void SetCurrent(const Clock* clock);
};

/// Local time of this machine.
class SystemClock : public Clock {
  public:
    DateTime Now() const override;
};

/// A clock that moves only when told to.
class ManualClock : public Clock {
  public:
    explicit ManualClock(const DateTime& start = DateTime{2000, 1, 1, 0, 0, 0});

    DateTime Now() const override;
    /// Expects a valid date-time; also drops any fraction of a second built up so far.
    void Set(const DateTime& time);
    /// Moves the clock on (or back, when negative); fractions of a second accumulate.
    void AdvanceSeconds(double seconds);

  private:
    int64_t seconds_ = 0;    // since 1970-01-01T00:00:00 on the wall clock
    double fraction_ = 0.0;  // [0, 1)
};

}  // namespace bb
