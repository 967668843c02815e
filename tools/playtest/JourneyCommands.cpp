// Commands for long scripts, which cannot know how a level is dealt or what home has to say afterwards.

#include "playtest/Script.h"

#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/TapRun.h"
#include "playtest/LevelBot.h"

namespace Playtest {
namespace {

constexpr float LongestLevel = 1200;
/// Home opens its next dialog well within this time.
constexpr float QuietSeconds = 2;
/// Each dialog on the way home goes within this time, by a tap or by itself. The way as a whole may be as long as the
/// dialogs that a jump over many levels announces, one unlocked entry after another.
constexpr float StepPatience = 3 * Player::Patience;
/// A way home longer than this keeps opening dialogs.
constexpr float LongestWayHome = 600;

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
    player.AddBubbleFlights(bot.BubbleFlights());
}

/// The unlock of the season pass points at its entry until it is tapped; the others go by themselves.
bool OpenPassFromItsGuide(Player& player) {
    constexpr float SamePlace = 4;
    const Ref<Node> area = Player::Find("UnlockFeatureGuide/Area");
    const Ref<Node> entry = Player::Find("UIMainFunc/FashionPass");
    if (!area || !entry)
        return false;
    const Vec2 centre = EventSystem::ScreenCenterOf(*area);
    if (glm::distance(centre, EventSystem::ScreenCenterOf(*entry)) > SamePlace)
        return false;
    player.TapAt(centre);
    return true;
}

/// The forms that are open and shown, by type.
std::vector<int> OpenForms() {
    std::vector<int> forms;
    for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms()) {
        if (form->Enabled())
            forms.push_back(form->Form()->uiType);
    }
    return forms;
}

/// Takes what is offered on the way, each once it takes taps, and no ad; offers for money are declined. The season
/// pass, whose unlock waits for a tap on its entry, is opened and left again.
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
        "UILimitGift/Close",       "UIPass/Back",
    };
    const double began = Time::Now();
    double quietFrom = began;
    std::vector<int> forms = OpenForms();
    bool isAtRest = false;
    while (!isAtRest) {
        if (Time::Now() > began + LongestWayHome)
            throw Error("home keeps opening dialogs: {}", fmt::join(forms, ", "));
        player.WaitWhile(
            [&]() -> std::string {
                // A sign-in that came by itself takes no tap of a run on its way: the finger rests before it.
                const bool rests =
                    Player::Find("UIDaySign/Close") && Time::Now() - Input::LastPressTime() < TapRun::GapSeconds;
                const bool isPressed = !rests && (player.PressFirst(WaysOn, true) || OpenPassFromItsGuide(player));
                if (isPressed || !Player::Find("UIMain/Button_Play") || !UiMgr::IsFocusOnMainUI())
                    quietFrom = Time::Now();
                if (Time::Now() >= quietFrom + QuietSeconds) {
                    isAtRest = true;
                    return "";
                }
                // A dialog that opened or closed, by a tap or by itself, is a step on the way: the patience begins
                // again. A tap that changes nothing is none.
                std::vector<int> now = OpenForms();
                const bool isChanged = now != forms;
                forms = std::move(now);
                return isChanged ? "" : "home does not come to rest";
            },
            StepPatience);
        if (!isAtRest)
            player.Step();
    }
}

const Command commands[] = {
    {"bot persist", [](const Line& line) { PlayUntilWon(line.player); }},
    {"go home", [](const Line& line) { GoHome(line.player); }},
};

} // namespace
} // namespace Playtest
