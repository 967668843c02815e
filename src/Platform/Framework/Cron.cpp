/*
 * Turns a cron expression into one bit set per field and searches backwards for the latest moment
 * that matches them all. `Parse` splits the text and has `ParseField` set a bit for each allowed
 * value, so `Previous` only tests bits. It walks back day by day, and within a day whose date
 * fits, second by second.
 */
#include "Platform/Framework/Cron.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Strings.h"

#include <algorithm>
#include <chrono>

namespace Platform {
namespace {

/// `names` are those of the values from `min` on.
std::bitset<60> ParseField(std::string_view field, int min, int max, std::string_view names = {}) {
    const auto number = [&](std::string_view text, int least) {
        const auto words = SplitWords(names);
        const auto name = std::ranges::find(words, ToLower(text));
        // Text that is no number becomes -1, which is below every `least` and so is refused like a
        // value out of range; this covers the empty item in `1,,2` too.
        const int value = name == words.end() ? ParseNumber<int>(text).value_or(-1) : min + int(name - words.begin());
        if (value < least || value > max)
            throw Error("\"{}\" is not a cron field of {} to {}", field, min, max);
        return value;
    };
    std::bitset<60> values;
    for (const std::string_view item : Split(field, ',')) {
        const std::size_t slash = item.find('/');
        const std::string_view range = item.substr(0, slash);
        // A step is at least 1, or the loop below would not advance.
        const int step = slash == item.npos ? 1 : number(item.substr(slash + 1), 1);
        int first = min, last = max;
        if (range != "*" && range != "?") {
            const std::size_t dash = range.find('-');
            first = number(range.substr(0, dash), min);
            // The end may not lie before the start. A single value with a step runs on to the
            // maximum: `5/15` in the minutes gives 5, 20, 35 and 50, while `5` alone gives just 5.
            last = dash != range.npos ? number(range.substr(dash + 1), first) : slash != item.npos ? max : first;
        }
        for (int value = first; value <= last; value += step)
            values.set(value);
    }
    return values;
}

} // namespace

CronSchedule CronSchedule::Parse(std::string_view text) {
    const auto fields = SplitWords(text);
    if (fields.size() != 6)
        throw Error("\"{}\" does not have the six fields of a cron expression", text);
    CronSchedule schedule;
    schedule._seconds = ParseField(fields[0], 0, 59);
    schedule._minutes = ParseField(fields[1], 0, 59);
    schedule._hours = ParseField(fields[2], 0, 23);
    schedule._days = ParseField(fields[3], 1, 31);
    schedule._months = ParseField(fields[4], 1, 12, "jan feb mar apr may jun jul aug sep oct nov dec");
    schedule._weekdays = ParseField(fields[5], 0, 7, "sun mon tue wed thu fri sat");
    // Sunday may be set as 7, as in `5-7`, but the search asks for weekdays 0 to 6.
    schedule._weekdays[0] = schedule._weekdays[0] || schedule._weekdays[7];
    return schedule;
}

std::optional<std::int64_t> CronSchedule::Previous(std::int64_t unixSeconds) const {
    using namespace std::chrono;
    // The rarest date, 29 February on a given weekday, comes round within 40 years.
    constexpr days Horizon{40 * 366};
    constexpr int LastSecond = 24 * 3600 - 1;

    const sys_seconds now{seconds(unixSeconds)};
    // Rounds down, so times before 1970 fall on the right day too.
    const sys_days today = floor<days>(now);
    for (sys_days day = today; day > today - Horizon; day -= days(1)) {
        const year_month_day date(day);
        if (!_days[unsigned(date.day())] || !_months[unsigned(date.month())] || !_weekdays[weekday(day).c_encoding()])
            continue;
        // Today counts from the given second, itself included; earlier days count from their last.
        for (int second = day == today ? int((now - today).count()) : LastSecond; second >= 0; --second) {
            if (!_hours[second / 3600])
                second -= second % 3600;
            else if (_minutes[second / 60 % 60] && _seconds[second % 60])
                return (day + seconds(second)).time_since_epoch().count();
        }
    }
    return std::nullopt;
}

} // namespace Platform
