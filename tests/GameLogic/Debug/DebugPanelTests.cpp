// The developers' panels, in the whole game: what each changes is saved, and nobody reaches them without debugMode.

#include "GameLogic/Debug/TestDoors.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/LocalServer/ResponseUtils.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Procedure/GameEntry.h"
#include "GameMain/Constant.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Files.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/InputField.h"
#include "Support/Pointer.h"

namespace Testing {
namespace {

using namespace GameLogic;
using LocalStorage::LocalStorageManager;

// Starts the whole game for each test and leaves it at home with the developers' page within
// reach. A test changes something through a panel, checks it in GameData, and often relaunches to
// see that the save holds it too.
class DebugPanels : public PointerTest {
protected:
    // The first run goes through the consent and the loading screen as a player would, then skips
    // the opening by setting the state behind it. The relaunch at the end makes home open afresh
    // from that saved state.
    void SetUp() override {
        AllowDebugMode(true);
        Launch();
        TapWhenShown("Accept");
        // The chapter state is set after this tap, when the game has been entered and there is
        // player data to change.
        TapWhenShown("Loading/Play");
        // Past the opening story and the welcome.
        GTaskMgr::SyncChapterState(ChapterState_Doing);
        // Together with the chapter at work, this keeps the start plot and the beginners' guide
        // from covering home, where the tests tap.
        GameFuncMgr::FinishNewUserGuide();
        Step(5);
        Relaunch();
    }

    /// In the data folder's deployment settings; a release build also needs the allowance of a developer's program.
    void AllowDebugMode(bool on) {
        // The file is read by the game and the flag by Launch, so a change made here needs a
        // Relaunch to count. Turning it off writes an empty object, which leaves the setting out.
        WriteFileAtomically(dataFolder.Path() / "deployment.json", on ? R"({"debugMode": true})" : "{}");
        _allowInRelease = on;
    }

    // The allowance has to come before Start and is given again at each launch. The first test
    // below counts on a restart dropping an earlier one.
    void Launch() {
        if (_allowInRelease)
            TestConfig::AllowDebugModeInRelease();
        GameEntry::Start();
    }

    // Restarts on the same data folder, so what is seen afterwards comes from the save and not
    // from memory. It waits for the main screen and then one second more for it to settle.
    void Relaunch() {
        Restart();
        Launch();
        ASSERT_TRUE(StepUntil([] { return UIExtension::HasUIForm(EUIFormType::UIMain); }));
        StepSeconds(1);
    }

    // The half second between finding the node and tapping it gives an opening animation time to
    // finish. A failed wait ends this helper but not the test that called it, which then fails at
    // its own checks as well.
    void TapWhenShown(std::string_view path) {
        ASSERT_TRUE(StepUntil([path] { return static_cast<bool>(Scene::Find(path)); }, 20)) << path;
        StepSeconds(0.5f);
        Tap(path);
        Step(2);
    }

    /// Through the settings, onto a page.
    void OpenPage(std::string_view tab) {
        // Three taps, each waiting for what the one before it brings up. It has to start at home
        // with debugMode on, as the Developer entry is missing otherwise.
        TapWhenShown("UIMainTopBar/Button_Setting");
        TapWhenShown("Menu/Developer");
        TapWhenShown(fmt::format("Bar/{}", tab));
    }

    // Replaces the field's whole text, so nothing typed earlier has to be cleared. The path must
    // lead to a node with an InputField.
    static void Type(std::string_view field, std::string_view text) {
        NodeAt(field)->GetComponent<InputField>()->SetText(text);
    }

