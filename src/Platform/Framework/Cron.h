#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

/// A schedule in UTC of six fields: second, minute, hour, day of the month, month and day of the week (0 and 7 are
/// Sunday). A field is `*` or `?`, or a list of values and ranges with optional steps, such as `0,30` or `1-5/2`.
/// Months and days may be named by their first three letters. A moment has to match all six.
class CronSchedule {
public:
    /// Throws an `Error` that names the faulty field.
    static CronSchedule Parse(std::string_view text);

    /// The last occurrence at or before a time, both in Unix seconds; nothing for a schedule that never occurs.
    std::optional<std::int64_t> Previous(std::int64_t unixSeconds) const;

private:
    using Values = std::bitset<60>;

    Values _seconds, _minutes, _hours, _days, _months, _weekdays;
};

} // namespace Platform
