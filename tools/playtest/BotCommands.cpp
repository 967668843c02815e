// Commands that hand the level on the screen to a bot.

#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "Platform/Host/Input.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/EventSystem.h"
#include "playtest/LevelBot.h"
#include "playtest/Script.h"

namespace Playtest {
namespace {

constexpr float LongestAttempt = 400;

int ScrewsLeft() {
    return LevelDirector::Instance()->GetRemainScrewCount();
}

bool IsLost() {
    const Ref<RopeManager> goal = Scene::FindComponent<RopeManager>();
    return goal && goal->InRevive();
}

/// With the board empty, the picture finishes by itself.
bool IsDecided() {
    return ScrewsLeft() == 0 || IsLost();
}

/// Taps where the tutorial of the first level asks for it, if that is due.
void FollowTutorial(Player& player) {
    player.WaitWhile([]() -> std::string {
        const Ref<ScrewSceneManager> scene = ScrewSceneManager::Instance();
        if (!scene || !NewUserGuideManager::Instance().NeedScrewGuide(scene->CurLevel()))
            return "";
        for (const char* path : {"ScrewGuideFirst/Finger", "ScrewGuideFirst/Continue"}) {
            if (const Ref<Node> node = Player::Find(path)) {
                Input::FeedPointerDown(EventSystem::ScreenCenterOf(*node));
                Input::FeedPointerUp(EventSystem::ScreenCenterOf(*node));
            }
        }
        return "the tutorial does not end";
    });
}

void WaitForLevel(Player& player) {
    player.WaitWhile([] { return LevelDirector::Instance() && !IsDecided() ? "" : "no level is being played"; });
    FollowTutorial(player);
}

void PlayUntil(Player& player, LevelBot&& bot, const std::function<bool()>& isDone) {
    player.WaitWhile(
        [&]() -> std::string {
            if (isDone())
                return "";
            bot.CheckRopeBalance();
            bot.Act();
            return fmt::format("the bot is stuck with {} screws left", ScrewsLeft());
        },
        LongestAttempt);
}

void PlayCarefully(Player& player, int screws) {
    WaitForLevel(player);
    const int target = std::max(ScrewsLeft() - screws, 0);
    PlayUntil(player, CarefulBot(1), [target] { return ScrewsLeft() <= target || IsLost(); });
}

const Command commands[] = {
    {"bot", [](const Line& line) { PlayCarefully(line.player, std::numeric_limits<int>::max()); }},
    {"bot tutorial", [](const Line& line) { WaitForLevel(line.player); }},
    {"expect screws",
     [](const Line& line) {
         line.player.WaitWhile(
             [&] { return ScrewsLeft() == line.Word<int>(0) ? "" : fmt::format("{} are left", ScrewsLeft()); });
     }},
    {"bot take", [](const Line& line) { PlayCarefully(line.player, line.Word<int>(0)); }},
    {"bot win",
     [](const Line& line) {
         PlayCarefully(line.player, std::numeric_limits<int>::max());
         if (IsLost())
             throw Error("the bot lost with {} screws left", ScrewsLeft());
     }},
    {"bot lose",
     [](const Line& line) {
         WaitForLevel(line.player);
         PlayUntil(line.player, LosingBot(), IsDecided);
         if (!IsLost())
             throw Error("the bot could not lose this level");
     }},
};

} // namespace
} // namespace Playtest
