/*
 * Validates calendar times, shifts them and converts them to and from the system clock. Arithmetic
 * turns the fields into seconds from 1970-01-01 with no time zone, adds the step and converts
 * back, so month lengths and leap years are handled by the day-count functions alone. Time points
 * instead go through the C library's local-time calls. The constructor and TryMake share
 * InvalidField, so they accept the same dates.
 */
#include "engine/platform/DateTime.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace engine {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be within 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back: the
// well-known era-based conversion (eras of 400 years repeat exactly).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    // Integer division rounds towards zero; taking off 399 first makes negative years round down,
    // so year -1 falls in era -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // With March as month 0, this gives the days before the month: 0 for March, (153 + 2) / 5 = 31
    // for April.
    const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Removes the leap days before dividing by 365. The last term handles the era's final day:
    // 146096 becomes 146096 - 100 + 4 - 1 = 145999, which gives year 399 rather than 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula: day 31 gives (155 + 2) / 153 = 1, which is April, and the day
    // comes out as 31 - 31 + 1 = 1.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yearOfEra + era * 400 + (m <= 2);
}

// Years 1 to 9999 span about 3.2e11 seconds, so a step beyond this is out of range whatever
// it is added to; checking first keeps the sums from overflowing.
constexpr std::int64_t kMaxStepSeconds = 400'000'000'000;

[[noreturn]] void ThrowOutOfRange() {
    throw std::out_of_range("DateTime: result outside years 1 to 9999");
}

// The first field out of range, or null.
const char* InvalidField(int year, int month, int day, int hour, int minute, int second) {
    // The order matters: year and month must pass before DaysInMonth can be called with them.
    if (year < 1 || year > 9999) return "year";
    if (month < 1 || month > 12) return "month";
    if (day < 1 || day > DaysInMonth(year, month)) return "day";
    if (hour < 0 || hour > 23) return "hour";
    if (minute < 0 || minute > 59) return "minute";
    if (second < 0 || second > 59) return "second";
    return nullptr;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {
    if (const char* field = InvalidField(year, month, day, hour, minute, second)) {
        char text[96];
        std::snprintf(text, sizeof text, "DateTime: %04d-%02d-%02d %02d:%02d:%02d has no such %s",
                      year, month, day, hour, minute, second, field);
        throw std::invalid_argument(text);
    }
}

std::optional<DateTime> DateTime::TryMake(int year, int month, int day, int hour, int minute,
                                          int second) {
    // Checking first means the constructor below does not throw for a bad field.
    if (InvalidField(year, month, day, hour, minute, second)) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second);
}

DateTime DateTime::Now() {
    return FromTimePoint(std::chrono::system_clock::now());
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point time) {
    // Rounds down rather than towards zero, so half a second before the epoch belongs to second
    // -1.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch();
    const auto t = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        throw std::out_of_range("DateTime: time point out of range");
    }
    const int year = local.tm_year + 1900;
    if (year < 1 || year > 9999) throw std::out_of_range("DateTime: time point out of range");
    // A leap second (tm_sec 60) is shown as the second before it.
    return DateTime(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec > 59 ? 59 : local.tm_sec);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    std::tm local{};
    // tm counts years from 1900 and months from 0.
    local.tm_year = year_ - 1900;
    local.tm_mon = month_ - 1;
    local.tm_mday = day_;
    local.tm_hour = hour_;
    local.tm_min = minute_;
    local.tm_sec = second_;
    local.tm_isdst = -1;  // let the time zone rules decide
    const std::time_t t = std::mktime(&local);
    return std::chrono::system_clock::time_point(std::chrono::seconds(t));
}

std::int64_t DateTime::SecondsSinceEpoch() const {
    return DaysFromCivil(year_, month_, day_) * kSecondsPerDay + hour_ * 3600 + minute_ * 60 +
           second_;
}

DateTime DateTime::FromSecondsSinceEpoch(std::int64_t seconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Division rounds towards zero, so times before 1970 leave a negative rest. For -1 the rest
    // becomes 86399 and the day -1: 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, year, month, day);
    // Tested before the year is narrowed to int, and so that callers get out_of_range rather than
    // the constructor's invalid_argument.
    if (year < 1 || year > 9999) ThrowOutOfRange();
    return DateTime(static_cast<int>(year), month, day, static_cast<int>(rest / 3600),
                    static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    if (seconds > kMaxStepSeconds || seconds < -kMaxStepSeconds) ThrowOutOfRange();
    return FromSecondsSinceEpoch(SecondsSinceEpoch() + seconds);
}

DateTime DateTime::AddMinutes(std::int64_t minutes) const {
    // The limit is applied in minutes, before the multiplication, which could otherwise overflow.
    if (minutes > kMaxStepSeconds / 60 || minutes < -kMaxStepSeconds / 60) ThrowOutOfRange();
    return AddSeconds(minutes * 60);
}

DateTime DateTime::AddDays(std::int64_t days) const {
    // 400'000'000'000 / 86400 gives a limit of 4629629 days, more than the whole supported range.
    const std::int64_t limit = kMaxStepSeconds / kSecondsPerDay;
    if (days > limit || days < -limit) ThrowOutOfRange();
    return AddSeconds(days * kSecondsPerDay);
}

// A difference of calendar fields: noon to noon is 86400 seconds even when the clocks change in
// between.
std::int64_t DateTime::SecondsSince(const DateTime& other) const {
    return SecondsSinceEpoch() - other.SecondsSinceEpoch();
}

std::string DateTime::ToIsoString() const {
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year_, month_, day_, hour_,
                  minute_, second_);
    return text;
}

}  // namespace engine
