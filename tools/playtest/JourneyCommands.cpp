// Commands for long scripts, which cannot know how a level is dealt or what home has to say afterwards.

#include "playtest/Script.h"

#include "GameLogic/UI/UiMgr/UiMgr.h"
#include "Platform/Core/Time.h"
#include "playtest/LevelBot.h"

namespace Playtest {
namespace {

constexpr float LongestLevel = 1200;
/// Home opens its next dialog well within this time.
constexpr float QuietSeconds = 2;

/// After a loss it takes a free revive or one for an ad, and else tries again.
void PlayUntilWon(Player& player) {
    static constexpr std::string_view WaysOn[] = {
        "PlaceholderAd/Finished", "UIScrewExitMsg/AdBtn",          "UIScrewExitMsg/AgainBtn",
        "UIScrewExitMsg/Close",   "UILevelFeatureUnlock/ClaimBtn",
    };
    CarefulBot bot(1);
    player.WaitWhile(
        [&] {
            if (Player::Find("UIScrewWinPanel"))
                return "";
            bot.CheckLevel();
            if (!player.PressFirst(WaysOn))
                bot.Act();
            return "the level is not won";
        },
        LongestLevel);
}

/// Takes what is offered on the way, and no ad; offers for money are declined.
void GoHome(Player& player) {
    static constexpr std::string_view WaysOn[] = {
        "UISimpleReward",          "UILevelChestReward/Continue",
        "UILevelChestReward",      "UIScrewWinPanel/CloseBtn",
        "UIPlayerLevelUp/Close",   "UIMainFuncUnlock",
        "UIDaySign/Close",         "UILevelFeatureUnlock/ClaimBtn",
        "UIAdPreview/Close",       "UIGiftNoAd/Close",
        "UIGiftStarterPack/Close", "UIGiftNewPlayer/Close",
        "UIGiftLuck/Close",        "UIGiftTravelPack/Close",
        "UIPiggyBank/Close",       "UIGiftDaily/Close",
        "UILimitGift/Close",
    };
    double quietFrom = Time::Now();
    player.WaitWhile(
        [&] {
            if (player.PressFirst(WaysOn) || !Player::Find("UIMain/Button_Play") || !UiMgr::IsFocusOnMainUI())
                quietFrom = Time::Now();
            return Time::Now() < quietFrom + QuietSeconds ? "home does not come to rest" : "";
        },
        3 * Player::Patience);
}

const Command commands[] = {
    {"bot persist", [](const Line& line) { PlayUntilWon(line.player); }},
    {"go home", [](const Line& line) { GoHome(line.player); }},
};

} // namespace
} // namespace Playtest
