// Commands that hand the level on the screen to a bot.

#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/EventSystem.h"
#include "playtest/LevelBot.h"
#include "playtest/Script.h"

namespace Playtest {
namespace {

// The commands in the table at the end drive a running level through Player::WaitWhile, whose
// checks return an empty text to end the wait, or else the reason it still goes on. The commands
// that play screws first pass through WaitForLevel, which also clears the tutorial, and then let
// PlayUntil check the level and act until a goal is met. How the level stands is read afresh from
// LevelDirector and RopeManager, so nothing is kept here between commands. Picture levels take a
// path of their own, timed by the clock.
constexpr float LongestAttempt = 400;

int ScrewsLeft() {
    return LevelDirector::Instance()->GetRemainScrewCount();
}

// Without a RopeManager in the scene the level counts as not lost.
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
    // A check that taps still returns a reason, so the wait ends only when a later check finds the
    // guide no longer needed. Where no guide is due, the first check ends it without a tap.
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
    // The instance is tested first because IsDecided reads the screw count through it. A level
    // already won or lost does not count as being played.
    player.WaitWhile([] { return LevelDirector::Instance() && !IsDecided() ? "" : "no level is being played"; });
    FollowTutorial(player);
}

// The bot is taken by reference, so a temporary such as CarefulBot(1) keeps its own type and lives
// until the call returns.
void PlayUntil(Player& player, LevelBot&& bot, const std::function<bool()>& isDone) {
    player.WaitWhile(
        [&]() -> std::string {
            // The goal is tested before the bot moves, so a goal already met costs no move.
            if (isDone())
                return "";
            bot.CheckLevel();
            bot.Act();
            return fmt::format("the bot is stuck with {} screws left", ScrewsLeft());
        },
        LongestAttempt);
    player.AddBubbleFlights(bot.BubbleFlights());
}

void PlayCarefully(Player& player, int screws) {
    WaitForLevel(player);
    // Counted after the tutorial: with 30 screws left, taking 5 gives a target of 25. The largest
    // int gives a negative number, which becomes 0: play until the board is empty.
    const int target = std::max(ScrewsLeft() - screws, 0);
    // A loss ends the play quietly too; a command that minds must ask IsLost afterwards.
    PlayUntil(player, CarefulBot(1), [target] { return ScrewsLeft() <= target || IsLost(); });
}

/// For the hammer: the board of a screw that lies free.
void TapBoard(Player& player) {
    WaitForLevel(player);
    const Ref<LevelDirector> director = LevelDirector::Instance();
    const Ref<ScrewItem> screw = director->CurrentLevel()->GetVisibleLayerRemainScrews(true).at(0);
    player.TapAt(director->ScrewCamera()->WorldToScreen(screw->GetNode().Position()));
}

/// Past whatever the home screen has to tell a player who has come so far at once.
void EnterLevel(Player& player, int level) {
    player.WaitWhile([] { return UIExtension::HasUIForm(EUIFormType::UIMain) ? "" : "the player is not at home"; });
    // Set before TryPlayScrew, which is not told a level.
    LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(level);
    player.Wait(1);
    UIMainAutoOpenMgr::Instance().OnExit();
    GameModule::UI().CacheUIInfo().clear();
    for (const Ref<UIFormLogic> form : GameModule::UI().GetAllLoadedUIForms()) {
        if (form->Form()->group->Name() != "Main")
            UIExtension::CloseUIForm(*form);
    }
    UiMgr::TryPlayScrew();
    // This waits only for home to go; the bot commands wait for the level itself.
    player.WaitWhile([] { return UIExtension::HasUIForm(EUIFormType::UIMain) ? "the level does not start" : ""; });
}

/// Plays one of the opening story's picture levels until it is done and its dialog has handed back to the story.
void PaintPicture(Player& player) {
    player.WaitWhile([] { return IsPaintingPicture() ? "" : "no picture level is being played"; });
    // Kept outside the check so that it lasts from one to the next: after taps at 10.0 s, the next
    // round comes at 10.3 s or later.
    double nextRound = 0;
    player.WaitWhile(
        [&nextRound]() -> std::string {
            const Ref<ScrewLoader> loader = ScrewLoader::Instance();
            if (!loader || !loader->HasMini())
                return "";
            if (Time::Now() >= nextRound) {
                nextRound = Time::Now() + 0.3;
                TapPictureScrews();
            }
            return "the picture level does not end";
        },
        LongestAttempt);
}

const Command commands[] = {
    {"bot paint", [](const Line& line) { PaintPicture(line.player); }},
    {"enter level", [](const Line& line) { EnterLevel(line.player, line.Word<int>(0)); }},
    {"tap board", [](const Line& line) { TapBoard(line.player); }},
    {"bot", [](const Line& line) { PlayCarefully(line.player, std::numeric_limits<int>::max()); }},
    {"bot tutorial", [](const Line& line) { WaitForLevel(line.player); }},
    {"expect bubbles",
     [](const Line& line) {
         // A lower bound on what PlayUntil has added up; more flights pass as well.
         if (line.player.BubbleFlights() < line.Word<int>(0))
             throw Error("the bots saw {} flights of the floating bubble", line.player.BubbleFlights());
     }},
    {"expect screws",
     [](const Line& line) {
         line.player.WaitWhile(
             [&] { return ScrewsLeft() == line.Word<int>(0) ? "" : fmt::format("{} are left", ScrewsLeft()); });
     }},
    {"bot take", [](const Line& line) { PlayCarefully(line.player, line.Word<int>(0)); }},
    {"bot win",
     [](const Line& line) {
         PlayCarefully(line.player, std::numeric_limits<int>::max());
         // The play before aims at 0 screws, so it returns with either an empty board or a loss.
         if (IsLost())
             throw Error("the bot lost with {} screws left", ScrewsLeft());
     }},
    {"bot lose",
     [](const Line& line) {
         WaitForLevel(line.player);
         // IsDecided also stops at an empty board, which is a failure here.
         PlayUntil(line.player, LosingBot(), IsDecided);
         if (!IsLost())
             throw Error("the bot could not lose this level");
     }},
};

} // namespace
} // namespace Playtest
