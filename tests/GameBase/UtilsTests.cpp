/*
 * Checks calendar arithmetic, countdown texts, bit access, number parsing and the cipher helpers
 * against fixed values. The first test depends on the engine's clock and the server offset; the
 * others compute from values they write out themselves. Moments are in seconds unless a call is
 * given milliseconds.
 */
#include "GameBase/Cipher.h"
#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "Support/TestEngine.h"

namespace Vemtora {
namespace {

using UtilsTest = Testing::EngineTest;

int64_t At(int year, int month, int day, int hour = 0) {
    return Utils::UnixTimestamp({year, month, day, hour});
}

TEST_F(UtilsTest, OnlyServerTimeFollowsTheOffset) {
    Utils::SetServerSecondsOffset(13 * 3600); // The server is already in the next day.

    // The run starts at noon on 15 January. 13 hours more make 01:00 on the 16th, so the server's
    // day ends where the 17th begins.
    EXPECT_EQ(Utils::GetServerMilliseconds(), At(2025, 1, 16, 1) * 1000);
    EXPECT_EQ(Utils::GetUnixTodayEndTimeStamp(), At(2025, 1, 17));
    EXPECT_FALSE(Utils::InSameDay(StartTime));
    // From here on the offset is left out: the day is still the 15th, with 12 hours to go.
    EXPECT_EQ(Utils::GetTodayStartSeconds(), At(2025, 1, 15));
    EXPECT_EQ(Utils::GetTodayRemainingSeconds(), 12 * 3600);
    EXPECT_EQ(Utils::GetDateString("."), "2025.01.15");
}

TEST(Calendar, HandlesLeapDaysYearEndsAndTimesBeyond32Bits) {
    EXPECT_EQ(At(2200, 1, 1), 7258118400);
    // `false` marks milliseconds; the trailing 999 is dropped and not rounded up into March.
    EXPECT_EQ(Utils::GetDateTimeFromTimestamp(1709251199999, false), (DateTime{2024, 2, 29, 23, 59, 59}));
    // A month's end comes back as the seconds left, a day's end below as a moment.
    EXPECT_EQ(Utils::GetTimestampMonthEnd(At(2024, 12, 31, 23)), 3600);
    EXPECT_EQ(Utils::GetTimestampDayEndTime(At(2024, 2, 28)), At(2024, 2, 29));

    // 5 January 2025 is a Sunday, so a week runs from Monday to Sunday.
    EXPECT_TRUE(Utils::InSameWeek(At(2025, 1, 1), At(2025, 1, 5, 23)));
    EXPECT_FALSE(Utils::InSameWeek(At(2025, 1, 5, 23), At(2025, 1, 6)));
    // A week that holds 1 January is one week; weeks of the same number in other years are others.
    EXPECT_TRUE(Utils::InSameWeek(At(2024, 12, 31), At(2025, 1, 1)));
    EXPECT_TRUE(Utils::InSameWeek(At(2025, 12, 29), At(2026, 1, 4, 23)));
    EXPECT_FALSE(Utils::InSameWeek(At(2024, 12, 29), At(2024, 12, 30)));
    EXPECT_FALSE(Utils::InSameWeek(At(2025, 1, 6), At(2026, 1, 5)));
    EXPECT_TRUE(Utils::InSameWeek(At(2025, 1, 15) * 1000, At(2025, 1, 19, 23) * 1000, false));
}

TEST(Countdowns, AreWrittenInEachForm) {
    const struct {
        int64_t seconds;
        const char *full, *dayHour, *hms;
    } cases[] = {
        {-5, "00:00:00", "00:00:00", "00:00"},    {59, "00:00:59", "00:00:59", "00:59"},
        {3599, "00:59:59", "00:59:59", "59:59"},  {3600, "01:00:00", "01:00:00", "01:00:00"},
        {93789, "26:03:09", "1d 2h", "26:03:09"},
    };
    // 93789 seconds are 1 day, 2 hours, 3 minutes and 9 seconds. Two forms count the day as 24
    // more hours; the day form drops minutes and seconds. Negative time reads as zero.
    for (const auto& [seconds, full, dayHour, hms] : cases) {
        EXPECT_EQ(Utils::FormatSeconds(seconds), full);
        EXPECT_EQ(Utils::FormatSeconds(seconds, true), dayHour);
        EXPECT_EQ(Utils::FormatSecondsHms(seconds), hms);
    }
    // One more than the largest signed 32-bit number gives dashes instead of a time.
    EXPECT_EQ(Utils::FormatSeconds(2147483648, true), "--:--:--");
}

TEST(Bits, IncludeTheSignBitAndWrap) {
    // Bit 65 wraps to 65 - 64 = 1, which leaves the value 2 once bit 63 is cleared.
    const int64_t mask = Utils::SetBitValue(Utils::SetBitValue(0, 63, true), 65, true);
    EXPECT_TRUE(Utils::GetBitValue(mask, 63));
    EXPECT_EQ(Utils::SetBitValue(mask, 63, false), 2);
}

TEST(Texts, AreReadAsNumbersOnlyWhenTheyAreOne) {
    EXPECT_EQ(StringUtils::ParseInt(" +12 "), 12);
    EXPECT_EQ(StringUtils::ParseFloat("-1.5"), -1.5f);
    for (const char* text : {"", "12x", "+-1", "1.5", "99999999999"})
        EXPECT_FALSE(StringUtils::ParseInt(text)) << text;
    EXPECT_EQ(Utils::GetVersionCode("1.10.0"), 1100);
    EXPECT_EQ(Utils::GetVersionCode("1.0-beta"), 0);
}

TEST(Texts, HaveOnlyWholeEscapesReplaced) {
    // An escape here has eight hex digits, so the last one with four stays as it is. So does d800,
    // a lone surrogate and no character.
    EXPECT_EQ(StringUtils::UnicodeRegexToString("a\\u0001F600b\\u0000d800\\u0041"), "a😀b\\u0000d800\\u0041");
}

// Written by `openssl enc -aes-256-cbc -md md5 -a -A -pass pass:yarn`.
constexpr const char* Enciphered = "U2FsdGVkX19MCO4SBU1+Ev29/26jKJUmWPTx92o3j+4=";

TEST(Cipher, ReadsTheFormatOfOpenSslAndItsOwn) {
    EXPECT_EQ(Cipher::Decrypt(Enciphered, "yarn"), "毛線 wool");
    // Sixteen letters fill an AES block exactly, the case in which padding has to add a whole
    // block.
    for (const std::string text : {"", "sixteen letters!"}) {
        EXPECT_EQ(Cipher::Decrypt(Cipher::Encrypt(text, "yarn"), "yarn"), text);
        // Equal input gives different output each time, so enciphered texts cannot be compared to
        // see whether their contents match.
        EXPECT_NE(Cipher::Encrypt(text, "yarn"), Cipher::Encrypt(text, "yarn"));
    }
    EXPECT_EQ(Utils::Encrypt("plain", ""), "plain");
    EXPECT_EQ(Utils::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Cipher, TellsDamageFromForeignText) {
    EXPECT_EQ(Cipher::Decrypt("", "yarn"), "");
    EXPECT_EQ(Cipher::Decrypt(Cipher::ToBase64("no header here"), "yarn"), "");
    EXPECT_THROW(Cipher::Decrypt(Enciphered, "wrong"), Cipher::Error);
    // In turn: signs outside the alphabet, padding in the middle, one padding sign too many, fewer
    // bytes than the header, half a salt, and a full salt with no data after it.
    for (const std::string& text :
         {std::string("!!!!"), std::string("QQ=A"), std::string("QUJD="), Cipher::ToBase64("short"),
          Cipher::ToBase64("Salted__1234"), Cipher::ToBase64("Salted__12345678")})
        EXPECT_THROW(Cipher::Decrypt(text, "yarn"), Cipher::Error) << text;
}

} // namespace
} // namespace Vemtora
