/*
 * Checks number and text formatting by pattern, then translation from a tab-separated table. The
 * table test switches the language and looks at both the texts returned and the lists of missing
 * keys and faulty lines that build up meanwhile.
 */
#include "Platform/Text/Localization.h"

#include "Platform/Text/CompositeFormat.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using LocalizationTest = EngineTest;

TEST(CompositeFormatTest, FillsPatternsAndRefusesBadOnes) {
    const std::vector<FormatArgument> arguments{7, 12.5f, "wool", -3, 0.256f};
    // A pattern gives no value at all if any part is bad. {5} is out of range for five arguments,
    // and D2 is refused for the float 12.5. The minus sign does not count as a digit, so -3
    // becomes -03, and ## drops a leading zero, so 0.256 becomes .26.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"{2}: {0}/{1}", "wool: 7/12.5"},
        {"{0:D2}:{3:D2}", "07:-03"},
        {"{1:##.##} {0:##.##} {4:##.##} {4:0.0} {1:F2}", "12.5 7 .26 0.3 12.50"},
        {"{{{0}}}", "{7}"},
        {"{5}", std::nullopt},
        {"{0", std::nullopt},
        {"0}", std::nullopt},
        {"{name}", std::nullopt},
        {"{1:D2}", std::nullopt}};
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(CompositeFormat(pattern, arguments), expected) << pattern;
}

TEST_F(LocalizationTest, FollowsTheLanguageAndNamesFaultyLines) {
    WriteAsset("Localization/Test.tsv", "# note\ntest_hi\tHi\\nthere\t你好\ntest_half\tHalf\ntest_hi\tAgain\t再\n");
    EXPECT_EQ(Localization::Translate("test_hi"), "Hi\nthere");
    EXPECT_TRUE(Localization::SetLanguage(Localization::ChineseTraditional));
    // A refused language leaves the current one in force, as the Chinese text below shows.
    EXPECT_FALSE(Localization::SetLanguage("Elvish"));
    EXPECT_EQ(Localization::Translate("test_hi"), "你好");
    // A text missing in the current language yields its key, and the key is noted as missing.
    EXPECT_EQ(Localization::Translate("test_half"), "test_half");
    EXPECT_THAT(Localization::MissingKeys(), testing::ElementsAre("test_half"));
    EXPECT_THAT(Localization::SourceErrors(),
                testing::IsSupersetOf({testing::HasSubstr("Test.tsv:3"), testing::HasSubstr("Test.tsv:4")}));
}

} // namespace
} // namespace Testing