    // A reference to the data itself, so the tests call this again after each step instead of
    // keeping the result.
    static const ScrewInfo& Progress() { return *GameData::Instance().GetScrewInfo(); }
    // A copy, unlike Progress. The reward test relies on this: its starting counters keep their
    // values while the panel changes the real ones.
    static PlayerCounter Counters() { return GameData::Instance().GetPlayerInfo()->counter(); }

private:
    // Remembered from AllowDebugMode so that every later Launch gives or withholds the same
    // allowance.
    bool _allowInRelease = false;
};

// Spaces around a number are dropped and a minus is taken, but a plus, a fraction or trailing
// letters make the whole text invalid. 2147483647 is the largest int and still fits, while
// 99999999999 gives nothing instead of wrapping round.
TEST(TestDoorNumbers, AreWholeNumbersThatFitOrNothing) {
    const std::pair<std::string_view, std::optional<int>> cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"-3", -3},
        {"0", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999", std::nullopt},
        {"2147483647", 2147483647},
        {"+4", std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(TestDoor::ReadNumber(text), number) << '"' << text << '"';
}

// The second time is one second before 1704067200, the start of 2024 in UTC, so a shift by a time
// zone or a rounding would show in the year. The first shows single digits left as they are:
// 12:0:0.
TEST(TestDoorClock, WritesTheServerTimeInUtcWithoutPadding) {
    EXPECT_EQ(TestDoor::DateTimeText(1736942400), "2025-1-15 12:0:0");
    EXPECT_EQ(TestDoor::DateTimeText(1704067199), "2023-12-31 23:59:59");
}

// Three ways in are tried: the menu entry, opening the form directly, and the setting in the file
// without the allowance.
TEST_F(DebugPanels, NoPathLeadsToThemWithoutDebugMode) {
    AllowDebugMode(false);
    Relaunch();
    TapWhenShown("UIMainTopBar/Button_Setting");
    // Shows that the menu did open. Without this the missing Developer entry could just mean that
    // there was no menu.
    EXPECT_TRUE(Scene::Find("Menu/Reminders"));
    EXPECT_FALSE(Scene::Find("Menu/Developer"));
    // The form must refuse by itself and not merely lack a button that leads to it.
    UIExtension::OpenUIForm(EUIFormType::UIDebugScreen);
    StepSeconds(1);
    EXPECT_FALSE(UIExtension::HasUIForm(EUIFormType::UIDebugScreen));
    EXPECT_FALSE(Scene::Find("Tabs/Pages/Level"));

    // The setting alone is not enough for a release build of the game.
    WriteFileAtomically(dataFolder.Path() / "deployment.json", R"({"debugMode": true})");
    Restart();
    GameEntry::Start();
    ASSERT_TRUE(StepUntil([] { return UIExtension::HasUIForm(EUIFormType::UIMain); }));
#ifdef NDEBUG
    // In a build with NDEBUG the file alone must not switch the mode on, as nothing gave the
    // allowance since the restart. In a debug build the file is enough.
    EXPECT_FALSE(TestConfig::IsDebugMode());
#else
    EXPECT_TRUE(TestConfig::IsDebugMode());
#endif
}

// A jump also moves the last finished level, to the one before the target: jumping to 6 leaves 5
// finished.
TEST_F(DebugPanels, TheLevelPanelJumpsOnlyToLevelsThatExist) {
    OpenPage("LevelTab");
    EXPECT_EQ(NodeAt("Level/Field/Number")->GetComponent<InputField>()->GetText(), "1");
    // At level 1 a step back has nowhere to go and must change nothing.
    Tap("Level/Steps/Prev");
    Step(3);
    EXPECT_EQ(Progress().levelid(), 1) << "there is no level 0";

    // Two numbers below 1, a text, a number too big for an int, and one that fits an int but has
    // no level. Progress is checked after each, so the message names the value that got through.
    for (const char* refused : {"0", "-4", "level 3", "99999999999", "40000"}) {
        Type("Level/Field/Number", refused);
        Tap("Level/Field/Jump");
        Step(3);
        EXPECT_EQ(Progress().levelid(), 1) << refused;
    }
    Type("Level/Field/Number", "6");
    Tap("Level/Field/Jump");
    Step(3);
    EXPECT_EQ(Progress().levelid(), 6);
    EXPECT_EQ(Progress().lastfinishedlevelid(), 5);
    Tap("Level/Steps/Next");
    Step(3);
    // The field follows the steps, from 6 to 7. Two steps back then lead to 5, the level that the
    // relaunch must find again.
    EXPECT_EQ(NodeAt("Level/Field/Number")->GetComponent<InputField>()->GetText(), "7");
    Tap("Level/Steps/Prev");
    Tap("Level/Steps/Prev");
    Step(3);
    EXPECT_EQ(Progress().levelid(), 5);

    Relaunch();
    EXPECT_EQ(Progress().levelid(), 5);
}

TEST_F(DebugPanels, TheLevelPanelResetsTheStreakAndTheChestsForGood) {
    LocalStorageManager& server = LocalStorageManager::Instance();
    // Level 12 lies past both chests claimed below, at 5 and 10, so the save that the panel starts
    // from makes sense.
    server.TestDoor_SetCurrentLevel(12);
    // The edit is made in the server's save inside a transaction, before the page opens, so that
    // there is something to reset.
    server.Transact([&] {
        auto& progress = server.Save().screwInfo.Edit();
        progress.winningStreak = 4;
        progress.claimLevelChests = {5, 10};
    });
    OpenPage("LevelTab");
    Tap("Level/Resets/Streak");
    Step(3);
    EXPECT_EQ(Progress().winningstreak(), 0);
    // Each reset must leave the other's data alone: the streak is gone while both chests are still
    // claimed.
    EXPECT_EQ(Progress().claimlevelchests_size(), 2);
    Tap("Level/Resets/Chests");
    Step(3);
    EXPECT_EQ(Progress().claimlevelchests_size(), 0);

    Relaunch();
    EXPECT_EQ(Progress().winningstreak(), 0);
    EXPECT_EQ(Progress().claimlevelchests_size(), 0);
    // Neither reset may touch the level itself.
    EXPECT_EQ(Progress().levelid(), 12);
}

TEST_F(DebugPanels, TheAntiAliasingLabelCyclesThroughItsThreeNames) {
    OpenPage("LevelTab");
    std::vector<std::string> labels;
    // Four presses for three names, so that the last one shows the cycle coming round to the
    // first.
    for (int press = 0; press < 4; ++press) {
        Tap("Level/Looks/AntiAliasing");
        labels.push_back(TextAt("Level/Looks/AntiAliasing/Label"));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"抗锯齿:FXAA", "抗锯齿:SMAA", "抗锯齿:TAA", "抗锯齿:FXAA"}));
}

// Codes 51 to 58 set the milliseconds of the eight steps of ropeWave and 71 to 78 their
// amplitudes, counted from 1: code 53 sets ropeWave[2] and 78 sets ropeWave[7]. Code 100 is the
// switch, on with 1 and off with 2.
TEST_F(DebugPanels, TheVibrationPanelSetsTheValueOfItsCode) {
    OpenPage("VibrateTab");
    // A reference to the one instance that the panel changes, so the checks see new values without
    // fetching it again.
    const VibrateManager& tuning = VibrateManager::Instance();
    const auto set = [&](std::string_view code, std::string_view value) {
        Type("Vibrate/Code/Id", code);
        Type("Vibrate/Code/Number", value);
        Tap("Vibrate/Value/Set");
    };
    set("2", "44");
    set("4", "90");
    set("53", "65");
    set("58", "12");
    set("71", "200");
    set("78", "7");
    set("100", "1");
    EXPECT_EQ(tuning.vibrateTime2, 44);
    EXPECT_EQ(tuning.vibrateAmplitude1, 90);
    EXPECT_EQ(tuning.ropeWave[2].milliseconds, 65);
    EXPECT_EQ(tuning.ropeWave[7].milliseconds, 12);
    EXPECT_EQ(tuning.ropeWave[0].amplitude, 200);
    EXPECT_EQ(tuning.ropeWave[7].amplitude, 7);
    EXPECT_TRUE(tuning.isOpenWaveVibrate);
    // Four single values come first, then eight times, eight amplitudes and the switch. The 65
    // stands third among the times because code 53 set it.
    EXPECT_EQ(UIVibrateTest::TuningText(),
              "Vibrate = 18 44 50 90 WaveVibrate = 30 30 65 30 30 30 30 12 200 0 20 0 20 0 20 7 true");

    set("100", "2");
    EXPECT_FALSE(tuning.isOpenWaveVibrate);
    set("1", "many");
    EXPECT_EQ(tuning.vibrateTime1, 0) << "a value that is no number counts as 0";
    // Taken after the edits above, as the state that must survive. Codes 59, 70 and 79 lie just
    // outside the two runs of eight, so a slip by one would write to a wrong place and show here.
    const std::string before = UIVibrateTest::TuningText();
    for (const char* other : {"59", "70", "79", "5", "x"})
        set(other, "99");
    EXPECT_EQ(UIVibrateTest::TuningText(), before);
}

// Grants and removals are checked first in the running game and again after a relaunch, with the
// starting counters as the base since a new player need not begin at 0.
TEST_F(DebugPanels, TheRewardPanelGrantsAndTakesThroughTheSave) {
    const PlayerCounter start = Counters();
    OpenPage("RewardTab");
    Tap("Reward/Kinds/Diamond");
    // Zero, a negative number and a text must all grant nothing. In particular -5 must not take
    // diamonds away.
    for (const char* nothing : {"0", "-5", "ten"}) {
        Type("Reward/Counter/Count", nothing);
        Tap("Reward/Counter/Grant");
    }
    Step(3);
    EXPECT_EQ(Counters().diamond(), start.diamond());
    Type("Reward/Counter/Count", "250");
    Tap("Reward/Counter/Grant");
    Step(3);
    EXPECT_EQ(Counters().diamond(), start.diamond() + 250);

    Tap("Reward/Kinds/Coin");
    Tap("Reward/Take/Clear");
    Step(3);
    EXPECT_EQ(Counters().coin(), 0);
    Tap("Reward/Kinds/Exp");
    Tap("Reward/Take/Clear");
    Tap("Reward/Take/Lives");
    Step(3);
    EXPECT_EQ(Counters().live(), 0);
    // Clearing works for coins but leaves experience as it was. Lives go through a button of their
    // own.
    EXPECT_EQ(Counters().exp(), start.exp());

    constexpr int Hammer = 100301;
    Type("Reward/Goods/Id", std::to_string(Hammer));
    Type("Reward/Goods/Count", "3");
    Tap("Reward/GoodsCommands/Grant");
    // No goods have this id. The count is still 3 from the grant before, so the id alone must stop
    // it.
    Type("Reward/Goods/Id", "424242");
    Tap("Reward/GoodsCommands/Grant");
    Step(3);
    EXPECT_EQ(GameData::Instance().GetBagGoodsCount(Hammer), 3);
    EXPECT_EQ(GameData::Instance().GetBagGoodsCount(424242), 0);

    Relaunch();
    EXPECT_EQ(Counters().diamond(), start.diamond() + 250);
    EXPECT_EQ(Counters().coin(), 0);
    EXPECT_EQ(GameData::Instance().GetBagGoodsCount(Hammer), 3);
    OpenPage("RewardTab");
    Type("Reward/Goods/Id", std::to_string(Hammer));
    Tap("Reward/GoodsCommands/Clear");
    Tap("Reward/TakeMore/Diamonds");
    Step(3);
    EXPECT_EQ(GameData::Instance().GetBagGoodsCount(Hammer), 0);
    EXPECT_EQ(Counters().diamond(), 0);
}

TEST_F(DebugPanels, TheTaskPanelGoesToAChapterAndATaskForGood) {
    // Read through a lambda because each server update changes the task data, and a value taken
    // once would be out of date.
    const auto chapter = [] { return GameData::Instance().GetDressTaskInfo()->taskinfo().curchapterid(); };
    const auto tasks = [] {
        const auto info = GameData::Instance().GetDressTaskInfo();
        return std::vector<int>(info->taskinfo().curtasklist().begin(), info->taskinfo().curtasklist().end());
    };
    OpenPage("TaskTab");
    // A chapter that does not exist and a text that is no number both leave chapter 1 current.
    for (const char* nothing : {"99", "two"}) {
        Type("Task/Chapter/Id", nothing);
        Tap("Task/Chapter/Go");
    }
    Step(3);
    EXPECT_EQ(chapter(), 1);
    Type("Task/Chapter/Id", "2");
    Tap("Task/Chapter/Go");
    Step(3);
    EXPECT_EQ(chapter(), 2);
    Type("Task/Task/Id", "203");
    Tap("Task/Task/Go");
    Step(3);
    // The list holds 203 alone: going to a task replaces the tasks that were open instead of
    // adding to them.
    EXPECT_EQ(tasks(), std::vector<int>{203});

    Relaunch();
    EXPECT_EQ(chapter(), 2);
    EXPECT_EQ(tasks(), std::vector<int>{203});
}

TEST_F(DebugPanels, TheTaskPanelBringsTheNextDayAndOpensAPlot) {
    LocalStorageManager& server = LocalStorageManager::Instance();
    // Changes the save and sends the update as well, since GameData learns of the change from the
    // response and not from the save.
    server.Transact([&] {
        server.Save().luckySpinData.Edit().useAdCount = 2;
        LocalStorage::ResponseUtils::SendResponseLuckySpinUpdate();
    });
    Step(3);
    // An ASSERT, because the 0 expected after the next day would prove nothing if the count had
    // not been 2 before.
    ASSERT_EQ(GameData::Instance().GetLuckySpinInfo()->useadcount(), 2);
    OpenPage("TaskTab");
    Tap("Task/Day/NextDay");
    Step(3);
    EXPECT_EQ(GameData::Instance().GetLuckySpinInfo()->useadcount(), 0);

    Type("Task/Plot/Id", "plot");
    Tap("Task/Plot/Go");
    StepSeconds(1);
    // A text that is no number must open no plot. Checked before the valid number, so that a plot
    // seen later can come from that one alone.
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIPlot));
    Type("Task/Plot/Id", "2");
    Tap("Task/Plot/Go");
    StepSeconds(1);
    EXPECT_TRUE(UIExtension::IsExist(EUIFormType::UIPlot));

    Relaunch();
    EXPECT_EQ(GameData::Instance().GetLuckySpinInfo()->useadcount(), 0);
}

} // namespace
} // namespace Testing
