/*
 * Does calendar arithmetic on Unix timestamps, with day, week and month limits in UTC, and adds
 * helpers for bit masks, encryption, device shape and version numbers. Timestamps are rounded down
 * to seconds and days by ToTimePoint and DayOf, on which the comparisons build. Server time is the
 * device clock plus an offset held for the run, which is 0 until SetServerSecondsOffset is called.
 * The functions about today differ in which of the two clocks they read, so check that before
 * swapping one for another.
 */
#include "GameBase/Utils.h"

#include "GameBase/Cipher.h"
#include "GameBase/StringUtils.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Locale.h"
#include "Platform/Render/Camera.h"

#include <fmt/format.h>

#include <chrono>
#include <limits>

namespace Vemtora {
namespace {

using namespace std::chrono;

struct ServerClock {
    int64_t secondsOffset = 0;
};
PerRun<ServerClock> serverClock;

sys_seconds ToTimePoint(int64_t timeStamp, bool isSecond = true) {
    // Rounds down rather than towards zero, so -1 millisecond belongs to second -1 and not to
    // second 0.
    return sys_seconds(isSecond ? seconds(timeStamp) : floor<seconds>(milliseconds(timeStamp)));
}

sys_days DayOf(int64_t timeStamp, bool isSecond = true) {
    return floor<days>(ToTimePoint(timeStamp, isSecond));
}

int64_t ToTimeStamp(sys_seconds time) {
    return time.time_since_epoch().count();
}

/// The Monday that begins the week of `day`. A week that holds 1 January is one week, not the end of one year's
/// numbering and the start of the next.
sys_days WeekStart(sys_days day) {
    // Subtracting weekdays gives 0 to 6 days whatever their order: Wednesday goes back 2 days and
    // Sunday 6.
    return day - (weekday(day) - Monday);
}

uint64_t Bit(int index) {
    // The mask keeps the shift within 64 bits, beyond which it would be undefined. Index 64
    // therefore means bit 0, and -1 means bit 63.
    return uint64_t{1} << (index & 63);
}

} // namespace

namespace TimeUtils {

int64_t NowTimeStamp() {
    return WallClock::UnixSeconds();
}

int64_t GetTimeStamp(bool inSeconds) {
    return inSeconds ? WallClock::UnixSeconds() : WallClock::UnixMilliseconds();
}

DateTime ToLocalTime(int64_t timeStamp) {
    // Shifts the instant by the local offset and then splits it as if it were UTC, so the fields
    // show local time.
    return Utils::GetDateTimeFromTimestamp(timeStamp + WallClock::UtcOffsetSeconds(timeStamp));
}

int64_t FromLocalTime(const DateTime& localTime) {
    // The offset depends on the instant that is being sought: guess it, then ask again at the guess.
    const int64_t shown = Utils::UnixTimestamp(localTime);
    // With an offset of 3600 throughout, a shown value of 7200 gives 3600. The second query
    // matters near a clock change, where the offset at the shown value may differ from that at the
    // guess.
    return shown - WallClock::UtcOffsetSeconds(shown - WallClock::UtcOffsetSeconds(shown));
}

} // namespace TimeUtils

namespace Utils {

using namespace TimeUtils;

int64_t GetServerSeconds() {
    return NowTimeStamp() + GetServerSecondsOffset();
}

int64_t GetServerSeconds(bool& timeOk) {
    timeOk = true;
    return GetServerSeconds();
}

int64_t GetServerMilliseconds() {
    // The offset is kept in seconds, hence the factor.
    return GetTimeStamp(false) + GetServerSecondsOffset() * 1000;
}

int64_t GetServerSecondsOffset() {
    return serverClock->secondsOffset;
}

void SetServerSecondsOffset(int64_t seconds) {
    serverClock->secondsOffset = seconds;
}

int64_t GetUnixTodayEndTimeStamp() {
    return GetTimestampDayEndTime(GetServerSeconds());
}

bool InSameDay(int64_t timeStamp) {
    return InSameDay(timeStamp, GetServerSeconds());
}

int64_t GetTimestampSeconds() {
    return NowTimeStamp();
}

int64_t GetTodayStartSeconds() {
    // The start of the UTC day by the device clock, without the server offset.
    return ToTimeStamp(DayOf(NowTimeStamp()));
}

int64_t GetTodayEndSeconds() {
    return GetTimestampDayEndTime(NowTimeStamp());
}

int64_t GetTodayRemainingSeconds() {
    const int64_t now = NowTimeStamp();
    // At midnight exactly the difference is a full day, which the remainder turns into 0.
    return (GetTimestampDayEndTime(now) - now) % SecondsPerDay;
}

std::string GetDateString(std::string_view separator) {
    const DateTime now = GetDateTimeFromTimestamp(NowTimeStamp());
    return fmt::format("{}{}{:02}{}{:02}", now.year, separator, now.month, separator, now.day);
}

DateTime GetDateTimeFromTimestamp(int64_t timeStamp, bool isSecond) {
    const sys_days day = DayOf(timeStamp, isSecond);
    const year_month_day date(day);
    const hh_mm_ss time(ToTimePoint(timeStamp, isSecond) - day);
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

int64_t UnixTimestamp(const DateTime& dateTime) {
    const sys_days day = year(dateTime.year) / dateTime.month / dateTime.day;
    return ToTimeStamp(day + hours(dateTime.hour) + minutes(dateTime.minute) + seconds(dateTime.second));
}

int64_t GetTimestampDayEndTime(int64_t timeStamp) {
    return ToTimeStamp(DayOf(timeStamp) + days(1));
}

// Gives the seconds left until the month ends, not a timestamp: 23:00 UTC on 31 January gives
// 3600. Adding a month to December moves on to January of the next year.
int64_t GetTimestampMonthEnd(int64_t timeStamp) {
    const year_month_day date(DayOf(timeStamp));
    return ToTimeStamp(sys_days((date.year() / date.month() + months(1)) / 1)) - timeStamp;
}

bool InSameDay(int64_t ts1, int64_t ts2, bool isSecond) {
    return DayOf(ts1, isSecond) == DayOf(ts2, isSecond);
}

bool IsLaterDay(int64_t last, int64_t now) {
    return DayOf(now) > DayOf(last);
}

bool InSameWeek(int64_t ts1, int64_t ts2, bool isSecond) {
    return WeekStart(DayOf(ts1, isSecond)) == WeekStart(DayOf(ts2, isSecond));
}

std::string GetDateString(const DateTime& dateTime, bool isSimple) {
    // Nothing is padded here, so a date reads like 2024-3-5. The overload that takes a separator
    // pads month and day to two digits.
    const std::string date = fmt::format("{}-{}-{}", dateTime.year, dateTime.month, dateTime.day);
    return isSimple ? date : fmt::format("{} {}:{}:{}", date, dateTime.hour, dateTime.minute, dateTime.second);
}

std::string FormatSeconds(int64_t seconds, bool useDayHour) {
    // Waits longer than a 32-bit count of seconds are shown as a placeholder.
    if (seconds > std::numeric_limits<int32_t>::max())
        return "--:--:--";
    // 90000 seconds read "1d 1h"; minutes and seconds are left out.
    if (useDayHour && seconds >= SecondsPerDay)
        return fmt::format("{}d {}h", seconds / SecondsPerDay, seconds % SecondsPerDay / SecondsPerHour);
    // FormatSecondsHms omits the hours below one hour, so they are put back here: 75 seconds read
    // "00:01:15".
    return (seconds < SecondsPerHour ? "00:" : "") + FormatSecondsHms(seconds);
}

std::string FormatSecondsHms(int64_t seconds) {
    // Negative times are shown as zero. Hours are not wrapped at a day, so 90000 seconds give
    // "25:00:00".
    seconds = std::max<int64_t>(seconds, 0);
    const std::string underHour =
        fmt::format("{:02}:{:02}", seconds % SecondsPerHour / SecondsPerMinute, seconds % SecondsPerMinute);
    return seconds < SecondsPerHour ? underHour : fmt::format("{:02}:{}", seconds / SecondsPerHour, underHour);
}

std::string UTC0ToLocalTimeFormat(int64_t timeStamp) {
    const DateTime t = ToLocalTime(timeStamp);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

bool GetBitValue(int64_t mask, int bitIndex) {
    return (static_cast<uint64_t>(mask) & Bit(bitIndex)) != 0;
}

int64_t SetBitValue(int64_t mask, int bitIndex, bool on) {
    // The work is done on unsigned bits, so bit 63 is handled like the others although it is the
    // sign of the mask.
    const auto bits = static_cast<uint64_t>(mask);
    return static_cast<int64_t>(on ? bits | Bit(bitIndex) : bits & ~Bit(bitIndex));
}

std::string Encrypt(std::string_view text, std::string_view passphrase) {
    // An empty passphrase passes the text through unchanged. Decrypt does the same, which keeps
    // the two a matching pair.
    return passphrase.empty() ? std::string(text) : Cipher::Encrypt(text, passphrase);
}

std::string Decrypt(std::string_view text, std::string_view passphrase) {
    return passphrase.empty() ? std::string(text) : Cipher::Decrypt(text, passphrase);
}

std::string MD5(std::string_view text) {
    return Cipher::Md5(text);
}

std::string GetCurrentRegionName() {
    const std::string region = Locale::OfDevice().region;
    // A region that is not two bytes long, an empty one included, falls back to "US".
    return region.size() == 2 ? StringUtils::ToUpper(region) : "US";
}

bool IsPadDevice() {
    // Dividing as double keeps the fraction. A screen 1536 wide and 2048 high gives about 1.33 and
    // counts as a pad; 1080 by 1920 gives about 1.78 and does not.
    return double(Screen::Height()) / Screen::Width() <= 1.6;
}

bool IsIphoneLandDevice(float& offsetY) {
    constexpr float NotchOffset = -71.25f;
    offsetY = NotchOffset;
    return false;
}

int GetVersionCode(std::string_view version) {
    std::string digits(version);
    std::erase(digits, '.');
    // "1.2.3" becomes 123. What does not parse as an int without its dots, such as "1.2b", gives
    // 0.
    return StringUtils::ParseInt(digits).value_or(0);
}

std::string GetExceptionString(const std::exception* error) {
    return error ? fmt::format("\r\n toString:{}\r\n data:", error->what()) : "exception.null";
}

} // namespace Utils
} // namespace Vemtora
