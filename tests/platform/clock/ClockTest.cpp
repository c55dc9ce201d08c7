// Date-time text form, strict parsing, day arithmetic and the installable clock.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/clock/Clock.h"

namespace bb {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DateTime. Failed comparisons then print the date text and not the raw bytes.
void PrintTo(const DateTime& t, std::ostream* out) {
    *out << DateTimeToText(t);
}

TEST(DateTimeText, RoundTripsThroughTheFixedForm) {
    EXPECT_EQ(DateTimeToText(DateTime{2026, 12, 23, 14, 5, 9}), "2026-12-23T14:05:09");
    // The samples reach both ends of the four-digit year, 1 and 9999, as well as a leap day and
    // the last second of a day.
    const DateTime samples[] = {
        {2026, 12, 23, 14, 5, 9},  {2024, 2, 29, 23, 59, 59},  {2000, 1, 1, 0, 0, 0},
        {1999, 12, 31, 12, 30, 1}, {9999, 12, 31, 23, 59, 59}, {1, 1, 1, 0, 0, 0},
    };
    for (const DateTime& t : samples) {
        const std::optional<DateTime> back = ParseDateTime(DateTimeToText(t));
        ASSERT_TRUE(back.has_value()) << DateTimeToText(t);
        EXPECT_EQ(*back, t);
    }
}

TEST(DateTimeText, RejectsAnythingButTheExactValidForm) {
    // Covers wrong layouts, signs or blanks in place of digits, and fields out of range, including
    // February 29 in years without one. The last entry gives its length explicitly: 19 valid
    // characters and a trailing NUL, which a plain literal would lose.
    const std::string_view bad[] = {
        "",
        "12/23/2026 2:05:09 PM",
        "23.12.2026 14:05:09",
        "2026-12-23 14:05:09",
        "2026-12-23T14:05:09Z",
        "2026-12-23T14:05:09 ",
        " 2026-12-23T14:05:09",
        "2026-12-23T14:05",
        "2026-12-23",
        "2026-1-23T14:05:09",
        "+026-12-23T14:05:09",
        "2026-12-23T14:-5:09",
        "2026-12-23T14:05: 9",
        "2026-12-23t14:05:09",
        "2026/12/23T14:05:09",
        "2026-00-10T00:00:00",
        "2026-13-01T00:00:00",
        "2026-12-00T00:00:00",
        "2026-12-32T00:00:00",
        "2026-04-31T00:00:00",
        "2026-02-29T00:00:00",
        "1900-02-29T00:00:00",
        "2026-12-23T24:00:00",
        "2026-12-23T23:60:00",
        "2026-12-23T23:59:60",
        std::string_view("2026-12-23T14:05:09\0", 20),
    };
    for (std::string_view text : bad) {
        EXPECT_FALSE(ParseDateTime(text).has_value()) << '"' << text << '"';
    }
    // 2000 is a leap year because it divides by 400, while 1900 above is not.
    EXPECT_TRUE(ParseDateTime("2000-02-29T00:00:00").has_value());
    EXPECT_TRUE(ParseDateTime("2024-02-29T00:00:00").has_value());
}

TEST(ElapsedDays, CountsAcrossMonthYearAndLeapBoundaries) {
    struct Case {
        DateTime from;
        DateTime to;
        double days;
    };
    // The result is signed and keeps the time of day as a fraction: from January 2 at noon back to
    // December 31 at midnight is -2.5. The century rows differ on purpose: 2000 has 366 days, and
    // 2100 has no February 29.
    const Case cases[] = {
        {{2026, 5, 5, 10, 0, 0}, {2026, 5, 5, 10, 0, 0}, 0.0},
        {{2026, 1, 31, 0, 0, 0}, {2026, 2, 1, 0, 0, 0}, 1.0},
        {{2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}, 2.0},
        {{2023, 2, 28, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}, 1.0},
        {{2100, 2, 28, 0, 0, 0}, {2100, 3, 1, 0, 0, 0}, 1.0},
        {{2000, 1, 1, 0, 0, 0}, {2001, 1, 1, 0, 0, 0}, 366.0},
        {{1900, 1, 1, 0, 0, 0}, {1901, 1, 1, 0, 0, 0}, 365.0},
        {{2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 1, 0, 0}, 2.0 / 24.0},
        {{1969, 12, 31, 12, 0, 0}, {1970, 1, 1, 12, 0, 0}, 1.0},
        {{2026, 12, 23, 14, 5, 9}, {2026, 12, 23, 14, 5, 10}, 1.0 / 86400.0},
        {{2027, 1, 2, 12, 0, 0}, {2026, 12, 31, 0, 0, 0}, -2.5},
        {{2024, 3, 1, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}, -1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ElapsedDays(c.from, c.to), c.days)
            << DateTimeToText(c.from) << " -> " << DateTimeToText(c.to);
    }
    // Day 0 is 1970-01-01 and earlier dates are negative. 2000-01-01 is day 10957, and the 31 + 29
    // days of January and February 2000 bring March 1 to 11017.
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(DaysFromCivil(1969, 12, 31), -1);
}

class ClockSeam : public ::testing::Test {
  protected:
    // The current clock is global and set by pointer, and the manual clocks are locals of the test
    // bodies. Clearing it here keeps a later test from reading a clock that is gone.
    void TearDown() override { Clock::SetCurrent(nullptr); }
};

TEST_F(ClockSeam, InstalledManualClockIsWhatCurrentReads) {
    ManualClock manual(DateTime{2024, 2, 28, 23, 59, 59});
    Clock::SetCurrent(&manual);
    EXPECT_EQ(Clock::Current().Now(), (DateTime{2024, 2, 28, 23, 59, 59}));

    manual.AdvanceSeconds(0.6);
    EXPECT_EQ(Clock::Current().Now().Second, 59);  // fractions do not round up early
    // The two steps of 0.6 add up to 1.2 seconds, so the fraction of the first must have been
    // kept. The second step crosses midnight into the leap day.
    manual.AdvanceSeconds(0.6);
    EXPECT_EQ(Clock::Current().Now(), (DateTime{2024, 2, 29, 0, 0, 0}));

    // 366 days from February 29, 2024 end on March 1, 2025, as February 2025 has only 28 days.
    manual.AdvanceSeconds(86400.0 * 366);
    EXPECT_EQ(Clock::Current().Now(), (DateTime{2025, 3, 1, 0, 0, 0}));
    // 60 days back from March 1 is December 31, and the extra second lands on the evening of the
    // 30th.
    manual.AdvanceSeconds(-86400.0 * 60 - 1.0);
    EXPECT_EQ(Clock::Current().Now(), (DateTime{2024, 12, 30, 23, 59, 59}));

    // Starts one second before day 0, so the step goes from a negative day count to zero.
    manual.Set(DateTime{1969, 12, 31, 23, 59, 59});
    manual.AdvanceSeconds(1.0);
    EXPECT_EQ(Clock::Current().Now(), (DateTime{1970, 1, 1, 0, 0, 0}));
}

TEST_F(ClockSeam, NullRestoresTheSystemClock) {
    ManualClock manual;
    Clock::SetCurrent(&manual);
    Clock::SetCurrent(nullptr);
    EXPECT_NE(&Clock::Current(), &manual);
    // A different address alone would not show which clock took over, so the type is checked as
    // well.
    EXPECT_NE(dynamic_cast<const SystemClock*>(&Clock::Current()), nullptr);
    const DateTime now = Clock::Current().Now();
    EXPECT_TRUE(IsValidDateTime(now)) << DateTimeToText(now);
    EXPECT_GE(now.Year, 2024);
}

}  // namespace bb
