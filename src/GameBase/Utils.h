#pragma once

#include "GameBase/EnumNames.h"
#include "GameBase/Namespaces.h"
#include "Platform/Core/Random.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace Vemtora {

/// A calendar date and a time of day. Whether it is UTC or local is up to the function that takes or gives it.
struct DateTime {
    int year = 1970;
    int month = 1; ///< 1 to 12.
    int day = 1;   ///< 1 to 31.
    int hour = 0;
    int minute = 0;
    int second = 0;

    DateTime Date() const { return {year, month, day}; }
    auto operator<=>(const DateTime&) const = default;
};

/// The device's clock, which the player can set. Game rules use the server time of Utils.
namespace TimeUtils {

inline constexpr int SecondsPerMinute = 60;
inline constexpr int SecondsPerHour = 3600;
inline constexpr int SecondsPerDay = 86400;

/// Unix seconds.
int64_t NowTimeStamp();
/// Unix seconds, or Unix milliseconds.
int64_t GetTimeStamp(bool inSeconds);

/// What a clock in the device's time zone shows at that Unix time, and back.
DateTime ToLocalTime(int64_t timeStamp);
int64_t FromLocalTime(const DateTime& localTime);

} // namespace TimeUtils

/// Times are Unix seconds unless a name or a flag says milliseconds. Days, weeks and months are those of UTC.
namespace Utils {

// Server time: the device's clock plus the offset learnt at the last time sync.

int64_t GetServerSeconds();
/// The same; the time is always known, so `timeOk` is always set true.
int64_t GetServerSeconds(bool& timeOk);
int64_t GetServerMilliseconds();
int64_t GetServerSecondsOffset();
void SetServerSecondsOffset(int64_t seconds);
/// The next midnight after the server time.
int64_t GetUnixTodayEndTimeStamp();
/// Whether `timeStamp` falls on the server's current day.
bool InSameDay(int64_t timeStamp);

// The device's clock.

int64_t GetTimestampSeconds();
int64_t GetTodayStartSeconds();
int64_t GetTodayEndSeconds();
/// 0 to 86399.
int64_t GetTodayRemainingSeconds();
/// Today as "2024<separator>03<separator>09".
std::string GetDateString(std::string_view separator);

// The calendar.

DateTime GetDateTimeFromTimestamp(int64_t timeStamp, bool isSecond = true);
int64_t UnixTimestamp(const DateTime& dateTime);
/// The next midnight after `timeStamp`.
int64_t GetTimestampDayEndTime(int64_t timeStamp);
/// The seconds from `timeStamp` to the start of the next month.
int64_t GetTimestampMonthEnd(int64_t timeStamp);
bool InSameDay(int64_t ts1, int64_t ts2, bool isSecond = true);
/// Whether `now` falls on a day after that of `last`. What is counted once a day asks this, not `InSameDay`: a clock
/// that is set back must not make a day come round again.
bool IsLaterDay(int64_t last, int64_t now);
/// Whether both fall in one week from Monday to Sunday (UTC), of the same year or across 1 January.
bool InSameWeek(int64_t ts1, int64_t ts2, bool isSecond = true);

// Times as text.

/// "2024-3-9", followed by " 7:5:0" unless `isSimple`.
std::string GetDateString(const DateTime& dateTime, bool isSimple);
/// A countdown: "26:03:09", or "1d 2h" with `useDayHour` from one day on.
std::string FormatSeconds(int64_t seconds, bool useDayHour = false);
/// "01:03:09", or "03:09" under an hour.
std::string FormatSecondsHms(int64_t seconds);
/// "2024-03-09 07:05:00" in the device's time zone.
std::string UTC0ToLocalTimeFormat(int64_t timeStamp);

// Bit masks. The index is taken modulo 64.

bool GetBitValue(int64_t mask, int bitIndex);
[[nodiscard]] int64_t SetBitValue(int64_t mask, int bitIndex, bool on);

// Ciphers, as in Cipher.h, except that an empty passphrase leaves the text as it is.

std::string Encrypt(std::string_view text, std::string_view passphrase);
std::string Decrypt(std::string_view text, std::string_view passphrase);
std::string MD5(std::string_view text);

// The device.

/// Two upper-case letters; "US" when the device names no region.
std::string GetCurrentRegionName();
/// Whether the screen is at most 1.6 times as high as it is wide.
bool IsPadDevice();
/// Whether this is a phone held sideways with a notch to keep clear of: never here. `offsetY` is set all the same.
bool IsIphoneLandDevice(float& offsetY);

/// The version's digits without the dots ("1.10.0" is 1100); 0 when that is no number.
int GetVersionCode(std::string_view version);

/// For analytics: "exception.null" without an error.
std::string GetExceptionString(const std::exception* error);

template <class List>
void Shuffle(List& list) {
    Random::Shared().Shuffle(list);
}

} // namespace Utils
} // namespace Vemtora
