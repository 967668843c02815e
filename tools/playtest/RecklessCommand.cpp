// The command "bot reckless": the reckless bot in the whole game, with the HUD's own buttons and dialogs.

#include "playtest/Script.h"

#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameProto/Network/GameData.h"
#include "playtest/LevelBot.h"

namespace Playtest {
namespace {

/// The way back into the level from each dialog that a loss or a stray tap can open, the topmost first.
constexpr std::string_view WaysBack[] = {
    "PlaceholderAd/Finished", "UIScrewExitMsg/PlayBtn",  "UIScrewExitMsg/BuyBtn", "UIScrewExitMsg/AdBtn",
    "UIScrewBuyTool/Close",   "UISettingFeedback/Close", "UIMoreLive/Close",      "UILevelFeatureUnlock/ClaimBtn",
};

void PlayRecklessly(Player& player) {
    player.WaitWhile([] {
        const Ref<ScrewSceneManager> scene = ScrewSceneManager::Instance();
        return scene && scene->IsLevelComplete() ? "" : "no level is being played";
    });
    const Ref<ScrewSceneManager> scene = ScrewSceneManager::Instance();
    RecklessBot bot(Random::Cosmetic().Next(), [&player](RopeCommon::LevelToolType tool) {
        if (GameData::Instance().GetBagGoodsCount(static_cast<int>(tool)) > 0)
            player.PressFirst({{fmt::format("Bottom/{}Btn", EnumName(tool))}});
    });

    while (!Player::Find("UIScrewWinPanel")) {
        bot.CheckLevel();
        if (!player.PressFirst(WaysBack))
            bot.Act();
        player.Step();
    }
    const VemtRecord::LevelRecord& record = scene->Statistics();
    const VemtRecord::ToolCounts& tools = record.toolsUsed;
    fmt::print("Level {} was won with {} revives, {} Coils, {} Clears, {} Hammers and {} Refreshes\n", record.level,
               record.reviveCount, tools.coil, tools.clean, tools.hammer, tools.box);
}

const Command reckless("bot reckless", [](const Line& line) { PlayRecklessly(line.player); });

} // namespace
} // namespace Playtest
