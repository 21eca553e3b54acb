#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A calendar date and wall-clock time to the second (years 1 to 9999), with no time zone
// attached: the game keeps local times ("when the prompt was last shown") and compares their
// fields. Arithmetic is on the calendar, so adding a day keeps the clock time even across a
// daylight-saving change. Conversions to and from clock time points are in local time.
class DateTime {
public:
    // 0001-01-01 00:00:00.
    DateTime() = default;
    // Throws std::invalid_argument naming the first field out of range (February 30th, say).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The same without throwing: nothing when a field is out of range.
    static std::optional<DateTime> TryMake(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0);

    // The local time now, and the local time of a time point (truncated to the second).
    static DateTime Now();
    static DateTime FromTimePoint(std::chrono::system_clock::time_point time);
    // The time point of this local time. A time that a daylight-saving change skips or
    // repeats is resolved the way the C library's mktime resolves it.
    std::chrono::system_clock::time_point ToTimePoint() const;

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    int second() const { return second_; }

    // Throw std::out_of_range when the result falls outside years 1 to 9999.
    DateTime AddDays(std::int64_t days) const;
    DateTime AddMinutes(std::int64_t minutes) const;
    DateTime AddSeconds(std::int64_t seconds) const;
    // Seconds from `other` to this one (negative when this is earlier).
    std::int64_t SecondsSince(const DateTime& other) const;

    // "2024-02-29 13:05:09", for logs and test messages; not a culture's form.
    std::string ToIsoString() const;

    // Field by field from the year down, which is chronological order.
    auto operator<=>(const DateTime&) const = default;

private:
    static DateTime FromSecondsSinceEpoch(std::int64_t seconds);
    std::int64_t SecondsSinceEpoch() const;

    // Declared from the year down so that the defaulted comparison is chronological.
    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
};

}  // namespace engine
