/*
 * Checks DateTime against fixed expected dates: which field values are refused and with what
 * message, how adding seconds, minutes and days carries across months and years, how values order,
 * and how they convert to and from system clock points in local time. The tests share no state, so
 * their order does not matter.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace {

using engine::DateTime;

TEST(DateTimeTest, RefusesDatesThatDoNotExist) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* error;
    };
    const Case cases[] = {
        {2024, 2, 30, 0, 0, 0, "DateTime: 2024-02-30 00:00:00 has no such day"},
        {2023, 2, 29, 0, 0, 0, "DateTime: 2023-02-29 00:00:00 has no such day"},
        {1900, 2, 29, 0, 0, 0, "DateTime: 1900-02-29 00:00:00 has no such day"},
        {2024, 4, 31, 0, 0, 0, "DateTime: 2024-04-31 00:00:00 has no such day"},
        {2024, 13, 1, 0, 0, 0, "DateTime: 2024-13-01 00:00:00 has no such month"},
        {2024, 0, 1, 0, 0, 0, "DateTime: 2024-00-01 00:00:00 has no such month"},
        {0, 1, 1, 0, 0, 0, "DateTime: 0000-01-01 00:00:00 has no such year"},
        {10000, 1, 1, 0, 0, 0, "DateTime: 10000-01-01 00:00:00 has no such year"},
        {2024, 1, 1, 24, 0, 0, "DateTime: 2024-01-01 24:00:00 has no such hour"},
        {2024, 1, 1, 0, -1, 0, "DateTime: 2024-01-01 00:-1:00 has no such minute"},
        {2024, 1, 1, 0, 0, 60, "DateTime: 2024-01-01 00:00:60 has no such second"},
    };
    for (const Case& c : cases) {
        // Both ways of building a date must refuse the same rows: TryMake by an empty result, the
        // constructor by throwing, with a message that matches to the character.
        EXPECT_FALSE(DateTime::TryMake(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.error;
        try {
            DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // 2000 is a leap year because it divides by 400; 1900 in the table above does not and is
    // refused.
    EXPECT_TRUE(DateTime::TryMake(2000, 2, 29));
    EXPECT_TRUE(DateTime::TryMake(9999, 12, 31, 23, 59, 59));
}

TEST(DateTimeTest, CalendarArithmetic) {
    const DateTime start(2024, 2, 28, 23, 30, 0);
    EXPECT_EQ(start.AddDays(1), DateTime(2024, 2, 29, 23, 30, 0));
    EXPECT_EQ(start.AddDays(2), DateTime(2024, 3, 1, 23, 30, 0));
    // This span contains 29 February 2024, so a full year takes 366 days here.
    EXPECT_EQ(start.AddDays(366), DateTime(2025, 2, 28, 23, 30, 0));
    EXPECT_EQ(start.AddMinutes(30), DateTime(2024, 2, 29, 0, 0, 0));
    EXPECT_EQ(start.AddMinutes(-1441), DateTime(2024, 2, 27, 23, 29, 0));
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(-1), DateTime(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(DateTime(1970, 1, 1).AddDays(-1), DateTime(1969, 12, 31));
    // 3652058 days lead from the first accepted day to the last, so one step crosses the whole
    // range.
    EXPECT_EQ(DateTime(1, 1, 1).AddDays(3652058), DateTime(9999, 12, 31));
    EXPECT_EQ(DateTime(2100, 2, 28).AddDays(1), DateTime(2100, 3, 1));
    EXPECT_EQ(start.AddDays(1).SecondsSince(start), 86400);
    // 1441 minutes are 86460 seconds; the sign is negative because the argument is the later
    // moment.
    EXPECT_EQ(start.SecondsSince(start.AddMinutes(1441)), -86460);

    EXPECT_THROW(DateTime(1, 1, 1).AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 31, 23, 59, 59).AddSeconds(1), std::out_of_range);
    // Counts this large overflow 64 bits once turned into seconds, so they must end in the range
    // error and not in a wrapped date.
    EXPECT_THROW(DateTime(2024, 1, 1).AddDays(INT64_MAX), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1).AddMinutes(INT64_MIN), std::out_of_range);
}

TEST(DateTimeTest, ComparesChronologically) {
    const DateTime a(2024, 5, 31, 23, 59, 59);
    const DateTime b(2024, 6, 1, 0, 0, 0);
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    EXPECT_EQ(a.AddSeconds(1), b);
    EXPECT_NE(a, b);
    EXPECT_LT(DateTime(2023, 12, 31, 23, 59, 59), DateTime(2024, 1, 1));
    EXPECT_EQ(DateTime(), DateTime(1, 1, 1));
}

TEST(DateTimeTest, LocalTimePointsRoundTrip) {
    // Midday in June and in December: never inside a daylight-saving change.
    for (const DateTime& local : {DateTime(2024, 6, 15, 12, 34, 56), DateTime(2023, 12, 1, 12)}) {
        const auto point = local.ToTimePoint();
        EXPECT_EQ(DateTime::FromTimePoint(point), local) << local.ToIsoString();
        // Fractions are dropped, not rounded: 999 ms later is still the same second.
        EXPECT_EQ(DateTime::FromTimePoint(point + std::chrono::milliseconds(999)), local);
        EXPECT_EQ(DateTime::FromTimePoint(point + std::chrono::hours(24)), local.AddDays(1));
    }
    const auto before = std::chrono::system_clock::now();
    const DateTime now = DateTime::Now();
    const auto after = std::chrono::system_clock::now();
    // The bounds lose their fractions through the same conversion, and equality is allowed because
    // all three moments may fall within one second.
    EXPECT_LE(DateTime::FromTimePoint(before), now);
    EXPECT_LE(now, DateTime::FromTimePoint(after));
}

}  // namespace
