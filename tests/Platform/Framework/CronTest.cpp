/*
 * Parses cron texts and checks the last moment at or before a fixed noon that each one matches, or
 * that none exists, and that malformed texts throw.
 */
#include "Platform/Framework/Cron.h"

#include "Platform/Core/Error.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(CronTest, FindsThePreviousOccurrence) {
    constexpr std::int64_t Noon = 1736942400; // Wednesday 2025-01-15
    constexpr std::int64_t Hour = 3600, Day = 24 * Hour;
    // The given moment itself counts: noon yields Noon, one second past noon the day before.
    // Minutes 10/20 mean 10, 30 and 50, which gives 09:50:30.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0 0 12 * * ?", Noon},
        {"1 0 12 * * *", Noon - Day + 1},
        {"30 10/20 1-5,9 * * *", Noon - 3 * Hour + 50 * 60 + 30},
        {"0 0 0 ? * MON", Noon - 2 * Day - 12 * Hour},
        {"0 0 0 ? * 7", Noon - 3 * Day - 12 * Hour},
        {"0 0 0 29 feb *", 1709164800},
        {"0 0 0 30 2 *", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CronSchedule::Parse(text).Previous(Noon), expected) << text;
    for (const char* text : {"", "0 0 12 * *", "60 * * * * *", "*/0 * * * * *", "5-1 * * * * *", "* * * 0 * *"})
        EXPECT_THROW(CronSchedule::Parse(text), Error) << text;
}

} // namespace
} // namespace Platform
