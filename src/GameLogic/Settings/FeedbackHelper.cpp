/*
 * Composes the support mail as a `mailto` link: the player's words, then a block of plain text
 * about device, build and player. The block joins two parts, of which the static one can be built
 * before any player data has arrived, while the other then shrinks to a marker. Everything is read
 * anew on each call and nothing is kept here.
 */
#include "GameLogic/Settings/FeedbackHelper.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/UserLTManager.h"
#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameMain/Constant.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/HttpManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/Shell.h"
#include "Platform/Net/WebRequest.h"
#include "Platform/Render/Camera.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Text/Localization.h"

namespace GameLogic::FeedbackHelper {
namespace {

constexpr char Subject[] = "Feedback[Quill Hollow]";
/// Nothing is sold for money.
constexpr char StoreCurrency[] = "";

std::string Timestamp() {
    const int64_t now = TimeUtils::NowTimeStamp();
    // The offset is asked for this very moment, as daylight saving can change it. The sign comes
    // from the whole number of minutes, because the hours alone would lose it: -1800 seconds are
    // -30 minutes and give "-00:30", 19800 give "+05:30".
    const int minutes = WallClock::UtcOffsetSeconds(now) / 60;
    return fmt::format("{} {}{:02}:{:02} ({})", UserLTManager::Written(TimeUtils::ToLocalTime(now)),
                       minutes < 0 ? '-' : '+', std::abs(minutes) / 60, std::abs(minutes) % 60,
                       DeviceInfo::TimeZoneName());
}

} // namespace

bool IsAvailable() {
    return !Deployment().supportAddress.empty();
}

bool OpenEmail(std::string_view userInput) {
    // Without an address the link is not even built. Subject and body are escaped separately,
    // since a raw space, line break or "&" in the player's text would break the link or cut the
    // body short.
    return IsAvailable() &&
           OpenUrl(fmt::format("mailto:{}?subject={}&body={}", Deployment().supportAddress, EscapeUrl(Subject),
                               EscapeUrl(fmt::format("{}\n\n{}", userInput, GetAdditionalFeedbackInfo()))));
}

std::string GetAdditionalFeedbackInfo() {
    return "following data will help us solve the issue for you more quickly.\n\n{\n" + GetStaticInfo() + "\n" +
           GetUserGameInfo() + "}\n";
}

std::string GetStaticInfo() {
    const UserLTManager& lifetime = UserLTManager::Instance();
    // `InitVersion` falls back to the running version when no activation version is stored. The
    // lines are joined without a final line break, which `GetAdditionalFeedbackInfo` adds.
    const std::string lines[] = {
        "Timestamp: " + Timestamp(),
        "Platform: " + DeviceInfo::PlatformName(),
        "DeviceModel: " + DeviceInfo::Model(),
        fmt::format("Screen: {:.0f}*{:.0f}", Screen::Width(), Screen::Height()),
        "OperatingSystem: " + DeviceInfo::OperatingSystem(),
        "Version: " + AppVersion(),
        "VersionTime: " + UserLTManager::Written(lifetime.LastUpdateDateTime()),
        "InitVersion: " + Preferences().GetString(VersionDataHelp::ActivateVersionKey, AppVersion()),
        "InitVersionTime: " + UserLTManager::Written(lifetime.ActivateTime()),
        "Guid: " + HttpManager::GetGuid(),
    };
    return fmt::format("{}", fmt::join(lines, "\n"));
}

std::string GetUserGameInfo() {
    const auto player = GameData::Instance().GetPlayerInfo();
    if (!player)
        return "\nNOT_INIT";
    // Missing statistics do not suppress the text: the message's default values are printed
    // instead.
    const auto cached = GameData::Instance().GetPlayerStatistics();
    const S2C_PlayerStatistics& statistics = cached ? *cached : S2C_PlayerStatistics::default_instance();
    const PlayerCounter& counter = player->counter();
    // The values follow the order of the letters in the label, so both must change together. Level
    // 5 with 30 diamonds, 200 coins and 4 lives reads "_5_30_200_4_" after the name. The language
    // is the player's own, or the game's current one if that is empty.
    return fmt::format("\nToken: {}\nNLDCLLC:{}_{}_{}_{}_{}_{}_{}\n\nTD:{}\nAD_P:{}_{}\n", player->id(), player->name(),
                       player->level(), counter.diamond(), counter.coin(), counter.live(),
                       player->lan().empty() ? Localization::CurrentLanguage() : player->lan(), StoreCurrency,
                       statistics.finishdailytaskcount(), AdManager::Instance().UserAdShownCount(),
                       statistics.totalpaymoney());
}

} // namespace GameLogic::FeedbackHelper
