/*
 * Writes analytics events to a file in the test's data folder and reads the file back as text. The
 * tests cover its size across many runs, event timing, text that is not valid UTF-8, and a path
 * that cannot be written.
 */
#include "Platform/Services/AnalyticsFiles.h"

#include "Platform/Core/Files.h"
#include "Platform/Core/Strings.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::HasSubstr;

struct AnalyticsFilesTest : EngineTest {
    std::filesystem::path file = dataFolder.Path() / "analytics/events.jsonl";
};

TEST_F(AnalyticsFilesTest, StaysBoundedAcrossRunsAndKeepsTheNewest) {
    for (int run = 0; run < 20; ++run) {
        const auto service = AnalyticsFiles::OpenAppAnalytics(file);
        // Twenty runs of ten events with 10,000 bytes of text each come to about 2 MB. The last
        // number is 19 * 10 + 9 = 199.
        for (int i = 0; i < 10; ++i)
            service->LogEvent("big", {{"number", run * 10 + i}, {"text", std::string(10'000, 'x')}});
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        ++files;
        EXPECT_LE(entry.file_size(), AnalyticsFiles::MaxFileBytes);
    }
    // The current file and one older one remain, however many runs there were.
    EXPECT_EQ(files, 2);
    EXPECT_NE(ReadFile(file).find(R"("number":199)"), std::string::npos);
}

TEST_F(AnalyticsFilesTest, TimesAnEventOnceAndSurvivesBrokenText) {
    const auto service = AnalyticsFiles::OpenEventAnalytics(file, "distinct", "device");
    service->TimeEvent("loaded");
    // 0.0625 is exact in binary, so the duration is printed without rounding digits.
    engine->Step(0.0625f);
    service->Track("loaded", {});
    // The first Track used up the timing, so this one has no duration. The line break in its text
    // must be escaped, or the file would hold three lines.
    service->Track("loaded", {{"msg", "a\n\xff"}});

    const std::string text = ReadFile(file);
    const auto lines = Split(Trim(text), '\n');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr(R"("duration":0.0625)"));
    EXPECT_THAT(lines[1], testing::Not(HasSubstr("duration")));
}

TEST_F(AnalyticsFilesTest, AFileThatCannotBeWrittenIsGivenUpQuietly) {
    // A folder at the file's own path makes every attempt to write fail; two events may still log
    // only one line.
    std::filesystem::create_directories(file);
    const LogCapture log;
    const auto service = AnalyticsFiles::OpenAppAnalytics(file);
    service->LogEvent("first", {});
    service->LogEvent("second", {});
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace Testing
